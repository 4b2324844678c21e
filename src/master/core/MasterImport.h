#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class DbConnection;
class Worksheet;

// Importing products (pinming) and product processes (pmgx) from the first
// worksheet of a workbook. Row 1 holds headings; data runs from row 2 down to
// the first row whose first cell, trimmed, is empty. Each row is inserted on
// its own with bound values and stands or fails alone; the whole import runs
// in one transaction with a savepoint per row, so that a large sheet imports
// quickly. Failed rows are handed back with their reasons.
namespace MasterImport {

// One failed spreadsheet row: its number, its four cells as read and why.
struct Failure {
    int sheetRow = 0;
    QStringList cells;
    QString reason;
};

struct Result {
    int inserted = 0;
    QList<Failure> failures;
};

// The reasons shown for the failures the data layer reports by kind.
inline const QString kDuplicateProduct = QStringLiteral("产品编码在电子表中重复或在系统中已经存在，无法导入");
inline const QString kDuplicateProcess =
    QStringLiteral("产品代码+工序代码在电子表中不唯一或者与系统中已存在的重复，无法导入");
inline const QString kUnknownProduct = QStringLiteral("产品编码在系统中不存在，无法导入");
inline const QString kPriceNotANumber = QStringLiteral("单价必须是数字");
inline const QString kPriceTooPrecise = QStringLiteral("单价最多只能有四位小数");
inline const QString kPriceOutOfRange = QStringLiteral("单价超出允许的范围");

// The data rows of the sheet, four cells each.
QList<QStringList> dataRows(const Worksheet& sheet);

// Columns: code, name, unit of measure, remark. Throws DbError only when
// the import as a whole cannot be written (nothing is kept then).
Result importProducts(DbConnection& connection, const Worksheet& sheet);

// Columns: product code, process code, process name, standard unit price.
// A price that is empty, not a number, finer than the currency's four
// decimals or beyond a hundred billion yuan is refused before the database sees the row.
Result importProcesses(DbConnection& connection, const Worksheet& sheet);

} // namespace MasterImport
