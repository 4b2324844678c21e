/*
 * Answers whether an operator may use a main-window action, and registers the program's own
 * modules. HasPermission reads two counts on ADOConnection1: the operator's permission rows for
 * the action, and the action's rows in modules. An action with no modules row is allowed whatever
 * the first count was. Permissions::permitted wraps HasPermission so that a database error becomes
 * no answer. registerModule checks for the module first and only then opens a transaction for its
 * inserts.
 */
#include "Permissions.h"

#include "DbError.h"
#include "DbQuery.h"
#include "TDataModule1.h"

bool HasPermission(TDataModule1& dm, const QString& operatorCode, const QString& actionName) {
    bool numeric = false;
    const qint64 code = operatorCode.toLongLong(&numeric);
    // An all-digit code is bound as a number, anything else as text, so "007" binds as 7.
    const QVariant empid = numeric ? QVariant(code) : QVariant(operatorCode);
    DbQuery q(dm.ADOConnection1);
    OpenSql(QStringLiteral("select count(*) from Permission where empid=:empid and ActionName=:action"), q,
            {{QStringLiteral(":empid"), empid}, {QStringLiteral(":action"), actionName}});
    // Two rows for the same action count as 2 and deny, just as none does.
    bool allowed = q.asInt(0) == 1;
    OpenSql(QStringLiteral("select count(*) from modules where ActionName=:action"), q,
            {{QStringLiteral(":action"), actionName}});
    if (q.asInt(0) == 0)
        allowed = true;
    q.close();
    return allowed;
}

std::optional<bool> Permissions::permitted(const QString& actionName) const {
    try {
        return HasPermission(m_dm, m_operator, actionName);
    } catch (const DbError&) {
        return std::nullopt;
    }
}

void Permissions::registerModule(const QString& actionName, const QString& caption, int actor,
                                 bool regainPermissionWindow) {
    DbQuery q(m_dm.ADOConnection1);
    const SqlParams action = {{QStringLiteral(":action"), actionName}};
    OpenSql(QStringLiteral("select count(*) from modules where ActionName=:action"), q, action);
    const qint64 registered = q.asInt(0);
    q.close();
    // The count is read before the transaction, so an action already registered leaves modules and
    // operator 1's permission rows untouched.
    if (registered != 0)
        return;
    Transaction transaction(m_dm.ADOConnection1);
    ExecSql(QStringLiteral("insert into modules(actionname,name,actor) values(:action,:name,:actor)"), q,
            {{QStringLiteral(":action"), actionName},
             {QStringLiteral(":name"), caption},
             {QStringLiteral(":actor"), actor}});
    // A row left behind from an earlier registration is kept, not doubled.
    ExecSql(QStringLiteral("insert into permission(empid,actionname) select :empid,:action "
                           "where not exists (select 1 from permission "
                           "where empid=:held_empid and actionname=:held_action)"),
            q,
            {{QStringLiteral(":empid"), 1},
             {QStringLiteral(":action"), actionName},
             {QStringLiteral(":held_empid"), 1},
             {QStringLiteral(":held_action"), actionName}});
    if (regainPermissionWindow) {
        const SqlParams permissionWindow = {{QStringLiteral(":empid"), 1},
                                            {QStringLiteral(":action"), QStringLiteral("ActionPermission")}};
        OpenSql(QStringLiteral("select count(*) from permission where empid=:empid and actionname=:action"),
                q, permissionWindow);
        const qint64 held = q.asInt(0);
        q.close();
        if (held == 0)
            ExecSql(QStringLiteral("insert into permission(empid,actionname) values(:empid,:action)"), q,
                    permissionWindow);
    }
    // Commit is the last step, so an exception from any statement above never reaches it.
    transaction.commit();
}
