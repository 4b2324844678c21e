/*
 * Checks an operator's right to an action, and registers a module the first time its action is
 * seen. A registration adds the modules row and operator 1's grant. On request it also gives
 * operator 1 the permission window back. All of this runs in one transaction, committed only when
 * every step succeeded.
 */
#include "Permissions.h"

#include "DbError.h"
#include "DbQuery.h"
#include "Helpers.h"
#include "Messages.h"
#include "TDataModule1.h"

// A database error becomes an empty answer, so callers can tell an unreadable permission from a
// refused one.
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
    if (OpenSqlChecked(QStringLiteral("select count(*) from modules where ActionName=:action"), q, action) !=
        kSuccess)
        return;
    const qint64 registered = q.asInt(0);
    q.close();
    // A module already registered under this action name is left as it is, so repeated calls do
    // nothing.
    if (registered != 0)
        return;
    try {
        // Every early return below skips the commit; only a run in which all steps succeeded
        // reaches it.
        Transaction transaction(m_dm.ADOConnection1);
        if (ExecSqlChecked(
                QStringLiteral("insert into modules(actionname,name,actor) values(:action,:name,:actor)"), q,
                {{QStringLiteral(":action"), actionName},
                 {QStringLiteral(":name"), caption},
                 {QStringLiteral(":actor"), actor}}) != kSuccess)
            return;
        // A row left behind from an earlier registration is kept, not doubled.
        if (ExecSqlChecked(QStringLiteral("insert into permission(empid,actionname) select :empid,:action "
                                          "where not exists (select 1 from permission "
                                          "where empid=:held_empid and actionname=:held_action)"),
                           q,
                           {{QStringLiteral(":empid"), 1},
                            {QStringLiteral(":action"), actionName},
                            {QStringLiteral(":held_empid"), 1},
                            {QStringLiteral(":held_action"), actionName}}) != kSuccess)
            return;
        // Operator 1 is given ActionPermission only when the count shows he lacks it.
        if (regainPermissionWindow) {
            const SqlParams permissionWindow = {
                {QStringLiteral(":empid"), 1},
                {QStringLiteral(":action"), QStringLiteral("ActionPermission")}};
            if (OpenSqlChecked(
                    QStringLiteral(
                        "select count(*) from permission where empid=:empid and actionname=:action"),
                    q, permissionWindow) != kSuccess)
                return;
            const qint64 held = q.asInt(0);
            q.close();
            if (held == 0 &&
                ExecSqlChecked(
                    QStringLiteral("insert into permission(empid,actionname) values(:empid,:action)"), q,
                    permissionWindow) != kSuccess)
                return;
        }
        transaction.commit();
    } catch (const DbError& e) {
        m_dm.messages().show(e.text());
    }
}
