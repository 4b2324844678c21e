#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class DbConnection;
class Worksheet;

// Importing employees (zgqk) from a worksheet whose column layout the clerk
// gives. Each row is inserted on its own with bound values inside a savepoint
// of one transaction, so a refused row stands alone and a large sheet takes a
// moment. Refused rows are handed back with the reason; rows imported with a
// doubtful identity number are handed back with a warning.
namespace EmployeeImport {

// The employee columns a layout places, in the order the window lists them.
enum Target {
    Number,      // bh
    Name,        // xm
    Sex,         // xb
    Workshop,    // cjdm
    Birth,       // sr
    Identity,    // sfzh
    Address,     // jtzz
    Telephone,   // gddh
    Mobile,      // yddh
    Postcode,    // yb
    Hired,       // gzsj
    Nationality, // mz
    Remark,      // bz
    kTargetCount
};

// The title of a target as the import names it ("编号", "住址", ...).
QString targetTitle(Target target);

struct Layout {
    int sheet = 1;
    int firstRow = 2;
    // The column of each target counted from 1; 0 leaves the target empty.
    std::array<int, kTargetCount> columns{1, 2, 3, 4, 5, 6, 7, 0, 8, 9, 10, 11, 12};
};

// The layout from the window's fifteen numbers: sheet, first row, then the
// targets' columns in Target order. None when any is not a whole number of
// at least 0 (sheet and first row at least 1).
std::optional<Layout> parseLayout(const QStringList& texts);

inline const QString kLayoutNotNumbers =
    QStringLiteral("电子表格描述错误，请检查各列的位置是否录入了非数字内容！");
// Without the number's column the end of the data cannot be found.
inline const QString kNoNumberColumn =
    QStringLiteral("发生错误:编号不能位于第0列，否则无法判断数据到哪一行结束！");

// Reasons a row is refused.
inline const QString kDuplicateNumber = QStringLiteral("职工编号在电子表中重复或在系统中已经存在");
inline const QString kNameMissing = QStringLiteral("姓名不能为空");
QString unknownWorkshop(const QString& code);
QString unknownNationality(const QString& code);
QString textTooLong(Target target, int limit);
QString notADate(Target target, const QString& text);

// One row handed back: its sheet row, number and name as read, and why.
struct Note {
    int sheetRow = 0;
    QString number;
    QString name;
    QString reason;
    bool imported = false; // a warning on an imported row, not a refusal
};

struct Result {
    int imported = 0;
    int refused = 0;
    QList<Note> notes; // in sheet order
};

// Imports from the first data row down to the first row whose number cell,
// trimmed, is empty. Throws DbError only when the import as a whole cannot
// be written (nothing is kept then).
Result importEmployees(DbConnection& connection, const Worksheet& sheet, const Layout& layout,
                       const QDate& today = QDate::currentDate());

// The message at the end: "导入完成!" only when every row was imported.
QString endMessage(const Result& result);

// A date as clerks type it: "yyyy-MM-dd" (with or without a time),
// "yyyy/M/d", "yyyy.M.d" or "yyyyMMdd". Invalid for anything else.
QDate readDate(const QString& text);

// What "全部删除" takes away: every employee and, through the cascade, their
// piece-work, time-work and deduction/overtime records.
struct Holdings {
    qint64 employees = 0;
    qint64 pieceWork = 0;
    qint64 timeWork = 0;
    qint64 deductions = 0;
};
Holdings countHoldings(DbConnection& connection);
// The question asked before deleting them.
QString deleteAllQuestion(const Holdings& holdings);
// Deletes every employee with their records in one transaction. Throws DbError.
void deleteAll(DbConnection& connection);

} // namespace EmployeeImport
