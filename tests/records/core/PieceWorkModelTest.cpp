/*
 * Exercises the piece-work record rules against a real SQLite database built by PlanFixture. It
 * covers exact amount text, the entry checks of SavePieceWork, the per-process plan limit, the
 * finished flag of a plan line, day tallies, footer totals, deletion, correction and the review of
 * over-recorded processes. Most tests seed rows through the fixture helpers or direct SQL, call
 * one domain function, then read the tables back to see what it wrote. The fixture's employee
 * number and the helpers addEntered, records and lineFinished are shared by every PieceWorkTest.
 * One test drives a second raw sqlite3 connection on another thread to check that the plan check
 * and the insert happen under one write lock.
 */
#include "DayTally.h"
#include "DbError.h"
#include "DbQuery.h"
#include "JjgzRecord.h"
#include "PieceWorkAmount.h"
#include "PieceWorkChanges.h"
#include "PieceWorkSave.h"
#include "PieceWorkTotals.h"
#include "PlanFixture.h"
#include "ReviewCheck.h"
#include "Setup.h"
#include "TPlan.h"
#include "TWorkPlan.h"
#include "TZg.h"

#include <QFile>
#include <atomic>
#include <chrono>
#include <functional>
#include <sqlite3.h>
#include <thread>

namespace {

// PieceAmountText multiplies the quantity and price texts as decimals and gives the product
// without trailing zeros, or nullopt when either text is empty or not a number. For example, 100 ×
// 12.34 gives 1234, and 12. is read as 12.
TEST(PieceAmountTextTest, MultipliesExactlyOrGivesNothing) {
    struct Case {
        const char* quantity;
        const char* price;
        std::optional<QString> amount;
    };
    const Case cases[] = {
        {"3", "0.5", QStringLiteral("1.5")},
        {"100", "12.34", QStringLiteral("1234")},
        {"0.1", "0.3", QStringLiteral("0.03")}, // 0.1 × 0.3 is 0.030000000000000002 as doubles
        {"2.5", "0.0125", QStringLiteral("0.03125")},
        {"0", "7", QStringLiteral("0")},
        {"12.", "2", QStringLiteral("24")},
        {"1.2.3", "1", std::nullopt},
        {"", "1", std::nullopt},
        {"5", "", std::nullopt},
    };
    // Comparing optionals makes a nullopt case fail when any amount comes back, and the streamed
    // operands name the failing case.
    for (const Case& c : cases)
        EXPECT_EQ(PieceAmountText(QString::fromUtf8(c.quantity), QString::fromUtf8(c.price)), c.amount)
            << c.quantity << " × " << c.price;
}

// A line "P1"/"M1" planned at 100 of a product with two processes, an
// employee, and an entry that passes every box check.
class PieceWorkTest : public PlanFixture {
protected:
    // Product M1 gets two processes, which later tests address as G1 and G2. The employee's row
    // number is kept in employee for entries and direct inserts.
    PieceWorkTest() {
        addProduct(QStringLiteral("M1"), 2);
        addPlan(QStringLiteral("P1"));
        addLine(QStringLiteral("P1"), QStringLiteral("M1"), 100);
        employee = addEmployee(QStringLiteral("0002"), QStringLiteral("李四"));
    }

    // Builds an entry that passes every check: plan P1, product M1, the given process, unit price
    // 0.5, and a work moment whose time of day the save test later finds stored unchanged. Each
    // box-check case changes one field of it.
    PieceWorkEntry entry(const QString& quantity, const QString& process = QStringLiteral("G1")) const {
        PieceWorkEntry e;
        e.employeeName = QStringLiteral("李四");
        e.employeeSerial = qint32(employee);
        e.planCode = QStringLiteral("P1");
        e.productCode = QStringLiteral("M1");
        e.productName = QStringLiteral("产品M1");
        e.processCode = process;
        e.processName = QStringLiteral("工序");
        e.workshopCode = QStringLiteral("01");
        e.quantity = quantity;
        e.unitPrice = QStringLiteral("0.5");
        e.operatorName = QStringLiteral("王五");
        e.workDate = QDateTime(QDate(2024, 5, 6), QTime(9, 41, 7));
        return e;
    }

