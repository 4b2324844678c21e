/*
 * Counts piece-work records against a plan or one of its lines, and deletes a plan only when it
 * has none. Each count goes through hasRecords, which counts jjgzl rows under the given condition.
 */
#include "PlanDeletion.h"

#include "DbConnection.h"
#include "DbQuery.h"

namespace {

bool hasRecords(DbConnection& connection, const QString& where, const SqlParams& params) {
    DbQuery q(connection);
    OpenSql(QStringLiteral("select count(*) from jjgzl where ") + where, q, params);
    return q.asInt(0) > 0;
}

} // namespace

bool PlanHasRecords(DbConnection& connection, const QString& planId) {
    return hasRecords(connection, QStringLiteral("jhdm=:id"), {{QStringLiteral(":id"), planId}});
}

bool PlanLineHasRecords(DbConnection& connection, const QString& planId, const QString& productCode) {
    return hasRecords(connection, QStringLiteral("jhdm=:id and pmdm=:pmdm"),
                      {{QStringLiteral(":id"), planId}, {QStringLiteral(":pmdm"), productCode}});
}

PlanDeletion DeletePlan(DbConnection& connection, const QString& planId) {
    // The write lock is taken before the check, so no record can be inserted between the count and
    // the deletes.
    Transaction transaction(connection, DbConnection::Lock::Immediate);
    if (PlanHasRecords(connection, planId))
        return PlanDeletion::HasRecords;
    DbQuery q(connection);
    const SqlParams id{{QStringLiteral(":id"), planId}};
    ExecSql(QStringLiteral("delete from workplan where ID=:id"), q, id);
    ExecSql(QStringLiteral("delete from plan where id=:id"), q, id);
    transaction.commit();
    return PlanDeletion::Deleted;
}
