#pragma once

#include <QList>
#include <QString>

class DbConnection;

// A process of a plan line on which more was entered than the line plans.
struct OverRecordedProcess {
    QString workPlanId;
    QString pmdm;
    QString gxdm;
    QString gxmc;
    double jhsl = 0; // the line's plan amount
    double lrsl = 0; // the quantity entered for the process, paid or not, rounded
};

// Finds every process of every plan line whose entered quantity (as
// TWorkPlan::GetLrsl counts it) exceeds the line's amount (as
// TWorkPlan::GetJhxx reads it: 0 unless exactly one line has the plan and
// product), from one grouped statement over the records, the plan lines and
// the product processes, ordered by plan, product and process. Throws DbError.
QList<OverRecordedProcess> FindOverRecordedProcesses(DbConnection& account);

// Empties the review's table in the system database and fills it with
// `found`, in one transaction. Throws DbError and then leaves it as it was.
void WriteErrorWorkPlan(DbConnection& system, const QList<OverRecordedProcess>& found);
