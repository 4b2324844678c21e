/*
 * Tests the grid exports to an xlsx workbook, an HTML page and a tab-separated text file, and the
 * window-level commands that write those files into the current folder and open them. Each
 * workbook test writes a file with writeGridXlsx and reads it back through openpyxl in a python3
 * child process. The script prints its findings as JSON for the assertions to inspect. The HTML
 * and text tests read the written bytes directly. The window tests swap in fake shell and message
 * objects and switch the process's current folder to a temporary one for the length of each test.
 */
#include "GridExport.h"
#include "GridTestData.h"

#include "FakeMessages.h"
#include "FakeShell.h"
#include "TempFolder.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>

namespace {

// What openpyxl reads back from a workbook: the sheet, the title and header
// cells, every further row's values, number formats and fills, column
// widths, the frozen cell and the fonts of the title, header and last row.
const char* const kReadWorkbook = R"PY(
import json, sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.active
def fill(c):
    return c.fill.fgColor.rgb if c.fill.patternType == "solid" else None
last = ws.max_row
out = {
    "sheets": wb.sheetnames,
    "title": ws["A1"].value,
    "titleBold": bool(ws["A1"].font.b),
    "titleSize": ws["A1"].font.sz,
    "bodySize": ws["A3"].font.sz,
    "merged": [str(r) for r in ws.merged_cells.ranges],
    "header": [c.value for c in ws[2]],
    "headerBold": bool(ws["A2"].font.b),
    "headerFill": fill(ws["A2"]),
    "rows": [[c.value for c in row] for row in ws.iter_rows(min_row=3, max_row=last)],
    "formats": [[c.number_format for c in row] for row in ws.iter_rows(min_row=3, max_row=last)],
    "fills": [fill(ws.cell(row=r, column=1)) for r in range(3, last + 1)],
    "widths": [ws.column_dimensions[chr(65 + i)].width for i in range(ws.max_column)],
    "freeze": ws.freeze_panes,
    "footerBold": bool(ws.cell(row=last, column=1).font.b),
}
print(json.dumps(out, ensure_ascii=False))
)PY";

// Passes the workbook path to the script as sys.argv[1]. A non-zero exit is recorded as a
// non-fatal failure that includes python's stderr. Output that does not parse as JSON yields an
// empty object, so the later checks fail instead of crashing.
QJsonObject readWorkbook(const QString& path) {
    const ToolOutput result = runTool(QStringLiteral("/usr/bin/python3"),
                                      {QStringLiteral("-c"), QString::fromUtf8(kReadWorkbook), path});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    return QJsonDocument::fromJson(result.out).object();
}

// Flattens a JSON array into strings so it can be compared with a QStringList. Numbers go through
// QString::number, and any other non-string value, such as null, becomes an empty string.
QStringList strings(const QJsonArray& values) {
    QStringList out;
    for (const QJsonValue& v : values)
        out << (v.isDouble() ? QString::number(v.toDouble()) : v.toString());
    return out;
}

// Every test gets a fresh 30-row wage snapshot, so a test may change its copy (alternatingColours,
// footer) without affecting the others. Each test also gets its own temporary folder.
class GridExportTest : public ::testing::Test {
protected:
    GridSnapshot grid = wageSnapshot(30);
    TempFolder folder;
};

