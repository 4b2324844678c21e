/*
 * Checks the spreadsheet reader from outside. Workbooks written by several writers must read back
 * as the text each cell shows. Damaged, oversized, encrypted or foreign files must be refused with
 * a WorkbookError of the right kind and a non-empty reason. Every fuzzer file must end in either a
 * sheet or a refusal. expectSheet compares a Worksheet against a list of 1-based cells and
 * requires every other cell up to the listed extent to be empty. Further tests pin down text
 * sharing and the size limit in Worksheet, the message OpenExcelWorkbook shows on failure, and the
 * number, format and date rules of ExcelValueText.
 */
#include "ExcelValueText.h"
#include "ExcelWorkbook.h"
#include "FakeMessages.h"
#include "OpenWorkbook.h"
#include "TempFolder.h"
#include "TestFiles.h"
#include "Worksheet.h"

#include <QDir>
#include <QDirIterator>

#include <gtest/gtest.h>
#include <xlsxwriter.h>

namespace {

using Kind = WorkbookError::Kind;

// Joins the compile-time folder of test workbooks with a file name. The macro is a string literal,
// so the slash is glued onto it at compile time.
QString workbook(const QString& name) {
    return QStringLiteral(JJGZ_WORKBOOKS_DIR "/") + name;
}

// The workbook of the table below as libxlsxwriter writes it: shared
// strings, number formats for dates and times, formulas with cached results.
QString writeWithLibxlsxwriter(const TempFolder& folder) {
    // libxlsxwriter counts rows and columns from 0, while Worksheet::cell counts from 1. So the
    // string written at (1, 0) below is expected at row 2, column 1 as "001".
    const QString path = folder.file(QStringLiteral("libxlsxwriter.xlsx"));
    lxw_workbook* wb = workbook_new(path.toUtf8().constData());
    lxw_worksheet* ws = workbook_add_worksheet(wb, "数据");
    lxw_format* date = workbook_add_format(wb);
    format_set_num_format(date, "yyyy-mm-dd");
    lxw_format* dateTime = workbook_add_format(wb);
    format_set_num_format(dateTime, "yyyy-mm-dd hh:mm");
    lxw_format* time = workbook_add_format(wb);
    format_set_num_format(time, "hh:mm:ss");
    lxw_format* twoDecimals = workbook_add_format(wb);
    format_set_num_format(twoDecimals, "0.00");
    // Row 0 holds the five titles; they become row 1, columns 1 to 5 of commonCells.
    const char* titles[] = {"代码", "名称", "单价", "日期", "备注"};
    for (lxw_col_t c = 0; c < 5; ++c)
        worksheet_write_string(ws, 0, c, titles[c], nullptr);
    worksheet_write_string(ws, 1, 0, "001", nullptr);
    worksheet_write_string(ws, 1, 1, "螺丝", nullptr);
    worksheet_write_number(ws, 1, 2, 0.1, nullptr);
    lxw_datetime d1 = {2023, 3, 5, 0, 0, 0};
    worksheet_write_datetime(ws, 1, 3, &d1, date);
    // 1e15 is written as a number, not as text, and must still read back with all its digits,
    // "1000000000000000", rather than in exponent form.
    worksheet_write_number(ws, 2, 0, 1e15, nullptr);
    worksheet_write_string(ws, 2, 1, "螺丝", nullptr);
    worksheet_write_number(ws, 2, 2, 2.0, nullptr);
    lxw_datetime d2 = {2023, 3, 5, 14, 30, 0};
    worksheet_write_datetime(ws, 2, 3, &d2, dateTime);
    worksheet_write_string(ws, 2, 4, "it's", nullptr);
    worksheet_write_string(ws, 3, 1, "中间空", nullptr);
    // The two-decimal format must not shorten the text: the full value "1234.5678" is expected,
    // not 1234.57.
    worksheet_write_number(ws, 3, 2, 1234.5678, twoDecimals);
    // Year, month and day left at 0 make a time of day alone; the expected text for this cell is
    // "08:15:00".
    lxw_datetime t = {0, 0, 0, 8, 15, 0};
    worksheet_write_datetime(ws, 3, 3, &t, time);
    worksheet_write_boolean(ws, 3, 4, 1, nullptr);
    worksheet_write_number(ws, 4, 2, -0.25, nullptr);
    // Formula cells carry a cached result. The reader is expected to show that result, "2.1" at
    // row 6 column 3 and "螺丝钉" at row 6 column 2, never the formula.
    worksheet_write_formula_num(ws, 5, 2, "=C2+C3", nullptr, 2.1);
    worksheet_write_formula_str(ws, 5, 1, "=B2&\"钉\"", nullptr, "螺丝钉");
    lxw_worksheet* second = workbook_add_worksheet(wb, "第二页");
    worksheet_write_string(second, 0, 0, "second", nullptr);
    worksheet_write_number(second, 1, 1, 3.5, nullptr);
    // A failed close is recorded without stopping the test, and the path is returned either way.
    EXPECT_EQ(workbook_close(wb), LXW_NO_ERROR);
    return path;
}

// One expected cell, with a 1-based row and column as Worksheet::cell takes them.
struct Cell {
    int row;
    int column;
    QString text;
};

// What each writer's workbook shows; every cell not listed must be empty up
// to the sheet's last row and column.
struct Expected {
    const char* writer;
    int sheet;
    QString name;
    QList<Cell> cells;
};

// The cells that every full workbook shares. The legacy .xls case expects exactly these, and the
// others add cells of their own. The largest row here is 4 and the largest column is 5.
QList<Cell> commonCells() {
    return {
        {1, 1, "代码"},    {1, 2, "名称"}, {1, 3, "单价"}, {1, 4, "日期"},       {1, 5, "备注"},
        {2, 1, "001"},     {2, 2, "螺丝"}, {2, 3, "0.1"},  {2, 4, "2023-03-05"}, {3, 1, "1000000000000000"},
        {3, 2, "螺丝"},    {3, 3, "2"},    {3, 5, "it's"}, {4, 2, "中间空"},     {4, 3, "1234.5678"},
        {4, 4, "08:15:00"}};
}

// rows and columns are the largest listed row and column, so each list must reach the sheet's last
// used row and column exactly. For commonCells alone that gives 4 by 5 = 20 cells. The 4 cells not
// listed, (2,5), (3,4), (4,1) and (4,5), must read as an empty QString.
void expectSheet(const Worksheet& sheet, const Expected& expected) {
    SCOPED_TRACE(expected.writer);
    EXPECT_EQ(sheet.name(), expected.name);
    int rows = 0;
    int columns = 0;
    for (const Cell& cell : expected.cells) {
        EXPECT_EQ(sheet.cell(cell.row, cell.column), cell.text)
            << "row " << cell.row << " column " << cell.column;
        rows = std::max(rows, cell.row);
        columns = std::max(columns, cell.column);
    }
    EXPECT_EQ(sheet.rowCount(), rows);
    EXPECT_EQ(sheet.columnCount(), columns);
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= columns; ++c) {
            const bool listed =
                std::any_of(expected.cells.begin(), expected.cells.end(),
                            [&](const Cell& cell) { return cell.row == r && cell.column == c; });
            if (!listed) {
                EXPECT_EQ(sheet.cell(r, c), QString()) << "row " << r << " column " << c;
            }
        }
}

