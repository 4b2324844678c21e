#include "EndTags.h"

#include "DbConnection.h"
#include "DbQuery.h"

namespace {

// A line is finished when everything entered on it, rounded like
// RoundEnteredQuantity (to four decimals, then to a whole number with halves
// to even), reaches its product's number of processes times its planned
// quantity. round() of the engine rounds halves away from zero, so an odd
// result at an exact half goes back one towards zero.
const char* const kLines = R"(
with totals as (
    select jhdm, pmdm, round(sum(sl), 4) as x from jjgzl group by jhdm, pmdm),
rounded as (
    select jhdm, pmdm,
           case when abs(x - cast(x as integer)) = 0.5 and cast(round(x) as integer) % 2 <> 0
                then round(x) - (case when x > 0 then 1 else -1 end)
                else round(x) end as s
    from totals),
counts as (
    select pmdm, count(gxdm) as n from pmgx group by pmdm)
update workplan set finished =
    case when coalesce((select s from rounded r where r.jhdm = workplan.ID and r.pmdm = workplan.pmdm), 0)
              >= coalesce((select n from counts c where c.pmdm = workplan.pmdm), 0) * coalesce(workplan.amount, 0)
         then 1 else 0 end
)";

// A plan is finished when it has lines and none of them is unfinished.
const char* const kPlans = R"(
update plan set finished =
    case when exists (select 1 from workplan w where w.ID = plan.id)
              and not exists (select 1 from workplan w where w.ID = plan.id and w.finished = 0)
         then 1 else 0 end
)";

} // namespace

void RewriteAllEndTags(DbConnection& connection) {
    Transaction transaction(connection);
    DbQuery q(connection);
    ExecSql(QString::fromUtf8(kLines), q);
    ExecSql(QString::fromUtf8(kPlans), q);
    transaction.commit();
}
