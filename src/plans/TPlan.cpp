/*
 * Reads and writes the completion of a whole plan and of one line's process. IsEnd collects the
 * plan's lines into a list and then asks a TWorkPlan for each one. GetAmount fills fJhsl
 * (planned), fWcsl (entered) and fSysl (remaining) from two statements on one query.
 */
#include "TPlan.h"

#include "DbError.h"
#include "DbQuery.h"
#include "TDataModule1.h"
#include "TWorkPlan.h"

#include <QList>
#include <QPair>

void TPlan::WriEndTag() {
    writeTag(true);
}

void TPlan::WriNotEndTag() {
    writeTag(false);
}

void TPlan::writeTag(bool finished) {
    DbQuery q(m_dm.ADOConnection1);
    ExecSqlChecked(QStringLiteral("update plan set finished=:f where id=:id"), q,
                   {{QStringLiteral(":f"), finished}, {QStringLiteral(":id"), fID}});
}

bool TPlan::IsEnd() {
    DbQuery q(m_dm.ADOConnection1);
    if (OpenSqlChecked(QStringLiteral("select * from workplan where id=:id"), q,
                       {{QStringLiteral(":id"), fID}}) != kSuccess)
        return false;
    // The lines are read first: TWorkPlan works on the shared query.
    QList<QPair<QString, double>> lines;
    for (q.first(); !q.eof(); q.next())
        lines.append({q.asString(QStringLiteral("pmdm")), q.asDouble(QStringLiteral("amount"))});
    q.close();
    // A plan without lines counts as unfinished.
    if (lines.isEmpty())
        return false;
    // Stops at the first unfinished line. Each TWorkPlan is handed the plan number, product and
    // planned amount, so it does not read the line again.
    for (const auto& [pmdm, amount] : lines) {
        TWorkPlan line(m_dm);
        line.fID = fID;
        line.fPmdm = pmdm;
        line.famount = amount;
        if (!line.IsEnd())
            return false;
    }
    return true;
}

void TPlan::GetAmount() {
    try {
        DbQuery q(m_dm.ADOConnection1);
        fJhsl = 0;
        if (OpenSqlChecked(QStringLiteral("select amount from workplan where id=:id and pmdm=:pmdm"), q,
                           {{QStringLiteral(":id"), fID}, {QStringLiteral(":pmdm"), fPmdm}}) == kSuccess &&
            !q.isEmpty()) {
            q.first();
            fJhsl = q.asDouble(0);
        }
        fWcsl = 0;
        if (OpenSqlChecked(
                QStringLiteral("select sum(sl) from jjgzl where jhdm=:id and pmdm=:pmdm and gxdm=:gxdm"), q,
                {{QStringLiteral(":id"), fID},
                 {QStringLiteral(":pmdm"), fPmdm},
                 {QStringLiteral(":gxdm"), fGxdm}}) == kSuccess &&
            !q.isEmpty()) {
            q.first();
            fWcsl = q.asDouble(0);
        }
        // Remaining is not clamped: 100 planned and 120 entered gives -20.
        fSysl = fJhsl - fWcsl;
    } catch (const DbError&) {
        // Any database error leaves all three at zero rather than half-filled.
        fJhsl = fWcsl = fSysl = 0;
    }
}
