#pragma once

#include <QDateTime>
#include <QString>

class TDataModule1;

// One piece-work record as the entry window and the collection sheet write
// it: the employee's internal number, the plan line (plan, product, process),
// the workshop, the operator, the work date with its time of day, the
// quantity and the unit price.
struct JjgzEntry {
    qint64 zgxh = 0;
    QString jhdm;
    QString pmdm;
    QString gxdm;
    QString cjdm;
    QString czr;
    QDateTime gzrq;
    double sl = 0;
    double dj = 0;
};

// ist_a_jjgz: inserts the record with bound values; the validity flag and the
// entry moment take the database's defaults, the unit price is stored to the
// currency column's four decimals. Throws DbError when the database refuses
// (an employee or plan line the books do not hold among others).
void ist_a_jjgz(TDataModule1& dm, const JjgzEntry& entry);