TEST_F(GridExportTest, WorkbookHoldsTitleHeaderRowsAndFooterWithNumbersAsNumbers) {
    const QString path = folder.file(QStringLiteral("wages.xlsx"));
    QString error;
    // The error text is streamed only when the write fails, so a failure shows the writer's
    // reason.
    ASSERT_TRUE(writeGridXlsx(grid, QStringLiteral("计件工资表"), path, &error)) << error.toStdString();
    const QJsonObject book = readWorkbook(path);

    EXPECT_EQ(strings(book["sheets"].toArray()), QStringList{QStringLiteral("计件工资表")});
    EXPECT_EQ(book["title"].toString(), QStringLiteral("计件工资表"));
    EXPECT_TRUE(book["titleBold"].toBool());
    // Only the relation is checked: the title must be larger than the body text in A3, whatever
    // the exact sizes.
    EXPECT_GT(book["titleSize"].toDouble(), book["bodySize"].toDouble());
    // The title is merged across the six columns, A to F, so it spans the table's width.
    EXPECT_EQ(strings(book["merged"].toArray()), QStringList{QStringLiteral("A1:F1")});
    EXPECT_EQ(strings(book["header"].toArray()),
              (QStringList{QStringLiteral("职工编号"), QStringLiteral("姓名"), QStringLiteral("车间名称"),
                           QStringLiteral("计件工资"), QStringLiteral("数量"), QStringLiteral("备注")}));
    EXPECT_TRUE(book["headerBold"].toBool());
    // Freezing at A3 keeps sheet rows 1 and 2, the title and the header, in view while scrolling.
    EXPECT_EQ(book["freeze"].toString(), QStringLiteral("A3"));

    const QJsonArray rows = book["rows"].toArray();
    const QJsonArray formats = book["formats"].toArray();
    // The script reads from sheet row 3 to the last row, so 30 data rows plus one footer row give
    // 31 entries.
    ASSERT_EQ(rows.size(), 31); // 30 rows and the footer

    // Numeric columns hold numbers (with the decimals the grid showed); codes
    // in text columns and unreadable numbers stay text.
    const QJsonArray first = rows[0].toArray();
    // The employee code must stay a string, because storing "0001" as a number would drop its
    // leading zeros.
    EXPECT_TRUE(first[0].isString());
    EXPECT_EQ(first[0].toString(), QStringLiteral("0001"));
    EXPECT_EQ(first[1].toString(), QStringLiteral("张三"));
    EXPECT_TRUE(first[3].isDouble());
    EXPECT_DOUBLE_EQ(first[3].toDouble(), 100.0);
    // The format's two decimals match the "100.00" the grid displayed, so the number shows as the
    // grid showed it.
    EXPECT_EQ(formats[0].toArray()[3].toString(), QStringLiteral("0.00"));
    EXPECT_TRUE(first[4].isDouble());
    EXPECT_DOUBLE_EQ(first[4].toDouble(), 10.0);
    // The sixth data row's wage, shown as "12,345.67", is stored as the number with a grouped
    // two-decimal format.
    EXPECT_DOUBLE_EQ(rows[5].toArray()[3].toDouble(), 12345.67);
    EXPECT_EQ(formats[5].toArray()[3].toString(), QStringLiteral("#,##0.00"));
    // Text in a numeric column that does not read as a number is stored as the text itself.
    EXPECT_EQ(rows[7].toArray()[3].toString(), QStringLiteral("暂无"));
    EXPECT_EQ(rows[29].toArray()[0].toString(), QStringLiteral("0030"));

    const QJsonArray footer = rows[30].toArray();
    EXPECT_EQ(footer[0].toString(), QStringLiteral("合计"));
    EXPECT_EQ(footer[1].toString(), QStringLiteral("30人"));
    EXPECT_TRUE(footer[3].isDouble());
    // The footer's number is compared with the grid's own footer text converted to double, so it
    // holds the parsed value and not the displayed string.
    EXPECT_DOUBLE_EQ(footer[3].toDouble(), grid.footer[3].toDouble());
    EXPECT_DOUBLE_EQ(footer[4].toDouble(), grid.footer[4].toDouble());
    EXPECT_TRUE(book["footerBold"].toBool());
}