    // Counts piece-work rows, valid or not. number returns a double, so tests compare it with
    // whole numbers.
    double records() { return number(QStringLiteral("select count(*) from jjgzl")); }
    // True when the finished flag of line P1/M1 is nonzero.
    bool lineFinished() {
        return number(QStringLiteral("select finished from workplan where id='P1' and pmdm='M1'")) != 0;
    }
    // A record entered by `czr` at `lrrq`; returns its number.
    qint64 addEntered(const QString& czr, const QString& lrrq, double sl, bool valid = true) {
        // Inserts straight into jjgzl, skipping every check of SavePieceWork, so tests can set the
        // entry moment lrrq, the operator and the validity flag freely. Work date, process G1,
        // workshop 01 and price 0.5 are fixed. The row number is read back as max(xh), which takes
        // the newest row to have the highest number.
        exec(QStringLiteral("insert into jjgzl(zgxh, jhdm, pmdm, gxdm, cjdm, gzrq, lrrq, sl, dj, czr, yxbz) "
                            "values(:zg, 'P1', 'M1', 'G1', '01', '2024-05-06 08:00:00', :lrrq, :sl, 0.5, "
                            ":czr, :yx)"),
             {{QStringLiteral(":zg"), employee},
              {QStringLiteral(":lrrq"), lrrq},
              {QStringLiteral(":sl"), sl},
              {QStringLiteral(":czr"), czr},
              {QStringLiteral(":yx"), valid}});
        return qint64(number(QStringLiteral("select max(xh) from jjgzl")));
    }

    // Zero until the constructor stores the employee's row number.
    qint64 employee = 0;
};

// Domain classes that used to show a refused statement themselves and carry
// on now hand the error to the window as DbError and show nothing.
TEST_F(PieceWorkTest, DomainClassesThrowWhatTheyUsedToShow) {
    // Temporary triggers abort the delete and the two flag updates with their own text, so each
    // domain call below meets a refused statement whose message is known exactly. They last only
    // for this connection.
    exec(QStringLiteral("create temp trigger keep_employees before delete on zgqk "
                        "begin select raise(abort, '职工不能删除'); end"));
    exec(QStringLiteral("create temp trigger keep_line_flags before update on workplan "
                        "begin select raise(abort, '计划行不能修改'); end"));
    exec(QStringLiteral("create temp trigger keep_plan_flags before update on plan "
                        "begin select raise(abort, '计划不能修改'); end"));
    struct Case {
        const char* name;
        std::function<void()> call;
        QString text;
    };
    // The first case needs no trigger: serial 999999 names no employee, and the expected text is
    // the one DbErrorText gives for a missing related row in zgqk.
    const Case cases[] = {
        {"ist_a_jjgz for an employee the books do not hold",
         [this] {
             ist_a_jjgz(dm, {999999, QStringLiteral("P1"), QStringLiteral("M1"), QStringLiteral("G1"),
                             QStringLiteral("01"), QStringLiteral("王五"),
                             QDateTime(QDate(2024, 5, 6), QTime(9, 0)), 1, 0.5});
         },
         DbErrorText::relatedRecordRequired(QStringLiteral("zgqk"))},
        {"TZg::Del refused",
         [this] {
             TZg one(dm);
             one.fxh = qint32(employee);
             one.Del();
         },
         QStringLiteral("职工不能删除")},
        {"TWorkPlan::WriEndTag refused",
         [this] {
             TWorkPlan line(dm);
             line.fID = QStringLiteral("P1");
             line.fPmdm = QStringLiteral("M1");
             line.WriEndTag();
         },
         QStringLiteral("计划行不能修改")},
        {"TPlan::WriNotEndTag refused",
         [this] {
             TPlan plan(dm);
             plan.fID = QStringLiteral("P1");
             plan.WriNotEndTag();
         },
         QStringLiteral("计划不能修改")},
    };
    // A call that returns normally fails its case. One that throws DbError must carry the expected
    // text and must not be marked untranslated.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.call();
            ADD_FAILURE() << "no DbError";
        } catch (const DbError& e) {
            EXPECT_EQ(e.text(), c.text);
            EXPECT_FALSE(e.isUntranslated());
        }
    }
    // Nothing reached the message display: refusals come back only as exceptions.
    EXPECT_TRUE(messages.shown().isEmpty());
}