// Each case names a file and the sheets to read from it. Sheet numbers start at 1.
TEST(WorkbookReader, ShowsCellsAsTheWriterLeftThem) {
    TempFolder folder;
    const QString byLibxlsxwriter = writeWithLibxlsxwriter(folder);
    // The second sheet of the libxlsxwriter, openpyxl and xlwt workbooks holds the same two cells.
    const QList<Cell> second = {{1, 1, "second"}, {2, 2, "3.5"}};
    const struct {
        QString path;
        QList<Expected> sheets;
    } cases[] = {
        {byLibxlsxwriter,
         {{"libxlsxwriter", 1, "数据",
           commonCells() + QList<Cell>{{3, 4, "2023-03-05 14:30:00"},
                                       {4, 5, "TRUE"},
                                       {5, 3, "-0.25"},
                                       {6, 2, "螺丝钉"},
                                       {6, 3, "2.1"}}},
          {"libxlsxwriter", 2, "第二页", second}}},
        {workbook(QStringLiteral("openpyxl.xlsx")),
         {{"openpyxl", 1, "数据",
           commonCells() +
               QList<Cell>{
                   {3, 4, "2023-03-05 14:30:00"}, {4, 5, "TRUE"}, {5, 3, "-0.25"}, {5, 4, "2024-02-29"}}},
          {"openpyxl", 2, "第二页", second}}},
        {workbook(QStringLiteral("legacy.xls")),
         {{"xlwt", 1, "数据", commonCells()}, {"xlwt", 2, "第二页", second}}},
        {workbook(QStringLiteral("handmade.xlsx")),
         {{"inline strings, ISO dates, rows without numbers",
           1,
           "Sheet1",
           {{1, 1, "行内"},
            {1, 2, "富文本"},
            {2, 1, "2023-03-05"},
            {2, 2, "行内x"},
            {2, 3, "#DIV/0!"},
            {5, 3, "第五行"},
            {5, 4, "0.001"}}}}},
    };
    // Each sheet gets its own readWorksheet call. A WorkbookError thrown here is caught by gtest
    // and fails the whole test, not just one expectation.
    for (const auto& c : cases)
        for (const Expected& expected : c.sheets)
            expectSheet(ExcelWorkbook::readWorksheet(c.path, expected.sheet), expected);
}

