#include "Repricing.h"

#include "DbConnection.h"
#include "DbError.h"
#include "DbQuery.h"

namespace {

// The prices come from the product's processes that have exactly one price
// row; rounding to four decimals keeps the stored form of money, so that an
// unchanged price compares equal and is left alone.
const QString kReprice =
    QStringLiteral("update jjgzl set dj=g.dj "
                   "from (select gxdm, round(max(dj), 4) as dj from pmgx where pmdm=:pmdm "
                   "group by gxdm having count(*)=1 and count(dj)=1) as g "
                   "where jjgzl.jhdm=:jhdm and jjgzl.pmdm=:pmdm and jjgzl.gxdm=g.gxdm and jjgzl.yxbz=1 "
                   "and jjgzl.dj is not g.dj");

const QString kAnyValid =
    QStringLiteral("select exists(select 1 from jjgzl where jhdm=:jhdm and pmdm=:pmdm and yxbz=1)");

} // namespace

RepricingResult RepricePlanLine(DbConnection& connection, const QString& jhdm, const QString& pmdm) {
    RepricingResult result;
    const SqlParams line{{QStringLiteral(":jhdm"), jhdm}, {QStringLiteral(":pmdm"), pmdm}};
    try {
        // Taken at once, so no payment can mark records between the update
        // and the check below.
        Transaction transaction(connection, DbConnection::Lock::Immediate);
        DbQuery q(connection);
        ExecSql(kReprice, q, line);
        result.changed = q.rowsAffected();
        if (result.changed == 0) {
            OpenSql(kAnyValid, q, line);
            if (q.asInt(0) == 0) {
                result.outcome = RepricingResult::NoValidRecords;
                return result;
            }
        }
        transaction.commit();
        result.outcome = RepricingResult::Repriced;
    } catch (const DbError& e) {
        result = {RepricingResult::Failed, 0, e.text()};
    }
    return result;
}
