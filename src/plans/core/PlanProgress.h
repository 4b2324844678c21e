#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

class DbConnection;

// The completion of many plan lines and plans at once, by the rules of
// TWorkPlan and TPlan: the plan lines and the number of processes of each
// product are read by load(), the quantities entered on a plan (grouped by
// product and process, through the plan index) when the plan is first asked
// about, so that a list colours the plans it shows without summing every
// record of the books. The lists colour their rows from it; load() starts
// again after every change a window makes and on refresh.
class PlanProgress {
public:
    struct Line {
        QString id;
        QString pmdm;
        double amount = 0;
    };

    // Reads the lines and the process counts, forgetting the quantities read
    // so far; throws DbError. Keeps nothing when it fails.
    void load(DbConnection& connection);
    void clear();

    // TWorkPlan::GetLrsl: the entered quantity of a process, rounded.
    double enteredRounded(const QString& id, const QString& pmdm, const QString& gxdm) const;
    // TPlan::GetAmount's fWcsl: the entered quantity of a process, as summed.
    double entered(const QString& id, const QString& pmdm, const QString& gxdm) const;
    // What TWorkPlan::IsEnd compares: everything entered on the line, over all
    // processes, rounded.
    double enteredOnLine(const QString& id, const QString& pmdm) const;
    int processCount(const QString& pmdm) const { return m_processCount.value(pmdm); }
    // TWorkPlan::IsEnd for a line with this planned quantity.
    bool lineFinished(const QString& id, const QString& pmdm, double amount) const;
    // TPlan::IsEnd: at least one line, and every line of the plan finished
    // with its own planned quantity.
    bool planFinished(const QString& id) const;
    // The lines of a plan in the order they were read.
    QList<Line> linesOf(const QString& id) const { return m_lines.value(id); }

private:
    static QString key(const QString& a, const QString& b) { return a + QChar(0) + b; }

    // Reads the quantities entered on plan `id` once, through the plan index
    // (what a list colours is what it shows). A plan that cannot be read
    // counts as nothing entered: the list shows it uncoloured.
    void readPlan(const QString& id) const;

    DbConnection* m_connection = nullptr;
    mutable QSet<QString> m_plansRead;

    // Per process of a line: key(key(id, pmdm), gxdm) → sum of sl.
    mutable QHash<QString, double> m_processSums;
    // Per line: key(id, pmdm) → sum over its processes' sums.
    mutable QHash<QString, double> m_lineSums;
    QHash<QString, int> m_processCount;
    QHash<QString, QList<Line>> m_lines;
};
