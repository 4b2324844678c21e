#pragma once

#include "DbError.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class TDataModule1;

// One page of a collection sheet (采集表) as the clerk keys it: a header that
// every line shares and the lines, each an employee number and a quantity.
// The page is checked against its foot totals, the employee list and the plan,
// and then saved as one piece-work record per line.

struct SheetHeader {
    QString planCode;
    QString productCode;
    QString productName; // empty when plan and product are not a plan line
    QString processCode;
    QString processName; // empty when the process is not one of the product's
    QString workshopCode;
    QString workshopName; // empty when the workshop is unknown
    double unitPrice = 0;
    QDateTime workDate;   // with the time of day the window was opened
    double pageTotal = 0; // quantity total from the page's foot; 0: none given
    int pageCount = 0;    // line count from the page's foot; 0: none given
};

struct SheetLine {
    QString employeeNumber;
    std::optional<double> quantity; // nothing when empty or not a number
    // Filled by the check from the employee list.
    QString employeeName;
    qint32 employeeSerial = 0;
    // The line's check result: empty, its complaint, or kSaveFailed.
    QString result;
};

struct SheetCheck {
    // What stopped the check before the page was looked at.
    enum Stop { None, NoLines, NoPlan, NoProcess, NoWorkshop };
    Stop stop = None;
    // Database errors met while checking, to show first; a failure that
    // stops the check leaves it not passed.
    QList<DbError> failures;
    // Messages to show one after the other, then the memo lines, in order.
    QStringList notices;
    QStringList memo;
    bool passed = false;
    // The plan line's amount and what is recorded on it for the process, as
    // the check found them.
    double planAmount = 0;
    double recorded = 0;
};

// Checks the page: fills each line's name, serial and result and says
// whether it may be saved. Exceeding the plan and a page that seems to have
// been keyed before only warn. Statement failures are kept in failures.
SheetCheck CheckSheet(TDataModule1& dm, const SheetHeader& header, QList<SheetLine>& lines);

// Saves the page in one write transaction, each line under a savepoint of
// its own: a line the database refuses is undone alone and marked
// kSaveFailed, the others are written together with the rewritten finished
// flag of the plan line, when the transaction commits. Until then nothing of
// the page is in the books. When anything beyond a single line fails, or the
// commit itself, nothing is written and every line is marked. A header whose
// plan line, process or workshop the books do not hold (edited after the
// check) writes nothing and marks no line. The reasons (the header's fault,
// the database's refusals) go to `problems`, in order, for the window to
// show. Returns, for each line, whether it is now in the books.
QList<bool> SaveSheet(TDataModule1& dm, const SheetHeader& header, const QString& operatorName,
                      QList<SheetLine>& lines, QList<DbError>& problems);

// The records of the page's plan line, process and work day that carry one
// of the page's employees with the same quantity: the entry moments of the
// records matching the lines, or nothing when any line has no match of its
// own. Uses the plan index of the records, so it stays quick on big books.
// Throws DbError.
std::optional<QList<QDateTime>> FindEarlierEntry(TDataModule1& dm, const SheetHeader& header,
                                                 const QList<SheetLine>& lines);

// A line pasted from a spreadsheet: the employee number, the quantity as
// text, and what is wrong with the row as pasted (empty when nothing is).
struct PastedLine {
    QString employeeNumber;
    QString quantity;
    QString problem;
};

// The lines of text copied from a spreadsheet (rows separated by line
// breaks, cells by tabs): 职工编号, 数量, and optionally 其中不良数 and
// 目标工作量, which are accepted and not kept (no piece-work entry stores
// them). Empty rows are left out, and so is a first row of titles (职工编号
// or 数量 where the number and the quantity stand).
// A row without a number, with a quantity that is no number or not above 0,
// or with more than four cells is kept with its problem.
QList<PastedLine> ParsePastedLines(const QString& text);

inline const QString kSaveFailed = QStringLiteral("保存失败");
inline const QString kAlreadyEntered = QStringLiteral("本页数据可能已经录入过");