// SavePieceWork runs its box checks one by one and reports the first refusal with its message and
// the box to focus.
TEST_F(PieceWorkTest, BoxChecksRefuseInTheirOrderWithMessageAndFocus) {
    struct Case {
        const char* name;
        std::function<void(PieceWorkEntry&)> change;
        QString message;
        EntryBox focus;
    };
    // The first case empties both the employee and the quantity and still gets the employee
    // refusal, which puts the employee check before the quantity check. A blank quantity counts as
    // missing, a missing unit price focuses the process box, and a blank product name is refused
    // as a plan line that does not exist.
    const QList<Case> cases = {
        {"unknown employee, quantity empty too",
         [](PieceWorkEntry& e) {
             e.employeeName.clear();
             e.quantity.clear();
         },
         QStringLiteral("不存在您录入的职工编号!"), EntryBox::Employee},
        {"no quantity", [](PieceWorkEntry& e) { e.quantity = QStringLiteral("  "); },
         QStringLiteral("请录入数量!"), EntryBox::Quantity},
        {"no unit price", [](PieceWorkEntry& e) { e.unitPrice.clear(); }, QStringLiteral("请设置单价!"),
         EntryBox::Process},
        {"unknown plan line", [](PieceWorkEntry& e) { e.productName = QStringLiteral(" "); },
         QStringLiteral("请正确选择生产计划代码！您选择的代码并不存在！"), EntryBox::Plan},
        {"process not of the product", [](PieceWorkEntry& e) { e.processName.clear(); },
         QStringLiteral("请正确选择工序，您录入的工序不存在于当前产品中"), EntryBox::Process},
        {"1.2.3", [](PieceWorkEntry& e) { e.quantity = QStringLiteral("1.2.3"); },
         QStringLiteral("数量录入错误!"), EntryBox::Quantity},
        {"0", [](PieceWorkEntry& e) { e.quantity = QStringLiteral("0"); }, QStringLiteral("数量应大于0！"),
         EntryBox::Quantity},
    };
    // Each case starts from a valid entry of quantity 5 and changes only its own fields.
    for (const Case& c : cases) {
        PieceWorkEntry e = entry(QStringLiteral("5"));
        c.change(e);
        const PieceWorkSaveResult r = SavePieceWork(dm, e);
        EXPECT_EQ(r.outcome, PieceWorkSaveResult::Refused) << c.name;
        EXPECT_EQ(r.refusal.message, c.message) << c.name;
        EXPECT_EQ(r.refusal.focus, c.focus) << c.name;
    }
    // No refusal wrote a row.
    EXPECT_EQ(records(), 0);
}

// With 60 already recorded on G1 and the line planned at 100, another 41 makes 101 and is refused
// with the over-plan flag, while 40 makes exactly 100 and is saved.
TEST_F(PieceWorkTest, PlanCheckSavesExactlyTheAmountAndRefusesOneMore) {
    addRecord(QStringLiteral("P1"), QStringLiteral("M1"), QStringLiteral("G1"), 60);
    PieceWorkSaveResult over = SavePieceWork(dm, entry(QStringLiteral("41")));
    EXPECT_EQ(over.outcome, PieceWorkSaveResult::Refused);
    EXPECT_TRUE(over.refusal.overPlan);
    EXPECT_EQ(over.refusal.message, kOverPlanMessage);
    EXPECT_EQ(over.refusal.focus, EntryBox::Quantity);
    // Only the seeded row remains, because the refused save wrote nothing.
    EXPECT_EQ(records(), 1);

    EXPECT_EQ(SavePieceWork(dm, entry(QStringLiteral("40"))).outcome, PieceWorkSaveResult::Saved);
    // Reads the newest row first by ordering on xh descending. It must hold the entry's employee,
    // workshop, full work moment, quantity, price and operator, be valid, and have an empty pc.
    DbQuery q(dm.ADOConnection1);
    OpenSql(QStringLiteral("select zgxh, cjdm, gzrq, sl, dj, czr, yxbz, pc from jjgzl order by xh desc"), q);
    EXPECT_EQ(q.asInt(0), employee);
    EXPECT_EQ(q.asString(1), QStringLiteral("01"));
    EXPECT_EQ(q.asString(2), QStringLiteral("2024-05-06 09:41:07")); // the time of day is kept
    EXPECT_EQ(q.asDouble(3), 40);
    EXPECT_EQ(q.asDouble(4), 0.5);
    EXPECT_EQ(q.asString(5), QStringLiteral("王五"));
    EXPECT_EQ(q.asInt(6), 1);
    EXPECT_TRUE(q.value(7).isNull());
    EXPECT_TRUE(messages.shown().isEmpty());
}

