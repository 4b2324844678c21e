/*
 * Tests the bank transfer module: layouts stored in the account set, the refusals that keep a bad
 * layout out, the files written from a month's wage sheet, and writes that fail without leaving
 * any trace. The fixture fills clean books with one bank, two wage items and eight employees, then
 * reads the March sheet once in its constructor. Each test passes that sheet with a Layout to
 * layouts, save, remove, refusal or writeFile. Written files are checked by readBack, which runs a
 * separate Python reader, and by fen, which turns each amount cell into whole fen for exact sums.
 */
#include "BankTransfer.h"
#include "BooksFixture.h"
#include "DbError.h"
#include "MonthlySheet.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

// Lets gtest print a QString as quoted text in failure messages instead of raw bytes.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
// Prints a Money to four decimal places, so a difference below a fen still shows in a failed
// comparison.
inline void PrintTo(const Money& money, std::ostream* out) {
    *out << money.toString(4).toStdString();
}

namespace {

using namespace BankTransfer;

// The one month that every insert, sheet read and written file in this document uses.
const WageMonth kMarch = *WageMonth::of(2024, 3);

// Reads a written file back with Python: a workbook through openpyxl, a
// text file decoded strictly in `encoding` and split by the csv module.
// Each cell as "type:value" ("str:张三", "float:1234.56", "NoneType:"), an
// amount's number format after a bar ("float:1234.56|0.00").
QList<QStringList> readBack(const QString& path, const QString& encoding = {},
                            const QString& separator = {}) {
    // Workbook cells keep their Python type and are printed as '%.4f' when they are floats. Text
    // files are decoded strictly, so a wrong encoding makes Python exit with an error. Text files
    // must also end every line with CR LF, or the script exits with its own message.
    static const QString script = QStringLiteral(
        "import sys, json, csv, io\n"
        "path = sys.argv[1]\n"
        "rows = []\n"
        "if path.endswith('.xlsx'):\n"
        "    import openpyxl\n"
        "    for row in openpyxl.load_workbook(path).active.iter_rows():\n"
        "        cells = []\n"
        "        for c in row:\n"
        "            t = type(c.value).__name__\n"
        "            v = '' if c.value is None else ('%.4f' % c.value if t == 'float' else str(c.value))\n"
        "            cells.append(t + ':' + v + ('|' + c.number_format if t in ('float', 'int') else ''))\n"
        "        rows.append(cells)\n"
        "else:\n"
        "    text = open(path, 'rb').read().decode(sys.argv[2])\n"
        "    if not text.endswith('\\r\\n') or text.count('\\n') != text.count('\\r\\n'):\n"
        "        sys.exit('lines do not end with CR LF')\n"
        "    for fields in csv.reader(io.StringIO(text, newline=''), delimiter=sys.argv[3]):\n"
        "        rows.append(['str:' + f for f in fields])\n"
        "print(json.dumps(rows, ensure_ascii=False))\n");
    QProcess python;
    // The encoding and separator are always passed as arguments; for a workbook the script never
    // reads them.
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), script, path, encoding, separator});
    // A timeout or a non-zero exit records a failure without stopping the test. The empty list
    // returned then makes the caller's row-count assertion fail.
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        ADD_FAILURE() << "python: " << python.readAllStandardError().toStdString();
        return {};
    }
    QList<QStringList> rows;
    // If stdout is not a JSON array, array() is empty and so is the result.
    for (const QJsonValue& row : QJsonDocument::fromJson(python.readAllStandardOutput()).array()) {
        QStringList cells;
        for (const QJsonValue& cell : row.toArray())
            cells << cell.toString();
        rows << cells;
    }
    return rows;
}

// Fen of an amount cell "float:1234.5600|0.00" or "str:1234.56".
qint64 fen(const QString& cell) {
    // The text after the first colon, cut at the bar. "float:1234.5600|0.00" gives "1234.5600",
    // and "str:0.01" gives "0.01".
    const QString number = cell.section(QLatin1Char(':'), 1).section(QLatin1Char('|'), 0, 0);
    // Dividing units by 100 gives fen when Money counts ten-thousandths, as the sum * 100 ==
    // total.units() checks below rely on. For example, "1234.5600" gives 123456.
    return Money::fromString(number).units() / 100;
}

