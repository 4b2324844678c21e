/*
 * Runs PaymentRun against the WageFixture database and checks the resulting sfgzb rows and the pc
 * and yxbz marks left in jjgzl, jsgzl and kkjb. Each test books records through the fixture's
 * piece, time and deduction helpers, then pays a list of SelectionEntry values through the pay
 * helper. The tests cover duplicate entries, employees whose amounts sum to zero, per-employee
 * failures, cancellation from the progress callback, and a database locked by another connection.
 * They also cover the first instant of a range and a seeded random book that checks every batch
 * against sums rebuilt from its marked records.
 */
#include "PaymentRun.h"
#include "DbConnection.h"
#include "OtherProgram.h"
#include "PieceWages.h"
#include "WageBudget.h"
#include "WageFixture.h"

#include <QRandomGenerator>

#include <map>

namespace {

// Whole of March. The tests below show that 2024-03-01 00:00:00 and 2024-03-31 23:59:59 both fall
// inside it, while 2024-04-01 00:00:00 does not.
const WageRange kMarch = WageRange::days(QDate(2024, 3, 1), QDate(2024, 3, 31));

// Builds exact Money from decimal text, so expected values never pass through binary doubles.
Money m(const char* text) {
    return Money::fromString(QString::fromLatin1(text));
}

class PaymentRunTest : public WageFixture {
protected:
    // Every run uses 202403 for both naming arguments, so batches are 202403 or a suffix of it.
    // Mode is the rounding the run applies; in these cases 0, 1 and 2 keep 0, 1 and 2 decimals.
    PaymentRun::Outcome pay(const QList<SelectionEntry>& employees, const WageRange& range = kMarch,
                            int mode = 2, const PaymentRun::Progress& progress = {}) {
        PaymentRun run(
            dm, {QStringLiteral("202403"), QStringLiteral("202403"), range, mode, QStringLiteral("王丽")});
        return run.run(employees, progress);
    }
    // Reads the first column of a scalar query as an integer, for the count(*) checks.
    qint64 count(const QString& sql, const SqlParams& params = {}) { return value(sql, params).toLongLong(); }
    // Records of the employee that carry a batch, in all three tables.
    qint64 marked(qint32 xh) {
        // One statement adds the three counts, so 0 means none of the employee's records in any
        // table carries a pc, and earlier batches such as OLD count too.
        return count(
            QStringLiteral("select (select count(*) from jjgzl where zgxh = :xh and pc is not null) + "
                           "(select count(*) from jsgzl where zgxh = :xh and pc is not null) + "
                           "(select count(*) from kkjb where zgxh = :xh and pc is not null)"),
            {{QStringLiteral(":xh"), xh}});
    }
    // Counts sfgzb rows for one bh over all batches; a second payment of the same employee adds a
    // second row.
    qint64 rows(const QString& bh) {
        return count(QStringLiteral("select count(*) from sfgzb where bh = :bh"),
                     {{QStringLiteral(":bh"), bh}});
    }
};

TEST_F(PaymentRunTest, PaysEachEmployeeOnceMarkingExactlyTheCountedRecords) {
    const qint32 a = addEmployee(QStringLiteral("A01"), QStringLiteral("张三"));
    const qint32 b = addEmployee(QStringLiteral("B01"), QStringLiteral("李四"), QStringLiteral("02"));
    // Counted as 10 × 1.5 = 15, since the 2 defective pieces do not lower it. Adding 0.26 below
    // gives 15.26, which mode 1 rounds to the 15.3 checked further down.
    piece(a, "2024-03-01 00:00:00", 10, 1.5, 2); // midnight of the first day counts
    piece(a, "2024-03-31 23:59:59", 1, 0.26);
    piece(a, "2024-04-01 00:00:00", 1, 100);           // after the range
    piece(a, "2024-03-09 08:00:00", 1, 100, 0, "OLD"); // paid before
    // 8 hours at 12.5 gives the jsgz of 100.
    time(a, "2024-03-02 17:00:00", 8, 12.5);
    deduction(a, "2024-03-03 10:00:00", -20);
    // Mode 1 rounds 50.125 to 50.1.
    deduction(b, "2024-03-03 10:00:00", 50.125);

    // A01 listed twice is paid once.
    const PaymentRun::Outcome first = pay({entry("A01"), entry("B01"), entry("A01")}, kMarch, 1);
    // The batch is the bare month because no sfgzb row uses it yet. paidEmployees counts
    // employees, not entries, so the second A01 adds nothing.
    EXPECT_EQ(first.kind, PaymentRun::Outcome::Paid);
    EXPECT_EQ(first.batch, QStringLiteral("202403"));
    EXPECT_EQ(first.paidEmployees, 2);
    EXPECT_TRUE(first.errors.isEmpty());

    DbQuery q(dm.ADOConnection1);
    OpenSql(QStringLiteral("select bh, xm, cjdm, jjgz, jsgz, kkjb, pc, ny from sfgzb order by bh"), q);
    ASSERT_EQ(q.recordCount(), 2);
    EXPECT_EQ(q.asString(0), QStringLiteral("A01"));
    EXPECT_EQ(q.asString(1), QStringLiteral("张三"));
    EXPECT_EQ(q.asString(2), QStringLiteral("01"));
    EXPECT_EQ(q.asCurrency(3), m("15.3")); // 15.26 in 角
    EXPECT_EQ(q.asCurrency(4), m("100"));
    EXPECT_EQ(q.asCurrency(5), m("-20"));
    EXPECT_EQ(q.asString(6), QStringLiteral("202403"));
    EXPECT_EQ(q.asString(7), QStringLiteral("202403"));
    q.next();
    EXPECT_EQ(q.asString(2), QStringLiteral("02"));
    EXPECT_EQ(q.asCurrency(5), m("50.1"));

    // Both March piece records of A01 now carry the batch with yxbz 0. The April one stays unpaid
    // with yxbz 1 and no pc, and the OLD one keeps its earlier batch.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jjgzl where pc = '202403' and yxbz = 0")), 2);
    EXPECT_EQ(
        count(QStringLiteral("select count(*) from jjgzl where gzrq = '2024-04-01 00:00:00' and yxbz = 1 "
                             "and pc is null")),
        1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jjgzl where pc = 'OLD' and yxbz = 0")), 1);
    // Five for A01: two piece records, one time record and one deduction are newly marked, plus
    // the OLD record. B01 has only its deduction.
    EXPECT_EQ(marked(a), 5);
    EXPECT_EQ(marked(b), 1);

    // Nothing is left to pay over the range; a further run takes the next
    // number of the month.
    EXPECT_EQ(gzjs(dm.ADOConnection1, a, kMarch, 2), PieceWageAmounts());
    // Only B01 has a new record, so the second run pays one employee under 202403-1, the first
    // free suffix of the month.
    piece(b, "2024-03-20 09:00:00", 2, 3);
    const PaymentRun::Outcome second = pay({entry("A01"), entry("B01")});
    EXPECT_EQ(second.batch, QStringLiteral("202403-1"));
    EXPECT_EQ(second.paidEmployees, 1);
    EXPECT_EQ(rows(QStringLiteral("A01")), 1);
    EXPECT_EQ(rows(QStringLiteral("B01")), 2);
}

TEST_F(PaymentRunTest, AnEmployeeWhoseAmountsAddUpToZeroGetsNoRowAndKeepsHisRecordsUnpaid) {
    const qint32 a = addEmployee(QStringLiteral("A01"), QStringLiteral("张三"));
    piece(a, "2024-03-05 09:00:00", 10, 10);
    deduction(a, "2024-03-06 10:00:00", -100);
    // 10 × 10 = 100 less 100 is 0, so A01 gets no row and keeps his records unmarked. NOBODY
    // matches no employee and is passed over without an error.
    const PaymentRun::Outcome outcome = pay({entry("A01"), {QStringLiteral("NOBODY"), {}, {}}});
    EXPECT_EQ(outcome.kind, PaymentRun::Outcome::Paid);
    EXPECT_EQ(outcome.paidEmployees, 0);
    EXPECT_TRUE(outcome.errors.isEmpty());
    EXPECT_EQ(count(QStringLiteral("select count(*) from sfgzb")), 0);
    EXPECT_EQ(marked(a), 0);
}

TEST_F(PaymentRunTest, AFailingEmployeeIsListedAndUndoneWhileTheOthersArePaid) {
    struct Case {
        const char* name;
        // Makes the employees E1 and E3 fail.
        const char* sabotage;
        const char* line;
    };
    const Case cases[] = {
        {"a failing kkjb mark",
         "create temp trigger refuse_mark before update on kkjb when old.zgxh in "
         "(select xh from zgqk where bh in ('E1', 'E3')) begin select raise(abort, '拒绝标记'); end",
         "编号:%1姓名:%2工资发放失败!错误信息："},
        // Amounts beyond what can be added up make the computation fail.
        {"a failing computation",
         "insert into jjgzl(zgxh, cjdm, gzrq, sl, dj) select z.xh, '01', '2024-03-05 09:00:00', 900000, "
         "100000 "
         "from zgqk z, (with recursive n(i) as (select 1 union all select i + 1 from n where i < 11000) "
         "select i from n) where z.bh in ('E1', 'E3')",
         "编号:%1姓名:%2的工资计算失败!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty employee list and no rows, then adds E1 to E3 afresh, so
        // the cases do not see each other's payments.
        exec(QStringLiteral("delete from zgqk"));
        exec(QStringLiteral("delete from sfgzb"));
        QList<SelectionEntry> employees;
        for (int i = 1; i <= 3; ++i) {
            const qint32 xh = addEmployee(QStringLiteral("E%1").arg(i), QStringLiteral("职工%1").arg(i));
            piece(xh, "2024-03-05 09:00:00", 1, 10);
            time(xh, "2024-03-05 17:00:00", 1, 10);
            deduction(xh, "2024-03-05 10:00:00", -1);
            employees << entry(QStringLiteral("E%1").arg(i));
        }
        // Installed after the employees exist, because both statements find E1 and E3 through zgqk
        // by bh.
        exec(QString::fromUtf8(c.sabotage));

        const PaymentRun::Outcome outcome = pay(employees);
        // Dropped before the checks so that later statements and the next case are not refused.
        // The if-exists form also covers the case that created no trigger.
        exec(QStringLiteral("drop trigger if exists temp.refuse_mark"));
        EXPECT_EQ(outcome.kind, PaymentRun::Outcome::Paid);
        EXPECT_EQ(outcome.paidEmployees, 1);
        // The errors follow the order of the list, E1 before E3. Only their opening, the case's
        // text filled with bh and name, is compared.
        ASSERT_EQ(outcome.errors.size(), 2);
        for (int k = 0; k < 2; ++k) {
            const QString bh = k == 0 ? QStringLiteral("E1") : QStringLiteral("E3");
            EXPECT_TRUE(outcome.errors[k].startsWith(QString::fromUtf8(c.line).arg(bh, entry(bh).xm)))
                << outcome.errors[k].toStdString();
            // A failing employee gets no row and keeps none of his records marked, whichever step
            // failed.
            EXPECT_EQ(rows(bh), 0);
            EXPECT_EQ(marked(value(QStringLiteral("select xh from zgqk where bh = :bh"),
                                   {{QStringLiteral(":bh"), bh}})
                                 .toInt()),
                      0);
        }
        EXPECT_EQ(rows(QStringLiteral("E2")), 1);
        // E2 is paid in full: 10 + 10 − 1 = 19.
        EXPECT_EQ(money(QStringLiteral("select jjgz + jsgz + kkjb from sfgzb where bh = 'E2'")), m("19"));
    }
}

TEST_F(PaymentRunTest, StoppingTheRunRollsTheWholeBatchBack) {
    QList<SelectionEntry> employees;
    for (int i = 1; i <= 3; ++i) {
        const qint32 xh = addEmployee(QStringLiteral("E%1").arg(i), QStringLiteral("职工%1").arg(i));
        piece(xh, "2024-03-05 09:00:00", 1, 10);
        employees << entry(QStringLiteral("E%1").arg(i));
    }
    QList<int> seen;
    // Total is 4: one step per employee plus one for the marks. Returning false at done 2 stops
    // the run before E3, and seen shows the callback was called after each step up to that point.
    const PaymentRun::Outcome stopped = pay(employees, kMarch, 2, [&](int done, int total) {
        EXPECT_EQ(total, 4); // three employees and the marks
        seen << done;
        return done < 2;
    });
    EXPECT_EQ(stopped.kind, PaymentRun::Outcome::Cancelled);
    EXPECT_EQ(stopped.paidEmployees, 0);
    EXPECT_EQ(seen, QList<int>({1, 2}));
    // Nothing of the two processed employees survives: no row, no mark, no cleared yxbz, and no
    // transaction left open.
    EXPECT_EQ(count(QStringLiteral("select count(*) from sfgzb")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jjgzl where yxbz = 0 or pc is not null")), 0);
    EXPECT_FALSE(dm.ADOConnection1.inTransaction());

    // Stopped after the marks, before the commit: still nothing.
    const PaymentRun::Outcome late =
        pay(employees, kMarch, 2, [](int done, int total) { return done < total; });
    // Returning false only when done reaches total (4) stops the run after the marks and before
    // the commit; everything is still rolled back.
    EXPECT_EQ(late.kind, PaymentRun::Outcome::Cancelled);
    EXPECT_EQ(count(QStringLiteral("select count(*) from sfgzb")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jjgzl where yxbz = 0 or pc is not null")), 0);

    // The number was not used, so the next run takes it.
    const PaymentRun::Outcome paid = pay(employees);
    // Cancelled runs leave the month's number unused, so this run takes it.
    EXPECT_EQ(paid.batch, QStringLiteral("202403"));
    EXPECT_EQ(paid.paidEmployees, 3);
}

TEST_F(PaymentRunTest, ARunThatCannotTakeTheBooksPaysNothingAndSaysWhy) {
    const qint32 a = addEmployee(QStringLiteral("A01"), QStringLiteral("张三"));
    piece(a, "2024-03-05 09:00:00", 1, 10);
    const SelectionEntry employee = entry("A01");
    // A second connection to the same file holds an open write transaction, so the run cannot
    // start its own.
    OtherProgram other(dm.ADOConnection1.path());
    ASSERT_TRUE(other.holdWithWrite(QStringLiteral("update company set name = name")));
    const PaymentRun::Outcome outcome = pay({employee});
    // The other program commits only after pay returns, so its lock lasts for the whole run; its
    // commit is expected to return a null QString.
    EXPECT_EQ(other.commit(), QString());
    EXPECT_EQ(outcome.kind, PaymentRun::Outcome::Failed);
    // Only the opening of the message is compared; the text after it is not fixed.
    EXPECT_TRUE(outcome.message.startsWith(QStringLiteral("无法开始工资发放，没有发放任何工资：")))
        << outcome.message.toStdString();
    EXPECT_EQ(outcome.paidEmployees, 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from sfgzb")), 0);
    EXPECT_EQ(marked(a), 0);
}

TEST_F(PaymentRunTest, ARecordAtMidnightOfTheFirstDayIsPaidAsTheBudgetCountsIt) {
    const qint32 a = addEmployee(QStringLiteral("A01"), QStringLiteral("张三"));
    piece(a, "2024-03-10 00:00:00", 1, 7);
    // One second before the range starts, so neither the budget nor the payment may include its
    // 1000.
    piece(a, "2024-03-09 23:59:59", 1, 1000);
    const WageRange range = WageRange::days(QDate(2024, 3, 10), QDate(2024, 3, 10));
    // WageBudget works over the same range and mode. Its result is read through ADOConnection2,
    // and its 合计 of 7 must equal what the payment writes.
    WageBudget budget(dm);
    ASSERT_TRUE(budget.run({entry("A01")}, range, 2));
    DbQuery q(dm.ADOConnection2);
    OpenSql(budget.resultSql(), q, budget.resultParams());
    EXPECT_EQ(q.asCurrency(QStringLiteral("合计")), m("7"));

    EXPECT_EQ(pay({entry("A01")}, range).paidEmployees, 1);
    EXPECT_EQ(money(QStringLiteral("select jjgz from sfgzb")), m("7"));
    EXPECT_EQ(
        count(QStringLiteral("select count(*) from jjgzl where gzrq = '2024-03-10 00:00:00' and yxbz = 0")),
        1);
}

// Random books and ranges: every batch row holds, to the fen, the rounded sums
// of exactly the records marked with its batch, computed here from the
// records themselves; every record is unpaid or carries a batch that has its
// employee's row; and no record the run should have paid is left unpaid.
TEST_F(PaymentRunTest, ABatchPaysExactlyTheRoundedSumsOfTheRecordsItMarks) {
    // A fixed seed makes the random books identical on every run, so any failure can be replayed.
    QRandomGenerator random(20240315);
    const auto day = [&](int offset) { return QDate(2024, 2, 1).addDays(offset); };
    const auto stamp = [&](int offset) {
        // One stamp in four falls exactly at midnight, to test the first instant of each range.
        const int seconds = random.bounded(4) == 0 ? 0 : random.bounded(86400);
        return QDateTime(day(offset), QTime(0, 0).addSecs(seconds))
            .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    };
    QList<SelectionEntry> employees;
    std::map<QString, qint32> xhOf;
    // All the books are written inside one transaction and committed once every employee is
    // booked.
    Transaction books(dm.ADOConnection1);
    for (int i = 0; i < 12; ++i) {
        // bh runs from P00 to P11; odd-numbered employees are in 02 and even ones in 01.
        const QString bh = QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0'));
        xhOf[bh] = addEmployee(bh, QStringLiteral("职工%1").arg(i),
                               i % 2 ? QStringLiteral("02") : QStringLiteral("01"));
        employees << entry(bh);
        for (int r = random.bounded(0, 25); r > 0; --r) {
            // Quantity is 0.01 to 39.99 and price 0.0001 to 29.9999. One record in ten already
            // carries the OLD batch.
            piece(xhOf[bh], stamp(random.bounded(60)), random.bounded(1, 4000) / 100.0,
                  random.bounded(1, 300000) / 10000.0, 0,
                  random.bounded(10) == 0 ? QStringLiteral("OLD") : QString());
        }
        // Hours come in half steps from 0.5 to 9.5, at rates from 5 to 29.9999.
        for (int r = random.bounded(0, 6); r > 0; --r)
            time(xhOf[bh], stamp(random.bounded(60)), random.bounded(1, 20) / 2.0,
                 random.bounded(50000, 300000) / 10000.0);
        // Deductions carry either sign and are at most 199.9999 in size.
        for (int r = random.bounded(0, 6); r > 0; --r)
            deduction(xhOf[bh], stamp(random.bounded(60)),
                      (random.bounded(2) ? 1 : -1) * random.bounded(1, 2000000) / 10000.0);
    }
    books.commit();

    // Six runs over the same books, each paying only what earlier rounds left. The last run covers
    // WageRange::all(). Because the base month is fixed, each run takes the next free suffix.
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        const int first = random.bounded(60);
        const WageRange range =
            round == 5 ? WageRange::all() : WageRange::days(day(first), day(first + random.bounded(20)));
        // Picks mode 0, 1 or 2.
        const int mode = random.bounded(3);
        const PaymentRun::Outcome outcome = pay(employees, range, mode);
        ASSERT_EQ(outcome.kind, PaymentRun::Outcome::Paid);
        EXPECT_TRUE(outcome.errors.isEmpty());

        // The marked records' amounts per employee, from the records.
        std::map<QString, PieceWageAmounts> expected;
        DbQuery q(dm.ADOConnection1);
        OpenSql(QStringLiteral(
                    "select z.bh, r.sl, r.dj from jjgzl r join zgqk z on z.xh = r.zgxh where r.pc = :pc"),
                q, {{QStringLiteral(":pc"), outcome.batch}});
        for (q.first(); !q.eof(); q.next())
            expected[q.asString(0)].jjgz += Money::fromDouble(q.asDouble(2)).times(q.asDouble(1));
        OpenSql(QStringLiteral(
                    "select z.bh, r.gzsj, r.xsgz from jsgzl r join zgqk z on z.xh = r.zgxh where r.pc = :pc"),
                q, {{QStringLiteral(":pc"), outcome.batch}});
        for (q.first(); !q.eof(); q.next())
            expected[q.asString(0)].jsgz += Money::fromDouble(q.asDouble(2)).times(q.asDouble(1));
        OpenSql(QStringLiteral("select z.bh, r.je from kkjb r join zgqk z on z.xh = r.zgxh where r.pc = :pc"),
                q, {{QStringLiteral(":pc"), outcome.batch}});
        for (q.first(); !q.eof(); q.next())
            expected[q.asString(0)].kkjb += q.asCurrency(1);

        Money expectedTotal;
        int expectedRows = 0;
        for (auto& [bh, a] : expected) {
            // Each amount is rounded by itself, as gzjs does. An employee whose rounded amounts
            // total zero is expected to have no row.
            a = {a.jjgz.rounded(mode), a.jsgz.rounded(mode), a.kkjb.rounded(mode)};
            if (a.total() != Money()) {
                expectedTotal += a.total();
                ++expectedRows;
            }
        }
        OpenSql(QStringLiteral("select bh, jjgz, jsgz, kkjb from sfgzb where pc = :pc"), q,
                {{QStringLiteral(":pc"), outcome.batch}});
        Money paidTotal;
        EXPECT_EQ(q.recordCount(), expectedRows);
        EXPECT_EQ(outcome.paidEmployees, expectedRows);
        for (q.first(); !q.eof(); q.next()) {
            const PieceWageAmounts row{q.asCurrency(1), q.asCurrency(2), q.asCurrency(3)};
            EXPECT_EQ(row, expected[q.asString(0)]) << q.asString(0).toStdString();
            paidTotal += row.total();
        }
        EXPECT_EQ(paidTotal, expectedTotal);

        // Every record is unpaid, or carries a batch that has its employee's row.
        for (const char* table : {"jjgzl", "jsgzl", "kkjb"}) {
            // Unpaid means yxbz 1 with no pc. Paid means yxbz 0 with either OLD or a batch that
            // has an sfgzb row for the same bh.
            EXPECT_EQ(
                count(QStringLiteral("select count(*) from %1 r join zgqk z on z.xh = r.zgxh where "
                                     "not ((r.yxbz = 1 and r.pc is null) or (r.yxbz = 0 and (r.pc = 'OLD' or "
                                     "exists (select 1 from sfgzb s where s.pc = r.pc and s.bh = z.bh))))")
                          .arg(QLatin1String(table))),
                0)
                << table;
        }
        // What is still unpaid in the range belongs to employees whose amounts add up to 0.
        for (const auto& [bh, xh] : xhOf) {
            // gzjs over the same range and mode must find nothing, or only amounts adding to zero
            // that the run rightly skipped.
            const PieceWageAmounts left = gzjs(dm.ADOConnection1, xh, range, mode);
            EXPECT_TRUE(left == PieceWageAmounts() || left.total() == Money()) << bh.toStdString();
        }
    }
}

} // namespace
