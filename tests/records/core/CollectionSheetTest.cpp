/*
 * Tests the checking and saving of a collection sheet: a page of piece-work quantities keyed for
 * one plan line, process and workshop. CheckSheet runs on a header and its lines and returns
 * whether the page passed, the notices to show, the memo lines, the plan amount and the earlier
 * quantity. It also writes per-line results and employee names back into the lines. SaveSheet
 * writes the lines and reports per line whether each was saved, collecting database errors that
 * the save helper passes to showFailures. Tests force single paths with temporary triggers or
 * seeded records.
 */
#include "CollectionSheet.h"
#include "DbConnection.h"
#include "PlanFixture.h"
#include "ShowErrors.h"

#include <QSqlDriver>
#include <cstdlib>
#include <functional>
#include <sqlite3.h>

namespace {

// Plan line "P1"/"M1" of 100 for a product of one process "G1" at 0.5, the
// workshop "01" and three employees 0001 张三, 0002 李四, 0003 王五.
class CollectionSheetTest : public PlanFixture {
protected:
    // Adds the product M1 with its process, the plan line and two more employees to what the
    // fixture holds.
    CollectionSheetTest() {
        addProduct(QStringLiteral("M1"), 1);
        addPlan(QStringLiteral("P1"));
        addLine(QStringLiteral("P1"), QStringLiteral("M1"), 100);
        addEmployee(QStringLiteral("0002"), QStringLiteral("李四"));
        addEmployee(QStringLiteral("0003"), QStringLiteral("王五"));
    }

