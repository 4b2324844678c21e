#include "ReviewCheck.h"

#include "DbConnection.h"
#include "DbQuery.h"
#include "PlanQuantity.h"

QList<OverRecordedProcess> FindOverRecordedProcesses(DbConnection& account) {
    DbQuery q(account);
    // The records are grouped first, so each group meets its line and process
    // once; processes without records cannot exceed an amount that is not
    // negative, and the rounding of the sums is done below as the plan rules
    // do it.
    OpenSql(
        QStringLiteral(
            "select w.id, w.pmdm, g.gxdm, g.gxmc, w.amount, t.entered "
            "from (select jhdm, pmdm, gxdm, sum(sl) as entered from jjgzl group by jhdm, pmdm, gxdm) as t "
            "join (select id, pmdm, case when count(*) = 1 then max(amount) else 0 end as amount "
            "      from workplan group by id, pmdm) as w on w.id = t.jhdm and w.pmdm = t.pmdm "
            "join pmgx as g on g.pmdm = t.pmdm and g.gxdm = t.gxdm "
            "order by w.id, w.pmdm, g.gxdm"),
        q);
    QList<OverRecordedProcess> found;
    for (q.first(); !q.eof(); q.next()) {
        const double amount = q.asDouble(4);
        const double entered = RoundEnteredQuantity(q.asDouble(5));
        if (entered > amount)
            found.append({q.asString(0), q.asString(1), q.asString(2), q.asString(3), amount, entered});
    }
    return found;
}

void WriteErrorWorkPlan(DbConnection& system, const QList<OverRecordedProcess>& found) {
    Transaction transaction(system);
    DbQuery q(system);
    ExecSql(QStringLiteral("delete from errorworkplan"), q);
    for (const OverRecordedProcess& p : found)
        ExecSql(QStringLiteral("insert into errorworkplan(workplanid,pmdm,gxdm,gxmc,jhsl,lrsl) "
                               "values(:id,:pmdm,:gxdm,:gxmc,:jhsl,:lrsl)"),
                q,
                {{QStringLiteral(":id"), p.workPlanId},
                 {QStringLiteral(":pmdm"), p.pmdm},
                 {QStringLiteral(":gxdm"), p.gxdm},
                 {QStringLiteral(":gxmc"), p.gxmc},
                 {QStringLiteral(":jhsl"), p.jhsl},
                 {QStringLiteral(":lrsl"), p.lrsl}});
    transaction.commit();
}
