/*
 * Reads and writes one plan line, found by plan number and product code, all through the data
 * module's shared ADOQueryComm, which each reading method closes before returning. GetJhxx loads
 * the line's planned quantity and GetLrsl sums what was entered for one process. IsEnd compares
 * everything entered on the line with the product's process count times the planned amount.
 * Entered sums are rounded by RoundEnteredQuantity.
 */
#include "TWorkPlan.h"

#include "DbQuery.h"
#include "PlanQuantity.h"
#include "TDataModule1.h"

namespace {

// The first column of the first row as a number; 0 when the statement failed,
// gave no row or gave null.
double firstNumber(DbQuery& q, const QString& result) {
    if (result != kSuccess || q.isEmpty())
        return 0;
    q.first();
    return q.asDouble(0);
}

} // namespace

void TWorkPlan::GetJhxx() {
    DbQuery& q = m_dm.ADOQueryComm;
    const QString result =
        OpenSqlChecked(QStringLiteral("select pmdm,amount from workplan where id=:id and pmdm=:pmdm"), q,
                       {{QStringLiteral(":id"), fID}, {QStringLiteral(":pmdm"), fPmdm}});
    // Only exactly one row counts. No row, several rows or a failed read clears the product code
    // and sets the amount to 0.
    if (result == kSuccess && q.recordCount() == 1) {
        q.first();
        fPmdm = q.asString(QStringLiteral("pmdm"));
        famount = q.asDouble(QStringLiteral("amount"));
    } else {
        fPmdm.clear();
        famount = 0;
    }
    q.close();
}

bool TWorkPlan::WriEndTag() {
    return writeTag(true);
}

bool TWorkPlan::WriNotEndTag() {
    return writeTag(false);
}

bool TWorkPlan::writeTag(bool finished) {
    // Returns false only when the update statement does not succeed.
    return ExecSqlChecked(QStringLiteral("update workplan set finished=:f where id=:id and pmdm=:pmdm"),
                          m_dm.ADOQueryComm,
                          {{QStringLiteral(":f"), finished},
                           {QStringLiteral(":id"), fID},
                           {QStringLiteral(":pmdm"), fPmdm}}) == kSuccess;
}

double TWorkPlan::GetLrsl(const QString& agxdm) {
    DbQuery& q = m_dm.ADOQueryComm;
    const QString result = OpenSqlChecked(
        QStringLiteral("select  sum(sl) from jjgzl where jhdm=:id and pmdm=:pmdm and gxdm=:gxdm"), q,
        {{QStringLiteral(":id"), fID}, {QStringLiteral(":pmdm"), fPmdm}, {QStringLiteral(":gxdm"), agxdm}});
    const double sum = firstNumber(q, result);
    q.close();
    // Gives a whole number, and 0 when nothing was entered for the process.
    return RoundEnteredQuantity(sum);
}

bool TWorkPlan::IsEnd() {
    DbQuery& q = m_dm.ADOQueryComm;
    const SqlParams product = {{QStringLiteral(":pmdm"), fPmdm}};
    const double processes = firstNumber(
        q, OpenSqlChecked(QStringLiteral("select count(gxdm) from pmgx where pmdm=:pmdm"), q, product));
    const double entered = RoundEnteredQuantity(firstNumber(
        q, OpenSqlChecked(QStringLiteral("select sum(sl) from jjgzl where jhdm=:id and pmdm=:pmdm"), q,
                          {{QStringLiteral(":id"), fID}, {QStringLiteral(":pmdm"), fPmdm}})));
    q.close();
    // Every process must reach the planned amount, so a product with 3 processes and 10 planned
    // needs 30 entered across the line. A product with no processes has 0 to reach.
    return entered >= processes * famount;
}