TEST_F(GridExportTest, WorkbookColumnsFitTheirWidestTextAndRowsCarryColours) {
    const QString path = folder.file(QStringLiteral("wages.xlsx"));
    ASSERT_TRUE(writeGridXlsx(grid, QStringLiteral("计件工资表"), path, nullptr));
    const QJsonObject book = readWorkbook(path);

    // The larger of the grid width and the widest text (Chinese counting two),
    // plus two; the file stores a width a little over the one set.
    const QJsonArray widths = book["widths"].toArray();
    ASSERT_EQ(widths.size(), 6);
    const double expected[] = {
        8 + 2,  // 职工编号: its title is 8 wide, the codes 4
        8 + 2,  // 姓名: "欧阳建国" is 8 wide
        10 + 2, // 车间名称: the grid's 10 beats "一车间"
        10 + 2, // 计件工资: the grid's 10 beats "12,345.67"
        6 + 2,  // 数量
        41 + 2, // 备注: the long address
    };
    // For example, the remark column's widest text is 41 wide, plus 2 gives 43, and the stored
    // width is expected near 43.71, within 0.05.
    for (int c = 0; c < 6; ++c)
        EXPECT_NEAR(widths[c].toDouble(), expected[c] + 0.71, 0.05) << "column " << c;

    const QJsonArray fills = book["fills"].toArray();
    EXPECT_EQ(book["headerFill"].toString(), QStringLiteral("FFD9D9D9"));
    EXPECT_TRUE(fills[0].isNull());                             // first row plain
    EXPECT_EQ(fills[1].toString(), QStringLiteral("FFF2F2F2")); // second row banded
    EXPECT_TRUE(fills[2].isNull());
    // Banding alone would leave fills[4] plain, since the even indexes 0 and 2 are plain. The pink
    // fill therefore comes from that row's own colour, which overrides banding.
    EXPECT_EQ(fills[4].toString(), QStringLiteral("FFFFC8C8"));  // the row's own colour
    // Index 30 is the footer, the 31st row read from sheet row 3.
    EXPECT_EQ(fills[30].toString(), QStringLiteral("FFEDEDED")); // footer
}

TEST_F(GridExportTest, WorkbookWithoutAlternatingColoursOrTitleStartsWithTheHeader) {
    grid.alternatingColours = false;
    grid.footer.clear();
    const QString path = folder.file(QStringLiteral("plain.xlsx"));
    // An empty title gives the default sheet name and no title row, so the header moves up to
    // sheet row 1.
    ASSERT_TRUE(writeGridXlsx(grid, QString(), path, nullptr));
    const QJsonObject book = readWorkbook(path);

    EXPECT_EQ(strings(book["sheets"].toArray()), QStringList{QStringLiteral("Sheet1")});
    // The script's "title" reads A1, which here holds the first header cell, not a title.
    EXPECT_EQ(book["title"].toString(), QStringLiteral("职工编号"));
    EXPECT_EQ(book["freeze"].toString(), QStringLiteral("A2"));
    // Sheet rows from 3 on hold data rows from the second on.
    EXPECT_TRUE(book["fills"].toArray()[0].isNull()); // the second data row, unbanded
    const QJsonArray rows = book["rows"].toArray();
    // With the footer cleared, the last row read is the last data row.
    EXPECT_EQ(rows.last().toArray()[0].toString(), QStringLiteral("0030"));
}

TEST_F(GridExportTest, NumericTextsBecomeNumbersOnlyWhenNothingIsLost) {
    const struct {
        QString text;
        QJsonValue value; // a number, or the text kept as text; null for an empty cell
        QString format;
    } cases[] = {
        {QStringLiteral("1,234"), 1234.0, QStringLiteral("#,##0")},
        {QStringLiteral("-0.5"), -0.5, QStringLiteral("0.0")},
        {QStringLiteral("+7"), 7.0, QStringLiteral("0")},
        {QStringLiteral(" 3.125 "), 3.125, QStringLiteral("0.000")},
        {QStringLiteral("0012"), QStringLiteral("0012"), QStringLiteral("General")},
        {QStringLiteral("1234567890123456"), QStringLiteral("1234567890123456"), QStringLiteral("General")},
        {QStringLiteral("1,23"), QStringLiteral("1,23"), QStringLiteral("General")},
        {QStringLiteral("12%"), QStringLiteral("12%"), QStringLiteral("General")},
        // Fractions computed by the engine stay numbers (at the spreadsheet's
        // own precision of 16 digits).
        {QStringLiteral("0.30000000000000004"), 0.3, QStringLiteral("General")},
        {QStringLiteral("1e-05"), 1e-05, QStringLiteral("General")},
        {QString(), QJsonValue(), QStringLiteral("General")},
    };
    // One column, with its third member set as the numeric 数量 column below has it, and one data
    // row per case, all in order.
    GridSnapshot numbers;
    numbers.columns = {{QStringLiteral("金额"), 10, true}};
    for (const auto& c : cases)
        numbers.rows.append({c.text});
    const QString path = folder.file(QStringLiteral("numbers.xlsx"));
    ASSERT_TRUE(writeGridXlsx(numbers, QStringLiteral("数字"), path, nullptr));
    const QJsonObject book = readWorkbook(path);
    const QJsonArray rows = book["rows"].toArray();
    const QJsonArray formats = book["formats"].toArray();
    // Even the empty-cell case must produce a row, so that row i lines up with cases[i].
    ASSERT_EQ(rows.size(), std::size(cases));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(cases[i].text.toStdString());
        // The comparison is between QJsonValues, so type matters. "0012" read back as a number
        // would fail even though the digits are the same. For example, "1,234" becomes 1234 with
        // "#,##0", " 3.125 " is trimmed to 3.125 with "0.000", and "1,23", with its misplaced
        // grouping, stays text.
        EXPECT_EQ(rows[i].toArray()[0], cases[i].value);
        EXPECT_EQ(formats[i].toArray()[0].toString(), cases[i].format);
    }
}

