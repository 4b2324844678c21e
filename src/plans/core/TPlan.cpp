/*
 * Plan-level operations over the plan and workplan tables: writing a plan's finished tag, judging
 * a plan finished from its lines, and reading one process's planned, entered and remaining
 * quantities for a product. IsEnd builds a TWorkPlan for each line and leaves the judgement to it.
 * GetAmount needs fID, fPmdm and fGxdm set beforehand.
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
    ExecSql(QStringLiteral("update plan set finished=:f where id=:id"), q,
            {{QStringLiteral(":f"), finished}, {QStringLiteral(":id"), fID}});
}

bool TPlan::IsEnd() {
    DbQuery q(m_dm.ADOConnection1);
    OpenSql(QStringLiteral("select * from workplan where id=:id"), q, {{QStringLiteral(":id"), fID}});
    // The lines are read first, then each is judged.
    QList<QPair<QString, double>> lines;
    for (q.first(); !q.eof(); q.next())
        lines.append({q.asString(QStringLiteral("pmdm")), q.asDouble(QStringLiteral("amount"))});
    // Closing here means no query of this plan stays open while each TWorkPlan runs its own
    // statements.
    q.close();
    if (lines.isEmpty())
        return false;
    for (const auto& [pmdm, amount] : lines) {
        TWorkPlan line(m_dm);
        // Only the fields TWorkPlan::IsEnd reads are copied; GetJhxx is not called, so each line
        // keeps the amount just read.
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
        OpenSql(QStringLiteral("select amount from workplan where id=:id and pmdm=:pmdm"), q,
                {{QStringLiteral(":id"), fID}, {QStringLiteral(":pmdm"), fPmdm}});
        if (!q.isEmpty()) {
            q.first();
            fJhsl = q.asDouble(0);
        }
        fWcsl = 0;
        OpenSql(QStringLiteral("select sum(sl) from jjgzl where jhdm=:id and pmdm=:pmdm and gxdm=:gxdm"), q,
                {{QStringLiteral(":id"), fID},
                 {QStringLiteral(":pmdm"), fPmdm},
                 {QStringLiteral(":gxdm"), fGxdm}});
        if (!q.isEmpty()) {
            q.first();
            fWcsl = q.asDouble(0);
        }
        // Example: planned 100 and entered 120.5 give fSysl -20.5; this entered sum is not passed
        // through RoundEnteredQuantity.
        fSysl = fJhsl - fWcsl;
    } catch (const DbError&) {
        fJhsl = fWcsl = fSysl = 0;
    }
}