TEST(WorkbookReader, RefusesWhatIsNoSoundWorkbook) {
    TempFolder folder;
    const QString encrypted = folder.file(QStringLiteral("encrypted.xlsx"));
    // A compound file holding an encrypted package, as an office program
    // saves a workbook with a password to open.
    QByteArray compound = QByteArray::fromHex("d0cf11e0a1b11ae1") + QByteArray(504, '\0');
    // The name is UTF-16 with a zero byte after each letter, so its length of 32 has to be given.
    // Without it, the QByteArray would stop at the first zero and hold only "E". The 480 zeros pad
    // this part to 512 bytes, just as the 8 leading bytes and 504 zeros pad the first part.
    compound += QByteArray("E\0n\0c\0r\0y\0p\0t\0e\0d\0P\0a\0c\0k\0a\0g\0e\0", 32) + QByteArray(480, '\0');
    writeFileBytes(encrypted, compound);
    // A file of zero bytes is expected to count as no workbook at all, not as a damaged one.
    const QString empty = folder.file(QStringLiteral("empty.xlsx"));
    writeFileBytes(empty, QByteArray());

    const struct {
        QString path;
        int sheet;
        Kind kind;
    } cases[] = {
        {workbook(QStringLiteral("csv-renamed.xls")), 1, Kind::NotAWorkbook},
        {workbook(QStringLiteral("html-renamed.xls")), 1, Kind::NotAWorkbook},
        {workbook(QStringLiteral("document.xlsx")), 1, Kind::NotAWorkbook},
        {empty, 1, Kind::NotAWorkbook},
        {workbook(QStringLiteral("damaged.xlsx")), 1, Kind::Damaged},
        // freexl itself overruns a buffer on this file; its reader process dies.
        {QStringLiteral(JJGZ_FUZZ_DIR "/regressions/freexl-iconv-stack-underflow.xls"), 1, Kind::Damaged},
        {workbook(QStringLiteral("missing-shared-string.xlsx")), 1, Kind::Damaged},
        {workbook(QStringLiteral("doctype.xlsx")), 1, Kind::Damaged},
        {workbook(QStringLiteral("invalid-utf8.xlsx")), 1, Kind::Damaged},
        {workbook(QStringLiteral("lone-surrogate.xlsx")), 1, Kind::Damaged},
        {workbook(QStringLiteral("huge-cell.xlsx")), 1, Kind::TooLarge},
        {workbook(QStringLiteral("zip-bomb.xlsx")), 1, Kind::TooLarge},
        {workbook(QStringLiteral("absurd-dimensions.xlsx")), 1, Kind::TooLarge},
        {workbook(QStringLiteral("absurd-row.xlsx")), 1, Kind::TooLarge},
        {workbook(QStringLiteral("encrypted-entry.xlsx")), 1, Kind::PasswordProtected},
        {encrypted, 1, Kind::PasswordProtected},
        {workbook(QStringLiteral("openpyxl.xlsx")), 3, Kind::NoSuchWorksheet},
        {workbook(QStringLiteral("openpyxl.xlsx")), 0, Kind::NoSuchWorksheet},
        {workbook(QStringLiteral("legacy.xls")), 3, Kind::NoSuchWorksheet},
        {folder.file(QStringLiteral("absent.xlsx")), 1, Kind::Unreadable},
    };
    // Every case must throw; reaching ADD_FAILURE means the file was read. Sheet 0 and a sheet
    // past the last one are both NoSuchWorksheet because numbering starts at 1. The kind is
    // compared as an int so gtest can print it, and the reason is streamed to show why the wrong
    // kind was picked.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        try {
            ExcelWorkbook::readWorksheet(c.path, c.sheet);
            ADD_FAILURE() << "read";
        } catch (const WorkbookError& error) {
            EXPECT_EQ(int(error.kind()), int(c.kind)) << error.reason().toStdString();
            EXPECT_FALSE(error.reason().isEmpty());
        }
    }
}