    // Totals of 0 stand for nothing keyed at the page's foot, which the check warns about instead
    // of comparing.
    static SheetHeader header(double pageTotal = 0, int pageCount = 0) {
        SheetHeader h;
        h.planCode = QStringLiteral("P1");
        h.productCode = QStringLiteral("M1");
        h.productName = QStringLiteral("产品M1");
        h.processCode = QStringLiteral("G1");
        h.processName = QStringLiteral("工序1");
        h.workshopCode = QStringLiteral("01");
        h.workshopName = QStringLiteral("裁剪车间");
        h.unitPrice = 0.5;
        h.workDate = QDateTime(QDate(2024, 5, 6), QTime(9, 41, 7));
        h.pageTotal = pageTotal;
        h.pageCount = pageCount;
        return h;
    }
    static SheetLine line(const char* number, std::optional<double> quantity) {
        SheetLine l;
        l.employeeNumber = QString::fromLatin1(number);
        l.quantity = quantity;
        return l;
    }
    // These quantities, 10, 20 and 30, sum to 60. This is the page used wherever the lines
    // themselves do not matter.
    static QList<SheetLine> threeLines() { return {line("0001", 10), line("0002", 20), line("0003", 30)}; }
    // Counts all piece-work records through the fixture's numeric query.
    double records() { return number(QStringLiteral("select count(*) from jjgzl")); }
    // Saves as the collection-sheet window does, which shows the problems.
    QList<bool> save(const SheetHeader& h, QList<SheetLine>& lines) {
        QList<DbError> problems;
        const QList<bool> saved = SaveSheet(dm, h, QStringLiteral("操作员"), lines, problems);
        // Errors are shown under one caption, so each refused insert becomes one shown message.
        showFailures(messages, QStringLiteral("保存本页记录"), problems);
        return saved;
    }
};

TEST_F(CollectionSheetTest, CheckWarnsFailsAndWritesItsMemoInOrder) {
    const QString noTotal = QStringLiteral("没有录入本页数量合计，系统无法进行数量校验!");
    const QString noCount = QStringLiteral("没有录入记录数合计，系统无法进行记录数校验!");
    const QString overPlan =
        QStringLiteral("红色警报：历次录入数量之和超过了计划数量!"
                       "如果您确定不是本次录入错误,可以先保存然后查找是否是以前的录入错误!");
    const QString canSave = QStringLiteral("可以保存");
    struct Case {
        const char* name;
        SheetHeader header;
        QList<SheetLine> lines;
        double recordedBefore;
        bool passed;
        int notices;
        QStringList memo;
        QStringList results;
    };
    // Each case gives the header totals, the lines and the quantity recorded earlier. It expects
    // pass, notice count, memo and per-line results; the memo ends with the can-save line only
    // when the page passed.
    const QList<Case> cases = {
        {"totals 0 and 0 pass after two warnings",
         header(0, 0),
         threeLines(),
         0,
         true,
         2,
         {noTotal, noCount, canSave},
         {"", "", ""}},
        {"sum 120 against a foot of 100 fails",
         header(100, 3),
         {line("0001", 40), line("0002", 40), line("0003", 40)},
         0,
         false,
         1,
         {QStringLiteral("数量合计不符:您录入的数据合计为120"), overPlan},
         {"", "", ""}},
        {"0.1 + 0.2 is the 0.3 the foot says",
         header(0.3, 2),
         {line("0001", 0.1), line("0002", 0.2)},
         0,
         true,
         0,
         {canSave},
         {"", ""}},
        {"exceeding the plan only warns",
         header(60, 3),
         threeLines(),
         50,
         true,
         1,
         {overPlan, canSave},
         {"", "", ""}},
        {"line count differs",
         header(30, 3),
         {line("0001", 10), line("0002", 20)},
         0,
         false,
         0,
         {QStringLiteral("记录数目合计不符:您录入的记录条数为2")},
         {"", ""}},
        {"unknown employee, quantity 0 and none",
         header(10, 3),
         {line("0001", 10), line("9999", 0), line("0002", std::nullopt)},
         0,
         false,
         0,
         {QStringLiteral("职工编号9999:无此职工;数量应大于零"), QStringLiteral("职工编号0002:数量应大于零")},
         {"", "无此职工;数量应大于零", "数量应大于零"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing jjgzl leaves recordedBefore as the only earlier quantity. So 50 + 60 = 110
        // against 100 warns yet passes, while 40 + 40 + 40 = 120 exceeds both the foot of 100 and
        // the plan.
        exec(QStringLiteral("delete from jjgzl"));
        if (c.recordedBefore > 0)
            addRecord(QStringLiteral("P1"), QStringLiteral("M1"), QStringLiteral("G1"), c.recordedBefore);
        QList<SheetLine> lines = c.lines;
        const SheetCheck check = CheckSheet(dm, c.header, lines);
        // None of these headers lacks a value, so the check never stops early.
        EXPECT_EQ(check.stop, SheetCheck::None);
        EXPECT_EQ(check.passed, c.passed);
        EXPECT_EQ(check.notices.size(), c.notices) << check.notices.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(check.memo, c.memo) << check.memo.join(QLatin1Char('|')).toStdString();
        QStringList results;
        for (const SheetLine& l : lines)
            results << l.result;
        EXPECT_EQ(results, c.results);
        // planAmount is the plan line's 100 in every case, and recorded is what jjgzl held before
        // this page.
        EXPECT_EQ(check.planAmount, 100);
        EXPECT_EQ(check.recorded, c.recordedBefore);
    }
    // With the default header, the check looks up each employee number and fills in the name.
    QList<SheetLine> lines = threeLines();
    CheckSheet(dm, header(), lines);
    EXPECT_EQ(lines[1].employeeName, QStringLiteral("李四"));
    // CheckSheet shows nothing itself; it only returns its notices.
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(CollectionSheetTest, CheckStopsAtTheFirstMissingHeaderValue) {
    struct Case {
        std::function<void(SheetHeader&)> change;
        SheetCheck::Stop stop;
        const char* message;
    };
    // The check stops at the first gap, in the order plan, process, workshop. The second case
    // clears both process and workshop, but only the process stop is reported, as a single notice.
    const QList<Case> cases = {
        {[](SheetHeader& h) { h.productName.clear(); }, SheetCheck::NoPlan, "请录入生产计划!"},
        {[](SheetHeader& h) {
             h.processName.clear();
             h.workshopCode.clear();
         },
         SheetCheck::NoProcess, "请录入工序代码!"},
        {[](SheetHeader& h) { h.workshopName.clear(); }, SheetCheck::NoWorkshop, "请录入工作地点!"},
    };
    for (const Case& c : cases) {
        SheetHeader h = header();
        c.change(h);
        QList<SheetLine> lines = threeLines();
        const SheetCheck check = CheckSheet(dm, h, lines);
        EXPECT_EQ(check.stop, c.stop) << c.message;
        EXPECT_EQ(check.notices, QStringList{QString::fromUtf8(c.message)});
        EXPECT_FALSE(check.passed);
    }
    // An empty page gives a single notice of its own.
    QList<SheetLine> none;
    EXPECT_EQ(CheckSheet(dm, header(), none).notices, QStringList{QStringLiteral("没有数据需要校验!")});
}

// A line the database refuses is undone alone and the rest of the page is
// written with the plan line's flag; anything else that fails writes nothing.
TEST_F(CollectionSheetTest, SaveWritesTheGoodLinesAndRetriesOnlyTheFailedOne) {
    // The trigger aborts every insert for employee 0002, so only that line's write fails while
    // 0001 and 0003 go in.
    exec(QStringLiteral("create temp trigger refuse_lisi before insert on jjgzl "
                        "when new.zgxh = (select xh from zgqk where bh = '0002') "
                        "begin select raise(abort, '拒绝'); end"));
    QList<SheetLine> lines = {line("0001", 10), line("0002", 20), line("0003", 70)};
    EXPECT_EQ(save(header(), lines), (QList<bool>{true, false, true}));
    EXPECT_EQ(lines[1].result, kSaveFailed);
    EXPECT_TRUE(lines[0].result.isEmpty());
    EXPECT_EQ(records(), 2);
    // 10 + 70 = 80 of the 100 planned, so the line's finished flag stays 0.
    EXPECT_EQ(number(QStringLiteral("select finished from workplan")), 0); // 80 of 100
    EXPECT_EQ(messages.shown().size(), 1);                                 // the refused insert's error

    exec(QStringLiteral("drop trigger refuse_lisi"));
    // Only the failed line is saved again. With it the total reaches 100 and the flag becomes 1.
    QList<SheetLine> again = {lines[1]};
    EXPECT_EQ(save(header(), again), QList<bool>{true});
    EXPECT_TRUE(again[0].result.isEmpty());
    EXPECT_EQ(records(), 3);
    // All saved records carry the operator, the workshop, the header's date and time in database
    // form, and the unit price.
    EXPECT_EQ(number(QStringLiteral("select sum(sl) from jjgzl where czr = '操作员' and cjdm = '01' and "
                                    "gzrq = '2024-05-06 09:41:07' and dj = 0.5")),
              100);
    EXPECT_EQ(number(QStringLiteral("select finished from workplan")), 1);

    // The flag cannot be written: nothing of the page is kept.
    exec(QStringLiteral("create temp trigger refuse_flag before update on workplan "
                        "begin select raise(abort, '拒绝'); end"));
    QList<SheetLine> blocked = threeLines();
    EXPECT_EQ(save(header(), blocked), (QList<bool>{false, false, false}));
    for (const SheetLine& l : blocked)
        EXPECT_EQ(l.result, kSaveFailed);
    EXPECT_EQ(records(), 3);
}

// A header edited after the check into codes the books do not hold writes
// nothing and marks no line: the header is at fault, not the lines.
TEST_F(CollectionSheetTest, SaveRefusesAHeaderTheBooksDoNotHold) {
    // Each case replaces one header code, through a member pointer, with one not in the books. The
    // unknown product gives the same message as the unknown plan.
    const struct {
        QString SheetHeader::*field;
        const char* value;
        const char* message;
    } cases[] = {
        {&SheetHeader::planCode, "P9",
         "表头的生产计划不在帐中，没有保存任何记录。请重新选择生产计划并校验。"},
        {&SheetHeader::productCode, "M9",
         "表头的生产计划不在帐中，没有保存任何记录。请重新选择生产计划并校验。"},
        {&SheetHeader::processCode, "G9",
         "表头的工序代码不是本产品的工序，没有保存任何记录。请重新选择工序并校验。"},
        {&SheetHeader::workshopCode, "99",
         "表头的工作地点不在帐中，没有保存任何记录。请重新选择工作地点并校验。"},
    };
    for (const auto& c : cases) {
        messages.clear();
        SheetHeader h = header();
        h.*c.field = QString::fromLatin1(c.value);
        QList<SheetLine> lines = threeLines();
        // Every line reports not saved, yet none gets a result, and exactly one message names the
        // header field.
        EXPECT_EQ(save(h, lines), (QList<bool>{false, false, false}));
        for (const SheetLine& l : lines)
            EXPECT_TRUE(l.result.isEmpty());
        EXPECT_EQ(messages.texts(), QStringList{QString::fromUtf8(c.message)});
    }
    // None of the four headers wrote a record.
    EXPECT_EQ(records(), 0);
}

// The program dies between two lines of a save: when the file is next read
// nothing of the page is in it.
TEST_F(CollectionSheetTest, ACrashDuringASaveLeavesNothingOfThePage) {
    // EXPECT_EXIT runs the block in a child process. There, a SQL function that ends the process
    // with code 3 is registered on the raw sqlite3 handle behind the Qt connection, and a trigger
    // calls it right after the page's second record is inserted. If save returned normally, the
    // child would exit with 0 and the expectation would fail.
    EXPECT_EXIT(
        {
            const QVariant handle = dm.ADOConnection1.database().driver()->handle();
            sqlite3* db = *static_cast<sqlite3* const*>(handle.constData());
            sqlite3_create_function(
                db, "crash_now", 0, SQLITE_UTF8, nullptr,
                [](sqlite3_context*, int, sqlite3_value**) { std::_Exit(3); }, nullptr, nullptr);
            exec(QStringLiteral("create temp trigger crash after insert on jjgzl "
                                "when (select count(*) from jjgzl) = 2 begin select crash_now(); end"));
            QList<SheetLine> lines = threeLines();
            save(header(), lines);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(3), "");
    // Back in this process the table holds none of the page, and the same page then saves in full.
    EXPECT_EQ(records(), 0);
    QList<SheetLine> lines = threeLines();
    EXPECT_EQ(save(header(), lines), (QList<bool>{true, true, true}));
}

TEST_F(CollectionSheetTest, APageKeyedBeforeIsReportedWithItsEntryDate) {
    // Seeds one earlier record for each employee in zgqk, with 10, 20 or 30 and a later entry
    // date; yxbz is cleared for 0003. The work time 07:00 differs from the header's 09:41 yet
    // counts as the same day below.
    exec(QStringLiteral("insert into jjgzl(zgxh, jhdm, pmdm, gxdm, cjdm, gzrq, lrrq, sl, dj, yxbz) "
                        "select xh, 'P1', 'M1', 'G1', '01', '2024-05-06 07:00:00', '2024-05-07 18:30:00', "
                        "case bh when '0001' then 10 when '0002' then 20 else 30 end, 0.5, bh <> '0003' "
                        "from zgqk"));
    struct Case {
        const char* name;
        QList<SheetLine> lines;
        QDate workDate;
        bool warned;
    };
    // The warning appears when every line matches an earlier record by employee, quantity and work
    // day. One changed quantity or another day drops it. 0001 keyed twice does not match, since
    // only one such record exists.
    const QList<Case> cases = {
        {"same lines, paid ones too", threeLines(), QDate(2024, 5, 6), true},
        {"a one-line page", {line("0002", 20)}, QDate(2024, 5, 6), true},
        {"one quantity differs", {line("0001", 10), line("0002", 21)}, QDate(2024, 5, 6), false},
        {"another work day", threeLines(), QDate(2024, 5, 5), false},
        {"a line twice, saved once", {line("0001", 10), line("0001", 10)}, QDate(2024, 5, 6), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SheetHeader h = header();
        h.workDate.setDate(c.workDate);
        QList<SheetLine> lines = c.lines;
        const SheetCheck check = CheckSheet(dm, h, lines);
        // The warning is the fixed text followed by the earlier entry date.
        const QString warning = kAlreadyEntered + QStringLiteral(",录入日期:2024-05-07");
        EXPECT_EQ(check.notices.contains(warning), c.warned)
            << check.notices.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(check.memo.contains(warning), c.warned);
        // The warning never stops the check from passing.
        EXPECT_TRUE(check.passed);
    }
}

} // namespace