// A clean account set with a month's sheet of eight employees: three the
// bank pays (a 19-digit card number among them), the others left out for a
// missing card number, a net pay of 0 or below, or a net pay below a fen.
class BankTransferTest : public BooksFixture {
protected:
    // Every case starts from fresh books, so a layout or employee change made by one test never
    // reaches another.
    BankTransferTest() : BooksFixture(Books::clean()) {
        // The bank name holds a comma, so text files must quote that field for csv.reader to split
        // rows correctly.
        exec(QStringLiteral("insert into bank(id, name) values('T1', '测试银行, 城东支行')"));
        // A01 takes each employee's first amount and A02 the rest, so 张三's net pay is 1300 - 65.44
        // = 1234.56.
        exec(QStringLiteral("insert into nygzdmb(dm, mc, ny) values('A01', '基本工资', :ny), "
                            "('A02', '扣款', :ny)"),
             {{QStringLiteral(":ny"), kMarch.text()}});
        // The card numbers are chosen to cover each case. 0002 has a null card and 0007 an empty
        // one, so both count as missing. 0004's spaced card must come out as 6228480000000000018.
        // 0006's 1000.005 is not whole fen. 0003 (10 - 30), 0005 (0) and 0007 (-5) have nothing to
        // pay.
        addEmployee("0001", "张三", "6222021234567890123", {1300, -65.44}, "33010219900101123X");
        addEmployee("0002", "李四", nullptr, {800});
        addEmployee("0003", "王五", "6217000010001234567", {10, -30});
        addEmployee("0004", "赵六", " 6228 4800 0000 0000 018 ", {0.01});
        addEmployee("0005", "钱七", "6222000000000000005", {0});
        addEmployee("0006", "孙八", "6222000000000000006", {1000.005});
        addEmployee("0007", "周九", "", {-5});
        addEmployee("0008", "吴十", "6222000000000000008", {99999.99});
        // The sheet is read only after every employee and amount has been inserted. Later database
        // changes do not alter it.
        sheet = MonthlySheet::read(dm.ADOConnection1, kMarch,
                                   MonthlySheet::columns(dm.ADOConnection1, kMarch, false));
    }

    // A null card or id number is stored as SQL NULL, while "" is stored as an empty string.
    void addEmployee(const char* bh, const char* xm, const char* card, const QList<double>& amounts,
                     const char* idNumber = nullptr) {
        exec(QStringLiteral("insert into zgqk(bh, xm, xykh, sfzh, bank, zt) values(:bh, :xm, :xykh, :sfzh, "
                            "'T1', '在职')"),
             {{QStringLiteral(":bh"), QString::fromUtf8(bh)},
              {QStringLiteral(":xm"), QString::fromUtf8(xm)},
              {QStringLiteral(":xykh"), card ? QVariant(QString::fromUtf8(card)) : QVariant()},
              {QStringLiteral(":sfzh"), idNumber ? QVariant(QString::fromUtf8(idNumber)) : QVariant()}});
        for (qsizetype i = 0; i < amounts.size(); ++i)
            exec(QStringLiteral(
                     "insert into ygzffb(zgbh, xm, gzxmdm, je, ny) values(:bh, :xm, :dm, :je, :ny)"),
                 {{QStringLiteral(":bh"), QString::fromUtf8(bh)},
                  {QStringLiteral(":xm"), QString::fromUtf8(xm)},
                  {QStringLiteral(":dm"), i == 0 ? QStringLiteral("A01") : QStringLiteral("A02")},
                  {QStringLiteral(":je"), amounts.at(i)},
                  {QStringLiteral(":ny"), kMarch.text()}});
    }

