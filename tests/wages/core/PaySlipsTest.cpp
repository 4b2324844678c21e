/*
 * Checks PaySlips, which turns a MonthlySheet::Sheet into pay slips. capitalAmount writes an
 * amount in the capital numerals used on cheques. choose narrows the sheet's rows, while heading,
 * columnTitles, values and totalLine give each slip's texts. writeXlsx saves one strip per
 * employee to a workbook. The sample sheet and the books set up by PaySlipsBooks differ, since D04
 * is in the sheet but not in the books. The workbook is read back by python3 with openpyxl, so
 * layout and formatting are checked in the file as written.
 */
#include "PaySlips.h"

#include "EmployeeFixture.h"
#include "TempFolder.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

using MonthlySheet::Row;
using MonthlySheet::Sheet;

// Lets gtest show QString values as quoted text in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

Money yuan(const char* text) {
    return Money::fromString(QString::fromLatin1(text));
}

// Half a fen rounds up, so 0.005 gives one fen while 0.004 gives none. A zero between nonzero
// digits, or before the fen, is written once, and zeros that end a four-digit group are not
// written. 万 and 亿 mark the groups, and a negative amount starts with 负.
TEST(CapitalAmount, WritesAmountsAsOnChequesToTheFen) {
    const struct {
        const char* amount;
        const char* capital;
    } cases[] = {
        {"0", "零元整"},
        {"0.004", "零元整"}, // rounds to no fen, as shown
        {"0.005", "壹分"},
        {"0.05", "伍分"},
        {"0.5", "伍角整"},
        {"0.56", "伍角陆分"},
        {"10", "壹拾元整"},
        {"16", "壹拾陆元整"},
        {"100.10", "壹佰元壹角整"},
        {"105.36", "壹佰零伍元叁角陆分"},
        {"100.05", "壹佰元零伍分"},
        {"1001", "壹仟零壹元整"},
        {"1234.50", "壹仟贰佰叁拾肆元伍角整"},
        {"10000", "壹万元整"},
        {"100010", "壹拾万零壹拾元整"},
        {"101000", "壹拾万壹仟元整"},
        {"10010000", "壹仟零壹万元整"},
        {"100001000", "壹亿零壹仟元整"},
        {"100000000.01", "壹亿元零壹分"},
        {"1000000000000", "壹万亿元整"},
        {"1000100000000", "壹万零壹亿元整"},
        {"-200", "负贰佰元整"},
        {"-0.05", "负伍分"},
        {"-1234.56", "负壹仟贰佰叁拾肆元伍角陆分"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PaySlips::capitalAmount(yuan(c.amount)), QString::fromUtf8(c.capital)) << c.amount;
}

// The total is summed before amounts is moved into the row, because the moved-from list can no
// longer be read.
Row row(const QString& bh, const QString& xm, QList<Money> amounts) {
    Row r;
    r.bh = bh;
    r.xm = xm;
    for (const Money& m : amounts)
        r.total += m;
    r.amounts = std::move(amounts);
    return r;
}

Sheet sampleSheet() {
    Sheet sheet;
    // of returns an optional, which is dereferenced here.
    sheet.month = *WageMonth::of(2024, 3);
    // Titles that are only titles: a space, a quote, "合计", one twice.
    sheet.columns = {{QStringLiteral("01"), QStringLiteral("基本 工资")},
                     {QStringLiteral("02"), QStringLiteral("a'b")},
                     {QStringLiteral("03"), QStringLiteral("合计")},
                     {QStringLiteral("04"), QStringLiteral("基本 工资")}};
    // A01's total is 1200 + 35.5 + 0 − 200 = 1035.5, the figure the text checks below expect.
    sheet.rows = {
        row(QStringLiteral("A01"), QStringLiteral("张三"),
            {yuan("1200"), yuan("35.5"), yuan("0"), yuan("-200")}),
        row(QStringLiteral("B02"), QStringLiteral("李四"),
            {yuan("980.25"), yuan("0"), yuan("10"), yuan("0")}),
        row(QStringLiteral("C03"), QStringLiteral("欧阳明月"),
            {yuan("1500"), yuan("12.34"), yuan("0"), yuan("-0.5")}),
        row(QStringLiteral("D04"), QStringLiteral("王五"), {yuan("1"), yuan("2"), yuan("3"), yuan("4")})};
    return sheet;
}

// Row numbers in sheet order, the form every choose case is compared in.
QStringList numbers(const Sheet& sheet) {
    QStringList out;
    for (const Row& r : sheet.rows)
        out << r.bh;
    return out;
}

// A01 and C03 go under workshop 01 and B02 under 02; this third argument is what Kind::Workshop
// matches.
class PaySlipsBooks : public EmployeeFixture {
protected:
    PaySlipsBooks() {
        addEmployee(QStringLiteral("A01"), QStringLiteral("张三"), QStringLiteral("01"));
        addEmployee(QStringLiteral("B02"), QStringLiteral("李四"), QStringLiteral("02"));
        addEmployee(QStringLiteral("C03"), QStringLiteral("欧阳明月"), QStringLiteral("01"));
        // D04 has left the books since the sheet was made.
    }
};

TEST_F(PaySlipsBooks, ChoosesAllAWorkshopsOrTheChosenEmployeesInTheSheetsOrder) {
    using Kind = PaySlips::Choice::Kind;
    const struct {
        PaySlips::Choice choice;
        QStringList expected;
    } cases[] = {
        {{Kind::All, {}, {}}, {"A01", "B02", "C03", "D04"}},
        {{Kind::Workshop, QStringLiteral("01"), {}}, {"A01", "C03"}},
        {{Kind::Workshop, QStringLiteral("02"), {}}, {"B02"}},
        {{Kind::Workshop, QStringLiteral("99"), {}}, {}},
        {{Kind::Employees, {}, {"D04", "A01", "X99", "A01"}}, {"A01", "D04"}},
        {{Kind::Employees, {}, {}}, {}},
    };
    const Sheet sheet = sampleSheet();
    for (const auto& c : cases) {
        const Sheet chosen = PaySlips::choose(dm.ADOConnection1, sheet, c.choice);
        EXPECT_EQ(numbers(chosen), c.expected) << c.choice.workshop.toStdString() << int(c.choice.kind);
        // Only rows are narrowed: the columns, the month and each kept row's total stay as in the
        // full sheet.
        EXPECT_EQ(chosen.columns.size(), sheet.columns.size());
        EXPECT_EQ(chosen.month, sheet.month);
        for (const Row& r : chosen.rows)
            EXPECT_EQ(r.total, sheet.rows.at(numbers(sheet).indexOf(r.bh)).total);
    }
}

TEST(PaySlipTexts, RepeatTheSheetsTitlesOverTheFiguresAndGiveTheTotalInWords) {
    const Sheet sheet = sampleSheet();
    EXPECT_EQ(PaySlips::heading(QStringLiteral("华星服装"), sheet.month),
              QStringLiteral("华星服装  2024年03月工资条"));
    // A company name of only spaces counts as none and leaves no leading gap.
    EXPECT_EQ(PaySlips::heading(QStringLiteral("  "), sheet.month), QStringLiteral("2024年03月工资条"));
    // Titles for the number and the name go before the items and a total title after them;
    // duplicate titles, and one equal to the total's, are kept as they are.
    EXPECT_EQ(PaySlips::columnTitles(sheet),
              (QStringList{"职工编号", "姓名", "基本 工资", "a'b", "合计", "基本 工资", "合计"}));
    // Amounts are written with two decimals, and the row total comes last.
    EXPECT_EQ(PaySlips::values(sheet.rows[0]),
              (QStringList{"A01", "张三", "1200.00", "35.50", "0.00", "-200.00", "1035.50"}));
    EXPECT_EQ(PaySlips::totalLine(sheet.rows[0]),
              QStringLiteral("合计：1035.50 元（大写：壹仟零叁拾伍元伍角整）"));
}

// What openpyxl reads back: every row's values, and for the cells of the
// first strip whether they are bold, bordered and their number format.
const char* const kReadSlips = R"(
import json, sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.active
rows = [[c.value for c in r] for r in ws.iter_rows(min_row=1, max_row=ws.max_row, max_col=ws.max_column)]
def look(c):
    return {"bold": bool(c.font.b), "border": c.border.left.style or "", "format": c.number_format}
print(json.dumps({
    "rows": rows,
    "merged": [str(r) for r in ws.merged_cells.ranges],
    "titleCell": look(ws.cell(2, 3)), "nameCell": look(ws.cell(3, 2)), "amountCell": look(ws.cell(3, 3)),
    "widths": [ws.column_dimensions[openpyxl.utils.get_column_letter(i)].width for i in range(1, ws.max_column + 1)],
    # An absent fitToWidth is one page, as the file format defines it.
    "fitToWidth": 1 if ws.page_setup.fitToWidth is None else int(ws.page_setup.fitToWidth),
    "fitToHeight": int(ws.page_setup.fitToHeight), "paper": int(ws.page_setup.paperSize),
    "fitToPage": ws.sheet_properties.pageSetUpPr.fitToPage,
}, ensure_ascii=False))
)";