TEST(GridExportNames, SheetNames) {
    const struct {
        QString title;
        QString sheet;
    } cases[] = {
        {QStringLiteral("员工列表"), QStringLiteral("员工列表")},
        {QStringLiteral("a[b]c:d*e?f/g\\h"), QStringLiteral("abcdefgh")},
        {QString(), QStringLiteral("Sheet1")},
        {QStringLiteral("[]:*?/\\"), QStringLiteral("Sheet1")},
        {QStringLiteral("'引号'"), QStringLiteral("引号")},
        {QStringLiteral("工资发放预算(本模块只能用于预算计件、计时、扣款加班的发放金额,不能用于实际发放)"),
         QStringLiteral("工资发放预算(本模块只能用于预算计件、计时、扣款加班的发放金额")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(xlsxSheetName(c.title), c.sheet) << c.title.toStdString();
    // The long title is cut after its 31st character. The expected text above is exactly that
    // prefix.
    EXPECT_EQ(xlsxSheetName(cases[5].title).size(), 31);
}

// ASCII letters, digits, spaces and dots count one each, while ideographs and full-width forms
// count two. A character outside the basic plane counts two once, even though its QString holds
// two UTF-16 units.
TEST(GridExportNames, DisplayWidthCountsChineseTwice) {
    const struct {
        QString text;
        int width;
    } cases[] = {
        {QString(), 0},
        {QStringLiteral("abc 1.5"), 7},
        {QStringLiteral("职工"), 4},
        {QStringLiteral("A职1"), 4},
        {QStringLiteral("１２，"), 6}, // full-width forms
        {QStringLiteral("𠀀"), 2},     // outside the basic plane
    };
    for (const auto& c : cases)
        EXPECT_EQ(displayWidth(c.text), c.width) << c.text.toStdString();
}

// Checks the HTML's charset, heading and header cells. It also checks the "num" class on numeric
// cells, the "band" class on the second row, an inline background for a row's own colour and
// escaping of &, < and >. The footer must sit in <tfoot> after the last data row.
TEST_F(GridExportTest, HtmlHoldsTitleTableAndFooter) {
    const QString path = folder.file(QStringLiteral("wages.html"));
    ASSERT_TRUE(writeGridHtml(grid, QStringLiteral("计件工资表"), path, nullptr));
    const QString html = QString::fromUtf8(fileBytes(path));

    EXPECT_TRUE(html.contains(QStringLiteral("<meta charset=\"utf-8\">")));
    EXPECT_TRUE(html.contains(QStringLiteral("<h1>计件工资表</h1>")));
    EXPECT_TRUE(
        html.contains(QStringLiteral("<th>职工编号</th><th>姓名</th><th>车间名称</th><th>计件工资</th>"
                                     "<th>数量</th><th>备注</th>")));
    EXPECT_TRUE(html.contains(
        QStringLiteral("<tr><td>0001</td><td>张三</td><td>一车间</td>"
                       "<td class=\"num\">100.00</td><td class=\"num\">10</td><td></td></tr>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<tr class=\"band\"><td>0002</td>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<tr style=\"background: #ffc8c8\"><td>0005</td>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<td>A&amp;B&lt;C&gt;</td>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<td>0030</td>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<tfoot>\n<tr><td>合计</td><td>30人</td>")));
    // The last data row's cell must come before the footer section, so the footer is not placed
    // above the body.
    EXPECT_LT(html.indexOf(QStringLiteral("<td>0030</td>")), html.indexOf(QStringLiteral("<tfoot>")));
}

TEST_F(GridExportTest, TextIsTabDelimitedUtf8WithCleanedValues) {
    const QString path = folder.file(QStringLiteral("wages.txt"));
    ASSERT_TRUE(writeGridText(grid, path, nullptr));
    const QByteArray bytes = fileBytes(path);
    // The text file starts with a UTF-8 byte order mark, which is stripped before decoding.
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
    // Because every line, the last included, ends with CRLF, the split leaves one empty string at
    // the end.
    ASSERT_EQ(lines.takeLast(), QString()); // the last line ends too
    // 32 lines: the header, 30 data rows and the footer.
    ASSERT_EQ(lines.size(), 32);

    EXPECT_EQ(lines[0], QStringLiteral("职工编号\t姓名\t车间名称\t计件工资\t数量\t备注"));
    EXPECT_EQ(lines[1], QStringLiteral("0001\t张三\t一车间\t100.00\t10\t"));
    // The remark field of the fourth data row carries no tab or line break, so the line keeps its
    // six fields.
    EXPECT_EQ(lines[4].section(u'\t', 5), QStringLiteral("含 制表符 和换行"));
    // This field comes out enclosed in quotes, with each quote inside doubled.
    EXPECT_EQ(lines[7].section(u'\t', 5), QStringLiteral("\"\"\"引号\"\"开头\""));
    // A long remark is written whole, not cut to a column width.
    EXPECT_EQ(lines[11].section(u'\t', 5), kLongRemark);
    EXPECT_EQ(lines[30].section(u'\t', 0, 0), QStringLiteral("0030"));
    // The footer leaves the third column empty and writes the grid's footer texts for the wage and
    // quantity unchanged.
    EXPECT_EQ(lines[31], QStringLiteral("合计\t30人\t\t%1\t%2\t").arg(grid.footer[3], grid.footer[4]));
    // Exactly five tabs per line confirms that no cell content added or removed a field separator.
    for (const QString& line : lines)
        EXPECT_EQ(line.count(u'\t'), 5) << line.toStdString();
}

// The three window-level exports, each with the file it writes and how its
// content begins.
struct WindowExport {
    // Label shown by SCOPED_TRACE when a case fails.
    const char* name;
    // Name of the file the export is expected to write in the current folder.
    QString fileName;
    // Bytes the written file must start with.
    QByteArray start;
    // Runs the export against the given grid, shell and messages and returns its success flag.
    std::function<bool(const GridSnapshot&, Shell&, Messages&)> run;
};

// The second Excel case passes the unsafe "工资/表?" as its file base name. The expected "工资_表_.xlsx"
// shows each of the two unsafe characters replaced by an underscore. The HTML and text exports
// write fixed file names.
QList<WindowExport> windowExports() {
    return {
        {"excel", QStringLiteral("计件工资表.xlsx"), QByteArray("PK"),
         [](const GridSnapshot& g, Shell& s, Messages& m) {
             return ExportGridExcel(g, QStringLiteral("计件工资表"), QStringLiteral("计件工资表"), s, m);
         }},
        {"excel, unsafe base name", QStringLiteral("工资_表_.xlsx"), QByteArray("PK"),
         [](const GridSnapshot& g, Shell& s, Messages& m) {
             return ExportGridExcel(g, QStringLiteral("工资表"), QStringLiteral("工资/表?"), s, m);
         }},
        {"html", QStringLiteral("wwexporttest.html"), QByteArray("<!DOCTYPE html>"),
         [](const GridSnapshot& g, Shell& s, Messages& m) { return ExportGridHtml(g, s, m); }},
        {"text", QStringLiteral("wwexporttest.txt"), QByteArray("\xEF\xBB\xBF职工编号"),
         [](const GridSnapshot& g, Shell& s, Messages& m) { return ExportGridText(g, s, m); }},
    };
}

// The window exports write into the process's current folder, so each test points it at the
// temporary folder. TearDown restores the previous folder so later tests are not affected.
class WindowExportTest : public GridExportTest {
protected:
    void SetUp() override {
        m_previous = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(folder.path()));
    }
    void TearDown() override { QDir::setCurrent(m_previous); }

    FakeShell shell;
    FakeMessages messages;

private:
    QString m_previous;
};

TEST_F(WindowExportTest, WritesIntoTheCurrentFolderReplacingAnEarlierFileAndOpensIt) {
    for (const WindowExport& e : windowExports()) {
        SCOPED_TRACE(e.name);
        const QString path = folder.file(e.fileName);
        // A stale file at the target path shows that the export overwrites it rather than failing
        // or picking another name.
        writeFileBytes(path, "an earlier export");
        FakeShell opener;
        FakeMessages said;

        EXPECT_TRUE(e.run(grid, opener, said));
        EXPECT_TRUE(fileBytes(path).startsWith(e.start));
        // The file is opened by its absolute path, even though it was written relative to the
        // current folder.
        EXPECT_EQ(opener.openedFiles(), QStringList{QDir(folder.path()).absoluteFilePath(e.fileName)});
        // On success nothing is shown. Any shown text is printed to explain the failure.
        EXPECT_TRUE(said.shown().isEmpty()) << said.texts().join(u'\n').toStdString();
    }
    // Nothing but the exports themselves is left in the folder.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 4);
}

TEST_F(WindowExportTest, FailureToWriteIsShownAndNothingIsOpened) {
    for (const WindowExport& e : windowExports()) {
        SCOPED_TRACE(e.name);
        // A folder of the same name stands where the file should go.
        ASSERT_TRUE(QDir(folder.path()).mkdir(e.fileName));
        FakeShell opener;
        FakeMessages said;

        EXPECT_FALSE(e.run(grid, opener, said));
        EXPECT_TRUE(opener.openedFiles().isEmpty());
        ASSERT_EQ(said.shown().size(), 1);
        // The single error message starts with the fixed prefix and names the file, and the opener
        // is never called.
        EXPECT_TRUE(said.shown()[0].text.startsWith(QStringLiteral("无法写入文件 ")));
        EXPECT_TRUE(said.shown()[0].text.contains(e.fileName));
        EXPECT_EQ(said.shown()[0].icon, MessageIcon::Error);
    }
}

TEST_F(WindowExportTest, FileThatCannotBeOpenedIsKeptAndNamedInAWarning) {
    // The fake shell reports that opening failed. The export still returns true, keeps the file
    // and shows one warning naming it.
    shell.setResult(false);
    EXPECT_TRUE(ExportGridText(grid, shell, messages));
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("wwexporttest.txt"))));
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].icon, MessageIcon::Warning);
    EXPECT_TRUE(messages.shown()[0].text.contains(QStringLiteral("wwexporttest.txt")));
}

} // namespace

