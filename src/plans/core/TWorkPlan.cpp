/*
 * Line-level operations on one workplan row: reading its planned quantity, writing its finished
 * tag, and summing entered piece-work records (jjgzl) for one process or for all processes. The
 * sums go through RoundEnteredQuantity, so a line is judged by whole counts. fID and fPmdm must be
 * set before any call, and famount before IsEnd.
 */
#include "TWorkPlan.h"

#include "DbQuery.h"
#include "PlanQuantity.h"
#include "TDataModule1.h"

namespace {

// The first column of the first row as a number; 0 when the statement gave
// no row or gave null.
double firstNumber(DbQuery& q) {
    if (q.isEmpty())
        return 0;
    q.first();
    return q.asDouble(0);
}

} // namespace

void TWorkPlan::GetJhxx() {
    DbQuery q(m_dm.ADOConnection1);
    OpenSql(QStringLiteral("select pmdm,amount from workplan where id=:id and pmdm=:pmdm"), q,
            {{QStringLiteral(":id"), fID}, {QStringLiteral(":pmdm"), fPmdm}});
    // Zero rows and more than one row both count as no line, so callers see an empty fPmdm and 0
    // rather than a partial match.
    if (q.recordCount() == 1) {
        q.first();
        fPmdm = q.asString(QStringLiteral("pmdm"));
        famount = q.asDouble(QStringLiteral("amount"));
    } else {
        fPmdm.clear();
        famount = 0;
    }
    q.close();
}

void TWorkPlan::WriEndTag() {
    writeTag(true);
}

void TWorkPlan::WriNotEndTag() {
    writeTag(false);
}

void TWorkPlan::writeTag(bool finished) {
    DbQuery q(m_dm.ADOConnection1);
    ExecSql(
        QStringLiteral("update workplan set finished=:f where id=:id and pmdm=:pmdm"), q,
        {{QStringLiteral(":f"), finished}, {QStringLiteral(":id"), fID}, {QStringLiteral(":pmdm"), fPmdm}});
}

double TWorkPlan::GetLrsl(const QString& agxdm) {
    DbQuery q(m_dm.ADOConnection1);
    OpenSql(
        QStringLiteral("select  sum(sl) from jjgzl where jhdm=:id and pmdm=:pmdm and gxdm=:gxdm"), q,
        {{QStringLiteral(":id"), fID}, {QStringLiteral(":pmdm"), fPmdm}, {QStringLiteral(":gxdm"), agxdm}});
    const double sum = firstNumber(q);
    q.close();
    return RoundEnteredQuantity(sum);
}

bool TWorkPlan::IsEnd() {
    DbQuery q(m_dm.ADOConnection1);
    // The count arrives as a number through firstNumber, and is 0 when the product has no
    // processes.
    OpenSql(QStringLiteral("select count(gxdm) from pmgx where pmdm=:pmdm"), q,
            {{QStringLiteral(":pmdm"), fPmdm}});
    const double processes = firstNumber(q);
    OpenSql(QStringLiteral("select sum(sl) from jjgzl where jhdm=:id and pmdm=:pmdm"), q,
            {{QStringLiteral(":id"), fID}, {QStringLiteral(":pmdm"), fPmdm}});
    const double entered = RoundEnteredQuantity(firstNumber(q));
    q.close();
    // Example: 3 processes and famount 50 need 150. An entered sum of 149.5 rounds half to even to
    // 150 and finishes the line; 149.4 rounds to 149 and does not.
    return entered >= processes * famount;
}
