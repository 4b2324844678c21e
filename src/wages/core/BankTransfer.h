#pragma once

#include "Money.h"
#include "MonthlySheet.h"

#include <QList>
#include <QString>

#include <optional>

class DbConnection;

// Bank transfer files (代发工资): the net pay (合计) of each employee of a
// monthly wage sheet, in the layout a bank asks for. The layouts are kept in
// the account set (dfmb, their columns in dfmbl) and read and written here
// with bound values. Employees without a card number, or whose net pay is not
// above 0, are left out and listed with the reason; a file is built whole and
// put in place of the target only once complete. Throws DbError for failures
// of the account set; a file that cannot be written is an outcome.
namespace BankTransfer {

// What a column of the file holds.
enum class Field {
    CardNumber,     // 银行卡号 (zgqk.xykh)
    Name,           // 姓名
    Amount,         // 金额: the net pay, two decimals
    IdNumber,       // 身份证号 (zgqk.sfzh)
    EmployeeNumber, // 职工编号
    BankName,       // 开户银行 (the bank's name)
    FixedText,      // the same text on every line
};
inline constexpr Field kFields[] = {Field::CardNumber,     Field::Name,     Field::Amount,   Field::IdNumber,
                                    Field::EmployeeNumber, Field::BankName, Field::FixedText};
// The code stored in dfmbl.zd ("xykh", "xm", "je", "sfzh", "bh", "bank", "text").
QString fieldCode(Field field);
std::optional<Field> fieldFromCode(const QString& code);
// The field's Chinese name, also a new column's title ("固定文字" for the text).
QString fieldName(Field field);

struct Column {
    Field field = Field::CardNumber;
    QString title; // the column's title in the header line
    QString text;  // the fixed text (FixedText only)
    bool operator==(const Column&) const = default;
};

enum class FileKind { Xlsx, Text };
enum class Encoding { Gbk, Utf8 };

// A file layout. Separator and encoding apply to text files only; the header
// line (the columns' titles) and the totals line to both kinds.
struct Layout {
    qint64 id = 0; // 0 until saved
    QString name;
    FileKind kind = FileKind::Xlsx;
    QString separator = QStringLiteral(",");
    Encoding encoding = Encoding::Gbk;
    bool headerLine = true;
    bool totalsLine = false;
    QList<Column> columns;
    bool operator==(const Layout&) const = default;
};

// The widths the account set gives a layout's texts.
inline constexpr int kNameWidth = 30;
inline constexpr int kSeparatorWidth = 5;
inline constexpr int kTitleWidth = 30;
inline constexpr int kTextWidth = 50;

// Every layout of the account set, in the order they were made.
QList<Layout> layouts(DbConnection& connection);
// Why `layout` cannot be saved as it is (a Chinese text), or nothing: a name
// (unique among the others), at least one column and one 金额 column, for a
// text file a separator without quotes or line breaks, texts within their
// widths.
std::optional<QString> refusal(DbConnection& connection, const Layout& layout);
// Saves the layout with its columns in one transaction (a new one when its
// id is 0) and returns its id. Refuses with DbError carrying refusal()'s text,
// changing nothing.
qint64 save(DbConnection& connection, const Layout& layout);
// Deletes the layout and its columns.
void remove(DbConnection& connection, qint64 id);

// An employee of the sheet the file does not hold, and why.
struct LeftOut {
    QString bh;
    QString xm;
    QString reason;
};
inline const QString kNoCardNumber = QStringLiteral("没有银行卡号");
inline const QString kNothingToPay = QStringLiteral("实发金额不大于0");
// The bank pays whole fen; a net pay with a remainder below a fen is not
// rounded silently.
inline const QString kNotWholeFen = QStringLiteral("实发金额不是整分");

// An employee the file pays, with his details from the employee list (the
// sheet's name when he is no longer listed); the card number without the
// spaces it may have been keyed with.
struct Payee {
    QString bh;
    QString xm;
    QString cardNumber;
    QString idNumber;
    QString bankName;
    Money amount;
};
struct Payees {
    QList<Payee> paid; // in the sheet's order
    QList<LeftOut> leftOut;
    Money total; // of the paid
};
// Who of the sheet a file pays and who it leaves out.
Payees payees(DbConnection& connection, const MonthlySheet::Sheet& sheet);

struct Outcome {
    bool written = false;
    QString error; // why nothing was written, in Chinese
    int count = 0; // employees written
    Money total;   // their amounts, equal to the sum of their 合计
    QList<LeftOut> leftOut;
};
// Writes the bank file of `sheet` in `layout` to `path`: built whole, then
// put in place of `path` by a rename from a temporary file beside it, so a
// failure leaves `path` as it was and no temporary file. A name that the
// chosen encoding cannot hold fails the whole file.
Outcome writeFile(DbConnection& connection, const MonthlySheet::Sheet& sheet, const Layout& layout,
                  const QString& path);

} // namespace BankTransfer
