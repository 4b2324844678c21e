#pragma once

#include "EmployeeSelection.h"
#include "WageRange.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class TDataModule1;

// Pays the piece-class wages of a list of employees as one batch. The whole
// run is one write transaction on the account database (BEGIN IMMEDIATE, so
// no other clerk writes meanwhile and the batch number stays free), with a
// savepoint per employee: the employee is looked up by number, his amounts
// computed, and when they do not add up to 0 his sfgzb row inserted. Then
// exactly the counted records of the paid employees are marked paid (yxbz
// false, pc the batch). An employee whose computation, row or marks fail is
// rolled back and listed; the others are paid. Everything is committed at the
// end, so a crash or kill at any moment leaves either the whole batch or
// nothing.
class PaymentRun {
public:
    struct Settings {
        QString batch; // the wage month YYYYMM as the batch number to start from
        QString month; // wage month YYYYMM (sfgzb.ny)
        WageRange range;
        int mode = 0; // rounding: 0 元, 1 角, 2 分
        QString operatorName;
    };
    struct Outcome {
        // Failed: the run could not start or commit; nothing is paid.
        enum Kind { Paid, Cancelled, Failed } kind = Failed;
        QString batch; // the batch number actually used
        int paidEmployees = 0;
        QStringList errors; // one line per failed employee
        QString message;    // for Failed: the reason, in Chinese
    };
    // progress(done, total): total is the number of employees plus one step
    // for marking the paid records. It is called after each employee's
    // computation and row (done 1 … total - 1; the last of these calls comes
    // just before the marks, which take most of a large run) and once more
    // after the marks, before the commit (done == total). False stops the run
    // and rolls the whole batch back.
    using Progress = std::function<bool(int done, int total)>;

    PaymentRun(TDataModule1& dm, Settings settings);

    Outcome run(const QList<SelectionEntry>& employees, const Progress& progress = {});

    // The error lines of one employee.
    static QString computationFailed(const QString& bh, const QString& xm);
    static QString paymentFailed(const QString& bh, const QString& xm, const QString& error);

private:
    TDataModule1& m_dm;
    Settings m_settings;
};