// Finished is set beforehand, so the first save must write it back to zero rather than leave it.
// The line is done only when both processes reach 100, that is 200 in all.
TEST_F(PieceWorkTest, TheLastMissingQuantitySetsTheFinishedFlagAndEverySaveRewritesIt) {
    exec(QStringLiteral("update workplan set finished=1"));
    SavePieceWork(dm, entry(QStringLiteral("100"), QStringLiteral("G1")));
    EXPECT_FALSE(lineFinished()); // 100 of 200 over the two processes
    // 199 of 200.
    SavePieceWork(dm, entry(QStringLiteral("99"), QStringLiteral("G2")));
    EXPECT_FALSE(lineFinished());
    // The last 1 makes 200 and sets the flag.
    SavePieceWork(dm, entry(QStringLiteral("1"), QStringLiteral("G2")));
    EXPECT_TRUE(lineFinished());
}

// Another clerk's program saves the same plan line at the same moment: it
// has checked and written inside its write transaction and commits a little
// later. Our save waits for the lock and then checks against that record.
TEST_F(PieceWorkTest, TwoClerksRacingForThePlanLineCannotBothExceedIt) {
    // The other connection opens the same database file on its own, so the two compete for
    // SQLite's write lock.
    const QByteArray path = QFile::encodeName(dm.ADOConnection1.path());
    std::atomic<bool> written{false};
    std::atomic<bool> committed{false};
    std::thread other([&] {
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_busy_timeout(db, 5000);
        // BEGIN IMMEDIATE takes the write lock at once. Its insert adds 100 only while nothing of
        // P1 is recorded, which holds here, so it acts like a save that checked and wrote in one
        // step.
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_exec(
            db,
            "insert into jjgzl(zgxh, jhdm, pmdm, gxdm, cjdm, gzrq, sl, dj, czr) "
            "select xh, 'P1', 'M1', 'G1', '01', '2024-05-06 08:00:00', 100, 0.5, '赵六' from zgqk "
            "where bh = '0001' and (select coalesce(sum(sl), 0) from jjgzl where jhdm = 'P1') + 100 <= 100",
            nullptr, nullptr, nullptr);
        // Set after the insert but before the commit, so the main thread starts its save while the
        // lock is still held.
        written = true;
        // Holding the lock for 400 ms makes our save wait on the busy timeout until the commit.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        committed = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(db);
    });
    while (!written)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Once the lock is free, our save sees the other 100, so 100 + 100 exceeds the plan of 100 and
    // must be refused as over plan.
    const PieceWorkSaveResult ours = SavePieceWork(dm, entry(QStringLiteral("100")));
    other.join();
    // The other commit must succeed: our waiting save may not make it fail.
    ASSERT_TRUE(committed);
    EXPECT_EQ(ours.outcome, PieceWorkSaveResult::Refused);
    EXPECT_TRUE(ours.refusal.overPlan);
    // Exactly one row of 100 survives, the one from the other connection.
    EXPECT_EQ(number(QStringLiteral("select sum(sl) from jjgzl")), 100);
    EXPECT_EQ(records(), 1);
}

