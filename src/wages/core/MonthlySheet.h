#pragma once

#include "DbQuery.h"
#include "Money.h"
#include "WageMonth.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class DbConnection;

// The monthly wage sheet: for one wage month, every working employee's fixed
// wage items, the seniority and attendance wages computed for the month and,
// when asked for, the piece-class wages the month's payment batches paid.
// Stored as one row per employee and item in ygzffb (deductions negative);
// the item names of the month are kept in nygzdmb so that a month keeps the
// column titles it was made with. Reads and writes the account set on the
// given connection with bound values; throws DbError.
namespace MonthlySheet {

// The item codes of the piece-class columns.
inline const QString kPieceItem = QStringLiteral("J00");
inline const QString kTimeItem = QStringLiteral("J01");
inline const QString kDeductionItem = QStringLiteral("J02");

// Whether the month has a sheet, and whether any payment batch paid for it.
bool exists(DbConnection& connection, const WageMonth& month);
bool hasPayments(DbConnection& connection, const WageMonth& month);
// The latest month that has a sheet; empty when none has.
std::optional<WageMonth> newestMonth(DbConnection& connection);

// Makes the month's sheet, replacing the one it has, in one transaction of
// the connection: the old sheet, its item names and the marks it put on the
// month's attendance records are cleared; then the seniority wages, the
// attendance wages of the month (marking the attendance records used), the
// fixed wages with the item names, and with `includePieceWages` the sums of
// the month's payment batches are written. `now` is the moment the
// seniority and attendance wages are counted to. Any failure rolls back and
// leaves everything as it was (the old sheet, the marks, the stored
// seniority and attendance amounts). Throws DbError; refuses with DbError
// (changing nothing) when `includePieceWages` is set and no batch paid for
// the month (hasPayments tells beforehand).
void make(DbConnection& connection, const WageMonth& month, bool includePieceWages, const QDateTime& now);

// One amount column of a sheet.
struct Column {
    QString code;  // gzdmb/nygzdmb code, or J00..J02
    QString title; // the item's name in the month's sheet
};

// The amount columns of the month's sheet in their order: its items as
// named when the sheet was made (by code), then with `pieceColumns` 计件工资,
// 计时工资, 扣款加班. Empty when the month has no item names (no sheet).
QList<Column> columns(DbConnection& connection, const WageMonth& month, bool pieceColumns);

// The cross-tab of the sheet as a select: 职工编号, 姓名, one column per
// entry of `columns` named amountField(i), 合计 (every amount of the
// employee, the piece-class ones too) and 领取人 (blank, for a signature),
// one row per employee in employee-number order; with its bound values.
struct CrossTab {
    QString select;
    SqlParams params;
};
CrossTab crossTab(const WageMonth& month, const QList<Column>& columns);
// The field name of amount column i of the cross-tab: never an item's name,
// so any name (with spaces, quotes, "合计", or twice) is only a title.
QString amountField(int i);
inline const QString kTotalField = QStringLiteral("合计");
inline const QString kSignatureField = QStringLiteral("领取人");

// A sheet read whole, for pay slips and bank files.
struct Row {
    QString bh;
    QString xm;
    QList<Money> amounts; // by column
    Money total;          // 合计: every amount of the employee
};
struct Sheet {
    WageMonth month = WageMonth::containing(QDate(2000, 1, 1));
    QList<Column> columns;
    QList<Row> rows; // in employee-number order
};
// Reads the month's sheet with the given columns (those of columns()).
Sheet read(DbConnection& connection, const WageMonth& month, const QList<Column>& columns);

// How one fixed item of an employee's sheet came about, in words for the
// clerk: a typed-in item with its stored amount (and its sign when it is a
// deduction), the seniority wage with the hire date, months of service,
// step and amount per step, the attendance wage with its parameters and the
// month's attendance records the sheet counted. `amount` is the sheet's
// figure; when the same computation today gives another, the text says so.
QString explainItem(DbConnection& connection, const WageMonth& month, const QString& bh, const Column& column,
                    const Money& amount, const QDateTime& now);
// The month's attendance records of the employee that the sheet counted:
// 日期, 类型, 天(次)数; with its bound values.
CrossTab countedAttendance(const WageMonth& month, const QString& bh);

} // namespace MonthlySheet
