/*
 * Caches completion data for lists. load reads every process count and plan line at once. readPlan
 * fetches a plan's entered quantities on the first question about that plan and keeps them until
 * clear or the next load. Answers come from hashes keyed by texts joined with a null character.
 * Until a load succeeds, m_connection is null and every entered quantity reads as 0.
 */
#include "PlanProgress.h"

#include "DbError.h"
#include "DbQuery.h"
#include "PlanQuantity.h"

void PlanProgress::clear() {
    m_connection = nullptr;
    m_plansRead.clear();
    m_processSums.clear();
    m_lineSums.clear();
    m_processCount.clear();
    m_lines.clear();
}

void PlanProgress::load(DbConnection& connection) {
    clear();
    try {
        DbQuery q(connection);
        OpenSql(QStringLiteral("select pmdm, count(gxdm) from pmgx group by pmdm"), q);
        for (q.first(); !q.eof(); q.next())
            m_processCount.insert(q.asString(0), int(q.asInt(1)));
        OpenSql(QStringLiteral("select ID, pmdm, amount from workplan"), q);
        for (q.first(); !q.eof(); q.next())
            m_lines[q.asString(0)].append({q.asString(0), q.asString(1), q.asDouble(2)});
    } catch (...) {
        clear();
        throw;
    }
    // Set only after both reads succeed, so a failed load leaves readPlan with nothing to read
    // from.
    m_connection = &connection;
}

void PlanProgress::readPlan(const QString& id) const {
    if (!m_connection || m_plansRead.contains(id))
        return;
    // Marked as read before the query, so a plan whose read fails is not asked again and stays at
    // zero until the next load.
    m_plansRead.insert(id);
    QHash<QString, double> processSums, lineSums;
    try {
        DbQuery q(*m_connection);
        OpenSql(QStringLiteral("select pmdm, gxdm, sum(sl) from jjgzl where jhdm = :id group by pmdm, gxdm"),
                q, {{QStringLiteral(":id"), id}});
        for (q.first(); !q.eof(); q.next()) {
            const QString line = key(id, q.asString(0));
            const double sum = q.asDouble(2);
            // Records without a process count for the line only, as no
            // process code asked for matches them.
            if (!q.isNull(QStringLiteral("gxdm")))
                processSums.insert(key(line, q.asString(1)), sum);
            // The line total includes records without a process, so it can exceed the sum of the
            // line's process entries.
            lineSums[line] += sum;
        }
    } catch (const DbError&) {
        return;
    }
    // Merged only after a full read, so an error partway through keeps none of this plan's sums.
    m_processSums.insert(processSums);
    m_lineSums.insert(lineSums);
}

double PlanProgress::enteredRounded(const QString& id, const QString& pmdm, const QString& gxdm) const {
    return RoundEnteredQuantity(entered(id, pmdm, gxdm));
}

double PlanProgress::entered(const QString& id, const QString& pmdm, const QString& gxdm) const {
    readPlan(id);
    return m_processSums.value(key(key(id, pmdm), gxdm));
}

double PlanProgress::enteredOnLine(const QString& id, const QString& pmdm) const {
    readPlan(id);
    return RoundEnteredQuantity(m_lineSums.value(key(id, pmdm)));
}

bool PlanProgress::lineFinished(const QString& id, const QString& pmdm, double amount) const {
    // With 2 processes, amount 5 and 9.5 entered, 9.5 rounds to 10 (half to even), which meets 2 ×
    // 5.
    return enteredOnLine(id, pmdm) >= processCount(pmdm) * amount;
}

bool PlanProgress::planFinished(const QString& id) const {
    const auto found = m_lines.constFind(id);
    // A plan that is unknown or has no lines is unfinished, as in TPlan::IsEnd.
    if (found == m_lines.constEnd() || found->isEmpty())
        return false;
    for (const Line& line : *found)
        if (!lineFinished(line.id, line.pmdm, line.amount))
            return false;
    return true;
}