    // The sheet's 合计 over the given employees.
    Money sheetTotal(const QStringList& numbers) const {
        // Sums the sheet's own total column for the chosen numbers. For 0001, 0004 and 0008 this
        // is 1234.56 + 0.01 + 99999.99 = 101234.56.
        Money total;
        for (const MonthlySheet::Row& row : sheet.rows)
            if (numbers.contains(row.bh))
                total += row.total;
        return total;
    }

    // Hidden entries are listed too, so a leftover temporary file whose name starts with a dot
    // still shows up.
    QStringList filesIn(const QString& path) const {
        return QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    }

    Layout layout(FileKind kind, const QString& separator = QStringLiteral(","),
                  Encoding encoding = Encoding::Gbk) const {
        Layout l;
        l.name = QStringLiteral("测试格式");
        l.kind = kind;
        l.separator = separator;
        l.encoding = encoding;
        // Amount is the last column and Name the second. The "no amount" case removes the last
        // column and the "long title" case edits column 1, so both depend on this order.
        l.columns = {{Field::CardNumber, QStringLiteral("账号"), {}},
                     {Field::Name, QStringLiteral("户名"), {}},
                     {Field::Amount, QStringLiteral("金额"), {}}};
        return l;
    }

    MonthlySheet::Sheet sheet;
};

TEST_F(BankTransferTest, LayoutsRoundTripThroughTheAccountSet) {
    const QList<Layout> shipped = layouts(dm.ADOConnection1);
    // The clean books ship exactly three layouts. Their order here is the order that layouts()
    // returns.
    ASSERT_EQ(shipped.size(), 3);
    EXPECT_EQ(shipped.at(0).name, QStringLiteral("通用（Excel）"));
    EXPECT_EQ(shipped.at(0).kind, FileKind::Xlsx);
    EXPECT_EQ(shipped.at(1).encoding, Encoding::Gbk);
    EXPECT_EQ(shipped.at(2).separator, QStringLiteral("|"));
    EXPECT_EQ(shipped.at(2).encoding, Encoding::Utf8);
    EXPECT_TRUE(shipped.at(2).totalsLine);
    // Each shipped layout must pass its own validation, which is what lets a user re-save one
    // unchanged.
    for (const Layout& l : shipped)
        EXPECT_FALSE(refusal(dm.ADOConnection1, l).has_value()) << l.name.toStdString();

    // Every field and setting, a tab as separator.
    Layout mine;
    mine.name = QStringLiteral("某银行代发");
    mine.kind = FileKind::Text;
    mine.separator = QStringLiteral("\t");
    mine.encoding = Encoding::Utf8;
    mine.headerLine = false;
    mine.totalsLine = true;
    // The fixed text holds both kinds of quote, so the round trip proves that stored values are
    // not cut or escaped.
    mine.columns = {{Field::FixedText, QStringLiteral("摘要"), QStringLiteral("工资 '3月' \"代发\"")},
                    {Field::CardNumber, QStringLiteral("账号"), {}},
                    {Field::Amount, QStringLiteral("金额"), {}},
                    {Field::Name, QStringLiteral("户名"), {}},
                    {Field::IdNumber, QStringLiteral("证件号码"), {}},
                    {Field::EmployeeNumber, QStringLiteral("工号"), {}},
                    {Field::BankName, QStringLiteral("开户行"), {}}};
    // save with no id inserts the layout and returns the new id, which follows the shipped ones.
    mine.id = save(dm.ADOConnection1, mine);
    ASSERT_GT(mine.id, 3);
    // Full equality means every field and column came back in its saved order.
    EXPECT_EQ(layouts(dm.ADOConnection1).last(), mine);

    // Changed: another kind and name, the columns reordered and one fewer.
    mine.name = QStringLiteral("某银行代发（Excel）");
    mine.kind = FileKind::Xlsx;
    // Reordering plus removeLast, which drops BankName, checks that an update replaces the stored
    // column rows and does not just append to them.
    mine.columns.swapItemsAt(0, 2);
    mine.columns.removeLast();
    // Returning the same id means the save was an update, which the unchanged count of four
    // confirms.
    EXPECT_EQ(save(dm.ADOConnection1, mine), mine.id);
    EXPECT_EQ(layouts(dm.ADOConnection1).last(), mine);
    EXPECT_EQ(layouts(dm.ADOConnection1).size(), 4);

    remove(dm.ADOConnection1, mine.id);
    EXPECT_EQ(layouts(dm.ADOConnection1), shipped);
    // remove must also delete the layout's column rows in dfmbl, not just its dfmb row.
    EXPECT_EQ(value(QStringLiteral("select count(*) from dfmbl where mbid = :id"),
                    {{QStringLiteral(":id"), mine.id}})
                  .toInt(),
              0);
}