// The progress callback is called after every 1000 rows and at the end, with the total of 2500
// each time. Returning false from the call at 2000 (2000 < 2000 is false) stops the write. A
// stopped export returns false, leaves no file and clears the error text. A complete run reports
// 1000, 2000 and 2500.
TEST_F(GridExportTest, AStoppedExportWritesNothingAndSaysNothingWrong) {
    GridSnapshot big;
    big.columns = {{QStringLiteral("编号"), 8, false}, {QStringLiteral("数量"), 8, true}};
    for (int r = 0; r < 2500; ++r)
        big.rows << QStringList{QStringLiteral("E%1").arg(r), QString::number(r)};
    const QString path = folder.file(QStringLiteral("stopped.xlsx"));
    QList<qsizetype> heard;
    // Starting with non-empty text shows that the writer actively clears the error on a stop,
    // rather than leaving it as it was.
    QString error = QStringLiteral("unchanged");
    EXPECT_FALSE(
        writeGridXlsx(big, QStringLiteral("停止"), path, &error, [&](qsizetype done, qsizetype total) {
            heard << done;
            EXPECT_EQ(total, 2500);
            return done < 2000;
        }));
    EXPECT_EQ(heard, (QList<qsizetype>{1000, 2000}));
    EXPECT_TRUE(error.isEmpty()) << "a stop is no failure";
    EXPECT_FALSE(QFile::exists(path));

    heard.clear();
    EXPECT_TRUE(writeGridXlsx(big, QStringLiteral("完成"), path, &error, [&](qsizetype done, qsizetype) {
        heard << done;
        return true;
    }));
    EXPECT_EQ(heard, (QList<qsizetype>{1000, 2000, 2500}));
    EXPECT_TRUE(QFile::exists(path));
}
