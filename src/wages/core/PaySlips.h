#pragma once

#include "Money.h"
#include "MonthlySheet.h"

#include <QString>
#include <QStringList>

class DbConnection;

// Pay slips (工资条) cut from a monthly wage sheet: one strip per employee
// with the sheet's column titles above the employee's amounts and the total
// in figures and in capital figures. The printed strips are painted by the
// wage windows; this part chooses the employees, gives the texts every
// strip shares and writes the spreadsheet form.
namespace PaySlips {

// The amount in Chinese capital figures as written on cheques and receipts
// (人民币大写), to the fen, rounded half away from zero as the figures are
// shown: 1234.50 → "壹仟贰佰叁拾肆元伍角整", 1001 → "壹仟零壹元整", 0.05 →
// "伍分", 0 → "零元整"; a negative amount starts with "负".
QString capitalAmount(Money amount);

// Which employees of a sheet get a slip.
struct Choice {
    enum class Kind {
        All,       // every employee of the sheet
        Workshop,  // the employees the workshop `workshop` (chejian.dm) has now
        Employees, // the employee numbers `employees`
    };
    Kind kind = Kind::All;
    QString workshop;
    QStringList employees;
};

// The sheet with only the chosen employees' rows, in the sheet's order (a
// number chosen twice or not on the sheet adds nothing). A workshop's
// employees are read from zgqk on the connection; throws DbError.
MonthlySheet::Sheet choose(DbConnection& connection, const MonthlySheet::Sheet& sheet, const Choice& choice);

// "2024年03月工资条".
QString title(const WageMonth& month);
// The line above each strip: the company and the title, "2024年03月工资条"
// alone when the company has no name yet.
QString heading(const QString& company, const WageMonth& month);
// The column titles of a strip: 职工编号, 姓名, the sheet's column titles, 合计.
QStringList columnTitles(const MonthlySheet::Sheet& sheet);
// The values under them: number, name, the amounts and the total with two
// decimals.
QStringList values(const MonthlySheet::Row& row);
// "合计：1234.50 元（大写：壹仟贰佰叁拾肆元伍角整）".
QString totalLine(const MonthlySheet::Row& row);

// Writes the slips of every row of the sheet as an .xlsx workbook laid out
// for cutting: a heading row (company and title), then per employee a row of
// column titles (bold, bordered), a row of amounts (bordered, numbers with
// two decimals) and a blank row. Columns fit their Chinese texts; the sheet
// prints on A4, one page wide. The file is built under another name and
// takes `path`'s place only when complete. False with a short reason in
// *error when it cannot be written.
bool writeXlsx(const MonthlySheet::Sheet& sheet, const QString& company, const QString& path,
               QString* error = nullptr);

} // namespace PaySlips