TEST_F(BankTransferTest, RefusedLayoutsChangeNothing) {
    struct Case {
        const char* what;
        std::function<void(Layout&)> change;
        const char* refusal;
    };
    const Case cases[] = {
        {"no name", [](Layout& l) { l.name = QStringLiteral("  "); }, "请输入格式名称。"},
        {"another layout's name", [](Layout& l) { l.name = QStringLiteral("通用（Excel）"); },
         "已经有名为“通用（Excel）”的格式，请换一个名称。"},
        {"no columns", [](Layout& l) { l.columns.clear(); }, "格式中还没有列，请至少添加一列。"},
        {"no amount", [](Layout& l) { l.columns.removeLast(); }, "格式中必须有一列金额。"},
        {"text without a separator", [](Layout& l) { l.separator.clear(); }, "文本文件的分隔符不能为空。"},
        {"a quote as separator", [](Layout& l) { l.separator = QStringLiteral("\""); },
         "分隔符不能含有双引号或换行。"},
        {"a long title", [](Layout& l) { l.columns[1].title = QString(31, QChar(u'名')); },
         "第2列的列标题不能超过30个字。"},
    };
    // A snapshot of every layout name and the row count, compared after each refused save to prove
    // nothing was written.
    const QVariant before = value(QStringLiteral("select group_concat(mc) || count(*) from dfmb"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Layout l = layout(FileKind::Text);
        c.change(l);
        // refusal returns the message without touching the database. save must then throw a
        // DbError carrying that same text.
        EXPECT_EQ(refusal(dm.ADOConnection1, l).value_or(QString()), QString::fromUtf8(c.refusal));
        try {
            save(dm.ADOConnection1, l);
            // Reached only if save accepted a layout that refusal rejected.
            ADD_FAILURE() << "saved";
        } catch (const DbError& e) {
            EXPECT_EQ(e.text(), QString::fromUtf8(c.refusal));
        }
        EXPECT_EQ(value(QStringLiteral("select group_concat(mc) || count(*) from dfmb")), before);
        // The count of column rows stays at what the clean books hold.
        EXPECT_EQ(value(QStringLiteral("select count(*) from dfmbl")).toInt(), 10);
    }
    // A workbook needs no separator; a layout keeps its own name.
    Layout workbook = layout(FileKind::Xlsx, QString());
    // A workbook with an empty separator passes, unlike the "text without a separator" case.
    EXPECT_FALSE(refusal(dm.ADOConnection1, workbook).has_value());
    Layout shipped = layouts(dm.ADOConnection1).first();
    // A shipped layout saved again under its own name is not refused as a duplicate, and it keeps
    // its id.
    EXPECT_EQ(save(dm.ADOConnection1, shipped), shipped.id);
}

// The sheet in three layouts, read back by independent readers: only the
// employees with a card number and a net pay of whole fen above 0, their
// amounts adding up to the sheet's 合计 of them to the fen.
TEST_F(BankTransferTest, FilesHoldThePaidEmployeesAndAddUpToTheSheet) {
    // The three employees who should be paid: each has a card number and a net pay of whole fen
    // above zero.
    const QStringList paid{QStringLiteral("0001"), QStringLiteral("0004"), QStringLiteral("0008")};
    const Money total = sheetTotal(paid);
    ASSERT_EQ(total, Money::fromString(QStringLiteral("101234.56")));
    // Reasons appear in employee-number order. 0007 is missing a card number and has nothing to
    // pay, so its two reasons are joined with "；".
    const QList<LeftOut> expectedLeftOut = {
        {QStringLiteral("0002"), QStringLiteral("李四"), kNoCardNumber},
        {QStringLiteral("0003"), QStringLiteral("王五"), kNothingToPay},
        {QStringLiteral("0005"), QStringLiteral("钱七"), kNothingToPay},
        {QStringLiteral("0006"), QStringLiteral("孙八"), kNotWholeFen},
        {QStringLiteral("0007"), QStringLiteral("周九"),
         kNoCardNumber + QStringLiteral("；") + kNothingToPay},
    };

    // The workbook layout uses all seven fields and both extra lines. The fixed text's comma must
    // survive in text files too.
    Layout everything = layout(FileKind::Xlsx);
    everything.headerLine = true;
    everything.totalsLine = true;
    everything.columns = {{Field::FixedText, QStringLiteral("用途"), QStringLiteral("工资,3月")},
                          {Field::CardNumber, QStringLiteral("账号"), {}},
                          {Field::Name, QStringLiteral("户名"), {}},
                          {Field::Amount, QStringLiteral("金额"), {}},
                          {Field::IdNumber, QStringLiteral("身份证号"), {}},
                          {Field::EmployeeNumber, QStringLiteral("职工编号"), {}},
                          {Field::BankName, QStringLiteral("开户银行"), {}}};
    // The same columns as a GBK text file, so the only difference is the file kind.
    Layout gbk = everything;
    gbk.kind = FileKind::Text;
    // Three columns, bars as separator, UTF-8 and no header line.
    Layout bars = layout(FileKind::Text, QStringLiteral("|"), Encoding::Utf8);
    bars.headerLine = false;

    const QString bank = QStringLiteral("测试银行, 城东支行");
    const QStringList header{QStringLiteral("用途"),     QStringLiteral("账号"),
                             QStringLiteral("户名"),     QStringLiteral("金额"),
                             QStringLiteral("身份证号"), QStringLiteral("职工编号"),
                             QStringLiteral("开户银行")};
    // The rows every layout of all columns holds, amounts in their own check.
    const QList<QStringList> people = {
        {QStringLiteral("工资,3月"), QStringLiteral("6222021234567890123"), QStringLiteral("张三"), QString(),
         QStringLiteral("33010219900101123X"), QStringLiteral("0001"), bank},
        {QStringLiteral("工资,3月"), QStringLiteral("6228480000000000018"), QStringLiteral("赵六"), QString(),
         QString(), QStringLiteral("0004"), bank},
        {QStringLiteral("工资,3月"), QStringLiteral("6222000000000000008"), QStringLiteral("吴十"), QString(),
         QString(), QStringLiteral("0008"), bank},
    };
    // The expected fen per paid row: 1234.56, 0.01 and 99999.99.
    const QList<qint64> amounts = {123456, 1, 9999999};

    struct Case {
        const char* what;
        Layout layout;
        const char* file;
        const char* encoding;
    };
    const Case cases[] = {
        {"workbook", everything, "代发.xlsx", ""},
        {"GBK text", gbk, "代发.txt", "gbk"},
        {"UTF-8 text", bars, "代发.csv", "utf-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = folder.file(QString::fromUtf8(c.file));
        // writeFile reports the rows written, their total and each employee left out, alongside
        // writing the file.
        const Outcome outcome = writeFile(dm.ADOConnection1, sheet, c.layout, path);
        ASSERT_TRUE(outcome.written) << outcome.error.toStdString();
        EXPECT_EQ(outcome.count, 3);
        EXPECT_EQ(outcome.total, total);
        ASSERT_EQ(outcome.leftOut.size(), expectedLeftOut.size());
        for (qsizetype i = 0; i < expectedLeftOut.size(); ++i) {
            EXPECT_EQ(outcome.leftOut.at(i).bh, expectedLeftOut.at(i).bh);
            EXPECT_EQ(outcome.leftOut.at(i).xm, expectedLeftOut.at(i).xm);
            EXPECT_EQ(outcome.leftOut.at(i).reason, expectedLeftOut.at(i).reason);
        }

        const bool workbook = c.layout.kind == FileKind::Xlsx;
        const QList<QStringList> rows = readBack(path, QString::fromUtf8(c.encoding), c.layout.separator);
        const qsizetype first = c.layout.headerLine ? 1 : 0;
        // The header line, the three paid rows, then the totals line. The everything layout
        // expects 1 + 3 + 1 = 5 rows.
        ASSERT_EQ(rows.size(), first + 3 + (c.layout.totalsLine ? 1 : 0));
        const QString text = QStringLiteral("str:");
        if (c.layout.headerLine) {
            QStringList expected;
            for (const QString& title : header)
                expected << text + title;
            EXPECT_EQ(rows.first(), expected);
        }
        // Finds the amount column by comparing whole Column values. This gives 3 for the
        // seven-column layouts and 2 for the bars layout.
        const int amountColumn = c.layout.columns.indexOf(Column{Field::Amount, QStringLiteral("金额"), {}});
        qint64 sum = 0;
        for (qsizetype i = 0; i < 3; ++i) {
            const QStringList& row = rows.at(first + i);
            ASSERT_EQ(row.size(), c.layout.columns.size());
            for (qsizetype col = 0; col < row.size(); ++col) {
                if (col == amountColumn)
                    continue;
                // Card and id numbers are text cells with every digit; an
                // empty id number is an empty cell of the workbook.
                const QString own = c.layout.columns.size() == header.size() ? people.at(i).at(col)
                                                                             : people.at(i).at(col + 1);
                // In a workbook an empty id number is an empty cell that reads as None. In a text
                // file it is an empty field, "str:".
                EXPECT_EQ(row.at(col), workbook && own.isEmpty() ? QStringLiteral("NoneType:") : text + own)
                    << col;
            }
            const QString amount = row.at(amountColumn);
            // A workbook amount must be a float cell with the 0.00 number format. A text amount
            // must be a string with exactly two decimals, such as "0.01".
            EXPECT_EQ(amount.section(QLatin1Char(':'), 0, 0),
                      workbook ? QStringLiteral("float") : QStringLiteral("str"));
            if (workbook)
                EXPECT_TRUE(amount.endsWith(QStringLiteral("|0.00"))) << amount.toStdString();
            else
                EXPECT_EQ(amount.section(QLatin1Char('.'), 1).size(), 2) << amount.toStdString();
            EXPECT_EQ(fen(amount), amounts.at(i));
            sum += fen(amount);
        }
        // The written fen, scaled back to Money units, must match the sheet's total exactly and
        // not just to rounding.
        EXPECT_EQ(sum * 100, total.units());
        if (c.layout.totalsLine) {
            const QStringList& totals = rows.last();
            // The totals line starts with a label and then the row count, 共3笔.
            EXPECT_EQ(totals.at(0), text + QStringLiteral("合计"));
            EXPECT_EQ(totals.at(1), text + QStringLiteral("共3笔"));
            // The totals line's amount must also match the sheet's total to the fen.
            EXPECT_EQ(fen(totals.at(amountColumn)) * 100, total.units());
        }
    }

    // Really GBK: the names are two bytes a character, not UTF-8.
    QFile gbkFile(folder.file(QStringLiteral("代发.txt")));
    ASSERT_TRUE(gbkFile.open(QIODevice::ReadOnly));
    // The raw bytes are searched without decoding, so a UTF-8 file would not contain this
    // sequence.
    EXPECT_TRUE(gbkFile.readAll().contains(QByteArray("\xD5\xC5\xC8\xFD"))); // 张三
}

// Nothing is written when the target cannot be reached or a text cannot be
// encoded: no file, no temporary file, an earlier file as it was.
TEST_F(BankTransferTest, AFailedWriteLeavesNoFileBehind) {
    // Every case checks the same target file, which holds the earlier content.
    const QString target = folder.file(QStringLiteral("输出/代发.txt"));
    ASSERT_TRUE(QDir().mkpath(folder.file(QStringLiteral("输出"))));
    struct Case {
        const char* what;
        std::function<QString()> prepare; // returns the path to write
        Layout layout;
        const char* error;
    };
    const Case cases[] = {
        {"a folder that does not exist", [&] { return folder.file(QStringLiteral("没有的文件夹/代发.txt")); },
         layout(FileKind::Text), "不存在"},
        {"a folder in the target's place",
         [&] {
             // Creates a folder at the target path, so writeFile must refuse to replace a
             // directory.
             QDir().mkpath(folder.file(QStringLiteral("输出/同名")));
             return folder.file(QStringLiteral("输出/同名"));
         },
         layout(FileKind::Xlsx), "是一个文件夹"},
        {"a name GBK cannot hold",
         [&] {
             // writeFile reads names from the employee table at write time, not from the sheet
             // read in the constructor, so this update reaches the file.
             exec(QStringLiteral("update zgqk set xm = :xm where bh = '0004'"),
                  {{QStringLiteral(":xm"), QStringLiteral("赵䶮")}});
             return target;
         },
         layout(FileKind::Text), "职工0004 赵䶮的资料中有GBK编码无法表示的字符"},
        {"nobody to pay",
         [&] {
             // With every card cleared, no one can be paid. The outcome is then a failure with a
             // count of 0, not an empty file.
             exec(QStringLiteral("update zgqk set xykh = null"));
             return target;
         },
         layout(FileKind::Xlsx), "没有可以代发的职工"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // Rewritten before every case so each check compares against known bytes, even if an
            // earlier case had changed the file.
            QFile earlier(target);
            ASSERT_TRUE(earlier.open(QIODevice::WriteOnly | QIODevice::Truncate));
            earlier.write("earlier\r\n");
        }
        const QString path = c.prepare();
        // Taken after prepare, because prepare may itself create a folder in 输出.
        const QStringList before = filesIn(folder.file(QStringLiteral("输出")));
        // The program folder is listed too, in case a temporary file was created outside the
        // target's folder.
        const QStringList home = filesIn(folder.path());
        const Outcome outcome = writeFile(dm.ADOConnection1, sheet, c.layout, path);
        EXPECT_FALSE(outcome.written);
        EXPECT_TRUE(outcome.error.contains(QString::fromUtf8(c.error))) << outcome.error.toStdString();
        EXPECT_EQ(outcome.count, 0);
        EXPECT_EQ(filesIn(folder.file(QStringLiteral("输出"))), before);
        EXPECT_EQ(filesIn(folder.path()), home);
        QFile earlier(target);
        ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
        // The earlier file must be unchanged, so a failed write cannot have truncated or replaced
        // it.
        EXPECT_EQ(earlier.readAll(), QByteArray("earlier\r\n"));
    }
    // The same name in UTF-8 is written.
    exec(QStringLiteral("update zgqk set xykh = '6222000000000000001'"));
    // Gives every employee the same card again. 赵䶮's name, which GBK refused, now writes in UTF-8.
    const Outcome utf8 = writeFile(dm.ADOConnection1, sheet,
                                   layout(FileKind::Text, QStringLiteral(","), Encoding::Utf8), target);
    EXPECT_TRUE(utf8.written) << utf8.error.toStdString();
    // 0004 is the only employee whose row reads 0.01, so this row proves the changed name reached
    // the file.
    EXPECT_TRUE(readBack(target, QStringLiteral("utf-8"), QStringLiteral(","))
                    .contains(QStringList{QStringLiteral("str:6222000000000000001"),
                                          QStringLiteral("str:赵䶮"), QStringLiteral("str:0.01")}));
}

} // namespace
