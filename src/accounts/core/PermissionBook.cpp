/*
 * Keeps the operator-to-action grants in the permission table. It lists departments and their
 * operators for picking, and splits the modules into those one operator holds and those he does
 * not. It grants or revokes single actions, a role's actions or all of them. Each write runs in
 * its own transaction on the data module's connection. The bulk grants delete the operator's rows
 * before inserting, so the result replaces what was held.
 */
#include "PermissionBook.h"

#include "DbConnection.h"
#include "DbQuery.h"
#include "SqlDialect.h"
#include "TDataModule1.h"

#include <QSet>

// Lists operators whose department is missing, unnamed or itself called this; departments() leaves
// this name out of the names it reads.
const QString PermissionBook::kOtherDepartment = QStringLiteral("其他");

namespace {

// Inserts the row unless the operator holds the action already.
void insertOnce(DbQuery& q, qint64 operatorNumber, const QString& actionName) {
    // The subquery's values are bound a second time under their own names, so the row is inserted
    // only when this exact pair is missing.
    ExecSql(QStringLiteral("insert into permission(empid, actionname) select :empid, :action "
                           "where not exists (select 1 from permission where empid = :held_empid "
                           "and actionname = :held_action)"),
            q,
            {{QStringLiteral(":empid"), operatorNumber},
             {QStringLiteral(":action"), actionName},
             {QStringLiteral(":held_empid"), operatorNumber},
             {QStringLiteral(":held_action"), actionName}});
}

} // namespace

QStringList PermissionBook::departments() const {
    DbQuery q(m_dm.ADOConnection1);
    OpenSql(QStringLiteral("select mc from bumen order by xh"), q);
    QStringList names;
    QSet<QString> seen;
    for (q.first(); !q.eof(); q.next()) {
        const QString name = q.asString(0);
        // Empty names, the catch-all name and repeats are skipped, and first positions are kept:
        // names A, empty, B, A, 其他 give A, B.
        if (name.isEmpty() || name == kOtherDepartment || seen.contains(name))
            continue;
        seen.insert(name);
        names << name;
    }
    return names;
}

QList<PermissionBook::Operator> PermissionBook::operatorsOf(const QString& department) const {
    DbQuery q(m_dm.ADOConnection1);
    // Names sort by the dialect's text order, and bm breaks ties between equal names so the order
    // stays stable.
    const QString order = QStringLiteral(" order by ") +
                          m_dm.ADOConnection1.dialect().textOrder(QStringLiteral("o.xm")) +
                          QStringLiteral(", o.bm");
    // The left join also keeps operators whose department row is missing or unnamed; distinct
    // keeps one row per operator even if several bumen rows share his bm.
    if (department == kOtherDepartment)
        OpenSql(QStringLiteral("select distinct o.bm, o.xm from czy o left join bumen d on d.bm = o.bumen "
                               "where d.mc is null or d.mc = '' or d.mc = :mc") +
                    order,
                q, {{QStringLiteral(":mc"), department}});
    else
        OpenSql(QStringLiteral("select distinct o.bm, o.xm from czy o join bumen d on d.bm = o.bumen "
                               "where d.mc = :mc") +
                    order,
                q, {{QStringLiteral(":mc"), department}});
    QList<Operator> operators;
    for (q.first(); !q.eof(); q.next())
        operators.append({q.asInt(0), q.asString(1)});
    return operators;
}

QList<PermissionBook::Module> PermissionBook::granted(qint64 operatorNumber) const {
    return modules(operatorNumber, true);
}

QList<PermissionBook::Module> PermissionBook::notGranted(qint64 operatorNumber) const {
    return modules(operatorNumber, false);
}

// held chooses in or not in, so granted and notGranted split the modules by this operator's rows,
// both in xh order.
QList<PermissionBook::Module> PermissionBook::modules(qint64 operatorNumber, bool held) const {
    DbQuery q(m_dm.ADOConnection1);
    // A row without an action name must not empty the "not in" list.
    OpenSql(QStringLiteral("select name, actionname from modules where actionname ") +
                (held ? QStringLiteral("in") : QStringLiteral("not in")) +
                QStringLiteral(" (select actionname from permission where empid = :empid "
                               "and actionname is not null) order by xh"),
            q, {{QStringLiteral(":empid"), operatorNumber}});
    QList<Module> found;
    for (q.first(); !q.eof(); q.next())
        found.append({q.asString(0), q.asString(1)});
    return found;
}

// A pair already held is left alone, so granting twice keeps one row.
void PermissionBook::grant(qint64 operatorNumber, const QString& actionName) {
    Transaction transaction(m_dm.ADOConnection1);
    DbQuery q(m_dm.ADOConnection1);
    insertOnce(q, operatorNumber, actionName);
    transaction.commit();
}

// Revoking a pair that is not held deletes nothing.
void PermissionBook::revoke(qint64 operatorNumber, const QString& actionName) {
    Transaction transaction(m_dm.ADOConnection1);
    DbQuery q(m_dm.ADOConnection1);
    ExecSql(QStringLiteral("delete from permission where empid = :empid and actionname = :action"), q,
            {{QStringLiteral(":empid"), operatorNumber}, {QStringLiteral(":action"), actionName}});
    transaction.commit();
}

void PermissionBook::grantRole(qint64 operatorNumber, int role) {
    replaceAll(operatorNumber, role);
}

// A null role drops the actor condition in replaceAll, so every registered action is granted.
void PermissionBook::grantAll(qint64 operatorNumber) {
    replaceAll(operatorNumber, QVariant());
}

void PermissionBook::revokeAll(qint64 operatorNumber) {
    Transaction transaction(m_dm.ADOConnection1);
    DbQuery q(m_dm.ADOConnection1);
    ExecSql(QStringLiteral("delete from permission where empid = :empid"), q,
            {{QStringLiteral(":empid"), operatorNumber}});
    transaction.commit();
}

// The delete and the insert share one transaction, so a failing insert never reaches the commit.
// For example, role 2 appends "and actor = :actor" bound to 2.
void PermissionBook::replaceAll(qint64 operatorNumber, const QVariant& role) {
    Transaction transaction(m_dm.ADOConnection1);
    DbQuery q(m_dm.ADOConnection1);
    ExecSql(QStringLiteral("delete from permission where empid = :empid"), q,
            {{QStringLiteral(":empid"), operatorNumber}});
    // An action registered twice is still granted once.
    QString sql =
        QStringLiteral("insert into permission(empid, actionname) select distinct :empid, actionname "
                       "from modules where actionname is not null");
    SqlParams params = {{QStringLiteral(":empid"), operatorNumber}};
    if (!role.isNull()) {
        sql += QStringLiteral(" and actor = :actor");
        params.append({QStringLiteral(":actor"), role});
    }
    ExecSql(sql, q, params);
    transaction.commit();
}

// Gives kAdministrator the permission window again through grant, so calling it while he holds it
// changes nothing.
void PermissionBook::restoreAdministrator() {
    grant(kAdministrator, QStringLiteral("ActionPermission"));
}