// The tally goes by the entry moment lrrq, not by the work date, which addEntered fixes to another
// day. Rows at the first and last second of the day count; the invalid row, another operator's row
// and rows one second outside the day do not. Two records give 2 × 0.5 + 3.5 × 0.5 = 2.75.
TEST_F(PieceWorkTest, DayTallyCountsOnlyTheOperatorsValidRecordsOfTheDay) {
    const QDate today(2024, 6, 3);
    addEntered(QStringLiteral("王五"), QStringLiteral("2024-06-03 00:00:00"), 2);
    addEntered(QStringLiteral("王五"), QStringLiteral("2024-06-03 23:59:59"), 3.5);
    addEntered(QStringLiteral("王五"), QStringLiteral("2024-06-03 10:00:00"), 7, false); // paid
    addEntered(QStringLiteral("赵六"), QStringLiteral("2024-06-03 10:00:00"), 11);       // another operator
    addEntered(QStringLiteral("王五"), QStringLiteral("2024-06-02 23:59:59"), 13);       // yesterday
    addEntered(QStringLiteral("王五"), QStringLiteral("2024-06-04 00:00:00"), 17);       // tomorrow
    const DayTally tally = ReadDayTally(dm, QStringLiteral("王五"), today);
    EXPECT_EQ(tally.count, 2);
    EXPECT_EQ(tally.amount, QStringLiteral("2.75"));
    // The text gives the day as yyyyMMdd, then the count and the amount.
    EXPECT_EQ(DayTallyText(QStringLiteral("王五"), today, tally),
              QStringLiteral("王五在20240603已经录入了2条有效记录,总金额为:2.75"));
    // An operator without records gets a null amount, not 0.
    EXPECT_EQ(ReadDayTally(dm, QStringLiteral("钱七"), today).amount, QString());
}

// The footers count and sum over the records without the views' joins; every
// column they may name must hold what the views show, names that look up
// nothing included, so that any condition keeps the views' figures.
TEST_F(PieceWorkTest, TheFooterSourceShowsWhatBothListViewsShow) {
    // Three rows: a valid one, an invalid one, and one naming process G9 and workshop 99, which
    // exist nowhere.
    addEntered(QStringLiteral("王五"), QStringLiteral("2024-06-03 08:00:00"), 2);
    addEntered(QStringLiteral("王五"), QStringLiteral("2024-06-03 09:00:00"), 3.5, false);
    exec(QStringLiteral("insert into jjgzl(zgxh, jhdm, pmdm, gxdm, cjdm, gzrq, lrrq, sl, dj, czr, yxbz) "
                        "values(:zg, 'P1', 'M1', 'G9', '99', '2024-05-07 08:00:00', '2024-05-07 08:00:00', "
                        "1.25, 0.3, '王五', 1)"),
         {{QStringLiteral(":zg"), employee}}); // no such process nor workshop: their names are empty
    // Both views must list all three rows, the unmatched one included. The totals source must give
    // the same value under every column name each view has, row by row.
    for (const char* view : {"v_jjgzl", "v_jjgzl1"}) {
        DbQuery shown(dm.ADOConnection1);
        OpenSql(QStringLiteral("select * from %1 order by 流水号").arg(QLatin1String(view)), shown);
        DbQuery source(dm.ADOConnection1);
        OpenSql(QStringLiteral("select * from (%1) order by 流水号").arg(pieceWorkTotalsSource()), source);
        ASSERT_EQ(shown.recordCount(), 3);
        ASSERT_EQ(source.recordCount(), 3);
        // Both queries are ordered by the record number column and advanced together, so rows pair
        // up by record.
        for (; !shown.eof(); shown.next(), source.next())
            for (const QString& field : shown.fieldNames())
                EXPECT_EQ(source.value(field), shown.value(field)) << view << " " << qPrintable(field);
    }
}