// Identical cell texts must end up in one shared buffer. Each of the 20000 rows is given its own
// fresh copy, yet the first and last cells return the same constData pointer.
TEST(WorkbookReader, CellsOfOneTextShareItAndTheSheetsTextIsBounded) {
    Worksheet sheet;
    // 20000 unshared copies of this text would hold 164,560,000 characters.
    const QString long1 = QString(8228, QLatin1Char('x'));
    // Each cell gets a copy of its own, as a reader makes them.
    for (int row = 1; row <= 20000; ++row)
        sheet.setCell(row, 1, QString(long1.constData(), long1.size()));
    const QString a = sheet.cell(1, 1);
    const QString b = sheet.cell(20000, 1);
    EXPECT_EQ(a.constData(), b.constData()) << "one text, shared by the cells";

    // Here every text differs because the row number leads it, so sharing cannot help and the
    // running total must reach kMaxText. Each text is the row's digits plus kMaxCellText − 10
    // letters, which stays inside the per-cell limit while the row number has at most ten digits.
    Worksheet many;
    try {
        // The loop has no condition; it ends only through the TooLarge throw.
        for (int row = 1;; ++row)
            many.setCell(row, 1,
                         QString::number(row) + QString(Worksheet::kMaxCellText - 10, QLatin1Char('y')));
    } catch (const WorkbookError& error) {
        EXPECT_EQ(int(error.kind()), int(Kind::TooLarge));
        // The sheet may go past kMaxText by at most one cell's worth of text before it refuses.
        EXPECT_LE(many.rowCount() * qint64(Worksheet::kMaxCellText),
                  Worksheet::kMaxText + Worksheet::kMaxCellText);
    }
}

// A failed open returns something that tests false and shows exactly one error message, which
// names the missing sheet's number. A successful open shows nothing.
TEST(WorkbookReader, OpenExcelWorkbookShowsWhyItFailed) {
    FakeMessages messages;
    EXPECT_FALSE(OpenExcelWorkbook(workbook(QStringLiteral("handmade.xlsx")), 2, messages));
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text, QStringLiteral("打开Excel失败：工作簿中没有第2个工作表"));
    EXPECT_EQ(messages.shown()[0].icon, MessageIcon::Error);
    // Cleared so the second call is judged only by the messages it shows itself.
    messages.clear();
    const auto sheet = OpenExcelWorkbook(workbook(QStringLiteral("handmade.xlsx")), 1, messages);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->cell(1, 1), QStringLiteral("行内"));
    EXPECT_TRUE(messages.shown().isEmpty());
}