// Runs the script on the file and parses the JSON it prints; a run that takes over 60 s or exits
// nonzero records a failure with python's error output and returns an empty object, so the checks
// that follow fail rather than read stale data.
QJsonObject readSlips(const QString& path) {
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromUtf8(kReadSlips), path});
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        ADD_FAILURE() << python.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

TEST(PaySlipWorkbook, HasATitleRowAnAmountRowAndABlankRowPerEmployee) {
    TempFolder folder;
    const Sheet sheet = sampleSheet();
    const QString path = folder.file(QStringLiteral("工资条.xlsx"));
    // A file already there is replaced.
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    QString error;
    ASSERT_TRUE(PaySlips::writeXlsx(sheet, QStringLiteral("华星服装"), path, &error)) << error.toStdString();

    const QJsonObject book = readSlips(path);
    const QJsonArray rows = book.value(QStringLiteral("rows")).toArray();
    // For the sample's 4 rows: 1 heading + 3 × 4 − 1 = 12 rows.
    ASSERT_EQ(rows.size(), 1 + 3 * sheet.rows.size() - 1); // the last blank row holds nothing
    EXPECT_EQ(rows[0].toArray()[0].toString(), QStringLiteral("华星服装  2024年03月工资条"));
    // The heading spans every column: A to G is 2 + 4 items + 1 total = 7.
    EXPECT_TRUE(book.value(QStringLiteral("merged")).toArray().contains(QStringLiteral("A1:G1")));
    const QStringList titles = PaySlips::columnTitles(sheet);
    for (qsizetype i = 0; i < sheet.rows.size(); ++i) {
        SCOPED_TRACE(i);
        const Row& r = sheet.rows[i];
        // Employee i's strip starts at read-back row 1 + 3i, with the title row, then the amount
        // row, then a blank row.
        const QJsonArray titleRow = rows[1 + 3 * i].toArray();
        const QJsonArray amountRow = rows[2 + 3 * i].toArray();
        ASSERT_EQ(titleRow.size(), titles.size());
        for (qsizetype c = 0; c < titles.size(); ++c)
            EXPECT_EQ(titleRow[c].toString(), titles[c]);
        EXPECT_EQ(amountRow[0].toString(), r.bh);
        EXPECT_EQ(amountRow[1].toString(), r.xm);
        for (qsizetype c = 0; c < r.amounts.size(); ++c)
            EXPECT_DOUBLE_EQ(amountRow[2 + c].toDouble(), r.amounts[c].toDouble());
        // The total sits in the last column, index titles.size() − 1 = 6.
        EXPECT_DOUBLE_EQ(amountRow[titles.size() - 1].toDouble(), r.total.toDouble());
        // The last strip's blank row is not in the read-back, so blank rows are checked only when
        // present.
        if (3 + 3 * i < rows.size()) {
            for (const QJsonValue& v : rows[3 + 3 * i].toArray())
                EXPECT_TRUE(v.isNull());
        }
    }
    // The looked-up cells belong to the first strip: row 2 column 3 is the first item title, and
    // row 3 columns 2 and 3 are the name and the first amount.
    const QJsonObject titleCell = book.value(QStringLiteral("titleCell")).toObject();
    EXPECT_TRUE(titleCell.value(QStringLiteral("bold")).toBool());
    EXPECT_EQ(titleCell.value(QStringLiteral("border")).toString(), QStringLiteral("thin"));
    const QJsonObject nameCell = book.value(QStringLiteral("nameCell")).toObject();
    EXPECT_FALSE(nameCell.value(QStringLiteral("bold")).toBool());
    EXPECT_EQ(nameCell.value(QStringLiteral("border")).toString(), QStringLiteral("thin"));
    const QJsonObject amountCell = book.value(QStringLiteral("amountCell")).toObject();
    EXPECT_EQ(amountCell.value(QStringLiteral("format")).toString(), QStringLiteral("0.00"));
    EXPECT_EQ(amountCell.value(QStringLiteral("border")).toString(), QStringLiteral("thin"));
    // 欧阳明月 takes eight character cells, 基本 工资 nine.
    const QJsonArray widths = book.value(QStringLiteral("widths")).toArray();
    // Column B holds the names and column C the first item.
    EXPECT_GE(widths[1].toDouble(), 8);
    EXPECT_GE(widths[2].toDouble(), 9);
    // A4, one page wide, as many pages down as the strips take.
    EXPECT_EQ(book.value(QStringLiteral("paper")).toInt(), 9);
    EXPECT_EQ(book.value(QStringLiteral("fitToWidth")).toInt(), 1);
    EXPECT_EQ(book.value(QStringLiteral("fitToHeight")).toInt(), 0);
    EXPECT_TRUE(book.value(QStringLiteral("fitToPage")).toBool());
}

TEST(PaySlipWorkbook, AFileThatCannotBeWrittenIsReportedAndNothingIsLeft) {
    TempFolder folder;
    // The folder in the path is never created, so writeXlsx cannot open the file; it must return
    // false with a message and leave no file behind.
    const QString path = folder.file(QStringLiteral("没有的文件夹/工资条.xlsx"));
    QString error;
    EXPECT_FALSE(PaySlips::writeXlsx(sampleSheet(), QString(), path, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