// DeletePieceWork deletes the chosen rows together or none of them, and refuses a row that became
// paid after the list was read.
TEST_F(PieceWorkTest, DeleteIsAllOrNothingAndRefusesARecordPaidMeanwhile) {
    const qint64 a = addEntered(QStringLiteral("王五"), QStringLiteral("2024-06-03 08:00:00"), 1);
    const qint64 b = addEntered(QStringLiteral("王五"), QStringLiteral("2024-06-03 08:00:00"), 2);
    const qint64 c = addEntered(QStringLiteral("王五"), QStringLiteral("2024-06-03 08:00:00"), 3);
    // The list was read; then a payment marked the middle record.
    exec(QStringLiteral("update jjgzl set yxbz=0, pc='202406' where xh=:xh"), {{QStringLiteral(":xh"), b}});
    const QList<ChosenRecord> chosen = {
        {a, QStringLiteral("李四")}, {b, QStringLiteral("李四")}, {c, QStringLiteral("李四")}};
    // The paid middle row refuses the whole delete with a message naming its employee from the
    // chosen list. All three rows remain, the first one included.
    EXPECT_EQ(DeletePieceWork(dm.ADOConnection1, chosen),
              QStringLiteral("李四已经参与工资计算，不能删除了！"));
    EXPECT_EQ(records(), 3);

    // Row c is removed behind the window's back, so the next delete reports c by its number and
    // keeps a.
    exec(QStringLiteral("delete from jjgzl where xh=:xh"), {{QStringLiteral(":xh"), c}});
    EXPECT_EQ(DeletePieceWork(dm.ADOConnection1, {{a, QString()}, {c, QString()}}),
              QStringLiteral("流水号为%1的记录已经不存在，可能已被他人删除!").arg(c));
    EXPECT_EQ(records(), 2);

    // An empty string means success; only the paid row b is left.
    EXPECT_EQ(DeletePieceWork(dm.ADOConnection1, {{a, QString()}}), QString());
    EXPECT_EQ(records(), 1);
}

// The plan check of a correction adds the new quantity to all other rows of the same line and
// process, leaving out the row's own stored quantity. So 30 + 60 = 90 and 30 + 70 = 100 pass,
// while 30 + 71 = 101 exceeds the plan. Counting its own 70 as well would refuse 70 itself.
TEST_F(PieceWorkTest, CorrectionCountsTheOtherRecordsPlusTheNewQuantity) {
    addRecord(QStringLiteral("P1"), QStringLiteral("M1"), QStringLiteral("G1"), 30);
    const qint64 xh = addEntered(QStringLiteral("王五"), QStringLiteral("2024-06-03 08:00:00"), 70);
    // Loading a valid row also looks up the employee code 0002 from its row number.
    std::optional<PieceWorkRecord> r = LoadValidPieceWork(dm, xh);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->bh, QStringLiteral("0002"));
    EXPECT_EQ(r->sl, 70);
    struct Case {
        double sl;
        bool exceeds;
    };
    // Each case changes only the quantity of the same loaded record before asking.
    for (const Case c : {Case{60, false}, Case{70, false}, Case{71, true}}) {
        r->sl = c.sl;
        EXPECT_EQ(CorrectionExceedsPlan(dm, *r), c.exceeds) << c.sl;
    }
}

// M1's line is complete, since 100 on G2 plus the entered 100 on G1 make 200, and its flag is set
// by hand. The new line P1/M2 has one process planned at 5.
TEST_F(PieceWorkTest, CorrectionWritesOnlyAValidRecordAndRewritesBothLinesFlags) {
    addProduct(QStringLiteral("M2"), 1);
    addLine(QStringLiteral("P1"), QStringLiteral("M2"), 5);
    addRecord(QStringLiteral("P1"), QStringLiteral("M1"), QStringLiteral("G2"), 100);
    const qint64 xh = addEntered(QStringLiteral("王五"), QStringLiteral("2024-06-03 08:00:00"), 100);
    exec(QStringLiteral("update workplan set finished=1 where pmdm='M1'"));
    std::optional<PieceWorkRecord> r = LoadValidPieceWork(dm, xh);
    ASSERT_TRUE(r);

    // Paid after the window loaded it: refused, nothing changes.
    exec(QStringLiteral("update jjgzl set yxbz=0 where xh=:xh"), {{QStringLiteral(":xh"), xh}});
    // r still holds the row as loaded while valid, so the refusal must come from the flag stored
    // in the database.
    r->sl = 1;
    EXPECT_EQ(UpdatePieceWork(dm, *r), kPaidCannotChange);
    EXPECT_EQ(number(QStringLiteral("select sl from jjgzl where xh=:xh"), {{QStringLiteral(":xh"), xh}}),
              100);
    // Once paid, the row no longer loads.
    EXPECT_FALSE(LoadValidPieceWork(dm, xh));

    // Valid again, moved to the other product's line, which it completes;
    // the line it left is no longer finished.
    exec(QStringLiteral("update jjgzl set yxbz=1 where xh=:xh"), {{QStringLiteral(":xh"), xh}});
    // M2 has a single process, so 5 on G1 meets its plan of 5, while M1 drops to 100 of 200. One
    // update must rewrite the finished flags of both lines.
    r->pmdm = QStringLiteral("M2");
    r->gxdm = QStringLiteral("G1");
    r->sl = 5;
    EXPECT_EQ(UpdatePieceWork(dm, *r), QString());
    EXPECT_EQ(number(QStringLiteral("select sl from jjgzl where xh=:xh and pmdm='M2'"),
                     {{QStringLiteral(":xh"), xh}}),
              5);
    EXPECT_FALSE(lineFinished());
    EXPECT_EQ(number(QStringLiteral("select finished from workplan where pmdm='M2'")), 1);
}