// general must print a double as a plain decimal. For example, 0.1 + 0.2 is 0.30000000000000004 as
// a double but prints as "0.3". 1e-7 and 1e20 never take exponent form, and negative zero prints
// as "0".
TEST(WorkbookReader, GeneralNumbersAndDateFormats) {
    const struct {
        double value;
        const char* text;
    } numbers[] = {
        {0.1, "0.1"},
        {0.1 + 0.2, "0.3"},
        {2.0, "2"},
        {1e15, "1000000000000000"},
        {-0.25, "-0.25"},
        {1e-7, "0.0000001"},
        {-0.0, "0"},
        {123456.7891, "123456.7891"},
        {1e20, "100000000000000000000"},
    };
    for (const auto& n : numbers)
        EXPECT_EQ(ExcelValueText::general(n.value), QString::fromLatin1(n.text)) << n.text;

    using ExcelValueText::FormatKind;
    // Ids below 164 come with an empty code here and are decided by id alone; id 164 is decided by
    // its code. Quoted text and bracketed colours do not count, so "0.00\"d\"" is a number, while
    // "[h]:mm" is a time.
    const struct {
        int id;
        const char* code;
        FormatKind kind;
    } formats[] = {
        {0, "", FormatKind::Number},
        {2, "", FormatKind::Number},
        {14, "", FormatKind::Date},
        {22, "", FormatKind::DateTime},
        {20, "", FormatKind::Time},
        {31, "", FormatKind::Date},
        {164, "yyyy\"年\"m\"月\"d\"日\"", FormatKind::Date},
        {164, "0.00\"d\"", FormatKind::Number},
        {164, "[Red]#,##0.00;[Blue]-#,##0.00", FormatKind::Number},
        {164, "[h]:mm", FormatKind::Time},
        {164, "General", FormatKind::Number},
        {164, "m/d/yyyy h:mm", FormatKind::DateTime},
    };
    for (const auto& f : formats)
        EXPECT_EQ(int(ExcelValueText::formatKind(f.id, QString::fromUtf8(f.code))), int(f.kind)) << f.code;

    // Serials count days. In the 1900 system, 44990 is 2023-03-05 and 1 is 1900-01-01, and 0.5 is
    // half a day, which is noon. With the last argument true, day 0 is 1904-01-01.
    EXPECT_EQ(ExcelValueText::serialText(44990, FormatKind::Date, false), QStringLiteral("2023-03-05"));
    EXPECT_EQ(ExcelValueText::serialText(1, FormatKind::Date, false), QStringLiteral("1900-01-01"));
    EXPECT_EQ(ExcelValueText::serialText(0.5, FormatKind::Time, false), QStringLiteral("12:00:00"));
    EXPECT_EQ(ExcelValueText::serialText(0, FormatKind::Date, true), QStringLiteral("1904-01-01"));
    // A negative serial and 3e6 are refused: the result tests false instead of holding a text.
    EXPECT_FALSE(ExcelValueText::serialText(-1, FormatKind::Date, false));
    EXPECT_FALSE(ExcelValueText::serialText(3e6, FormatKind::Date, false));
}

// Every file the fuzzer keeps (its seed corpus and the regression files of
// what it found) goes through the reader without a crash: a sheet or a
// refusal.
TEST(WorkbookReader, ReplaysTheFuzzingFiles) {
    // Counting files makes a missing or empty fuzz folder fail, instead of passing without a
    // single read.
    int files = 0;
    for (const QString& folder : {QStringLiteral("corpus"), QStringLiteral("regressions")}) {
        QDirIterator it(QStringLiteral(JJGZ_FUZZ_DIR "/") + folder, QDir::Files);
        while (it.hasNext()) {
            const QByteArray content = fileBytes(it.next());
            ++files;
            // Both sheet numbers are tried, so files with a second sheet are read past the first
            // one.
            for (int sheet : {1, 2}) {
                try {
                    // This overload reads from the bytes in memory, not from a path. Only
                    // WorkbookError is caught; any other exception or a crash fails the test.
                    ExcelWorkbook::readWorksheet(content, sheet);
                } catch (const WorkbookError& error) {
                    EXPECT_FALSE(error.reason().isEmpty()) << it.filePath().toStdString();
                }
            }
        }
    }
    EXPECT_GT(files, 0);
}

} // namespace