// The review sums recorded quantities per plan line and process, paid rows included, counts them
// as whole numbers, and lists processes above the planned amount, ordered by plan, product and
// process. Here 100.4 counts 100 and equals the plan, 10.6 counts 11, 6 plus the paid 5 is 11, and
// the row of P3, which has no line, is left out.
TEST_F(PieceWorkTest, ReviewListsEachOverRecordedProcessOnceAndNotALineAtItsAmount) {
    addProduct(QStringLiteral("M2"), 1);
    addPlan(QStringLiteral("P2"));
    addLine(QStringLiteral("P2"), QStringLiteral("M2"), 10);
    addLine(QStringLiteral("P2"), QStringLiteral("M1"), 10);
    addRecord(QStringLiteral("P1"), QStringLiteral("M1"), QStringLiteral("G1"), 100);   // at the amount
    addRecord(QStringLiteral("P1"), QStringLiteral("M1"), QStringLiteral("G2"), 100.4); // counts 100
    addRecord(QStringLiteral("P2"), QStringLiteral("M2"), QStringLiteral("G1"), 6);
    addRecord(QStringLiteral("P2"), QStringLiteral("M2"), QStringLiteral("G1"), 5, false); // paid counts too
    addRecord(QStringLiteral("P2"), QStringLiteral("M1"), QStringLiteral("G1"), 10.6);     // counts 11
    addRecord(QStringLiteral("P2"), QStringLiteral("M1"), QStringLiteral("G2"), 12);
    addRecord(QStringLiteral("P3"), QStringLiteral("M1"), QStringLiteral("G1"), 1); // no such line
    const QList<OverRecordedProcess> found = FindOverRecordedProcesses(dm.ADOConnection1);
    ASSERT_EQ(found.size(), 3);
    EXPECT_EQ(found[0].workPlanId + found[0].pmdm + found[0].gxdm, QStringLiteral("P2M1G1"));
    EXPECT_EQ(found[0].lrsl, 11);
    EXPECT_EQ(found[0].jhsl, 10);
    EXPECT_EQ(found[1].workPlanId + found[1].pmdm + found[1].gxdm, QStringLiteral("P2M1G2"));
    // The process name comes from the product's processes.
    EXPECT_EQ(found[2].workPlanId + found[2].pmdm + found[2].gxdm + found[2].gxmc,
              QStringLiteral("P2M2G1工序1"));
    EXPECT_EQ(found[2].lrsl, 11);

    // The errorworkplan table lives in the system database, opened here on the second connection.
    // The old row shows that writing replaces the table's rows with the found list, in its order.
    dm.openDatabase(dm.ADOConnection2, folder.file(Setup::kSystemDatabaseFileName));
    DbQuery q(dm.ADOConnection2);
    ExecSql(QStringLiteral("insert into errorworkplan(workplanid) values('old')"), q);
    WriteErrorWorkPlan(dm.ADOConnection2, found);
    OpenSql(
        QStringLiteral("select workplanid, pmdm, gxdm, gxmc, jhsl, lrsl from errorworkplan order by rowid"),
        q);
    ASSERT_EQ(q.recordCount(), 3);
    EXPECT_EQ(q.asString(0) + q.asString(1) + q.asString(2), QStringLiteral("P2M1G1"));
    EXPECT_EQ(q.asDouble(5), 11);
}

} // namespace
