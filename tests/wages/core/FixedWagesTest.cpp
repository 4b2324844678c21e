/*
 * Checks the single-employee fixed-wage rules against a fresh account set. GetWorkAgeSalary turns
 * months of service into whole steps. GetKqGz builds a month's attendance wage from the kqgzjsbf
 * parameters and cqb records. CalSalary and ComputedAmount total an employee's gdgz rows, and
 * FixedWageBatch changes one item for a list of employees. The fixture's helpers write straight
 * into the tables through exec and read back through value, and every call that counts days or
 * months gets the same fixed now, so the counts never depend on when the tests run.
 */
#include "FixedWages.h"
#include "BooksFixture.h"
#include "DbError.h"
#include "FixedWageBatch.h"

namespace {

using FixedWages::GetKqGz;
using FixedWages::GetWorkAgeSalary;

// A clean account set (its wage items and parameters as set up) with the
// employees the tests add; "now" is fixed.
class FixedWagesTest : public BooksFixture {
protected:
    // Each test starts from Books::clean(), so a parameter one test changes never reaches another.
    FixedWagesTest() : BooksFixture(Books::clean()) {}

    // A null hired value leaves gzsj empty, the case GetWorkAgeSalary must answer with zero; xm is
    // built from bh, so every added row has a name.
    void addEmployee(const QString& bh, const QVariant& hired = QVariant()) {
        exec(QStringLiteral("insert into zgqk(bh, xm, gzsj, zt) values(:bh, :xm, :gzsj, '在职')"),
             {{QStringLiteral(":bh"), bh},
              {QStringLiteral(":xm"), QStringLiteral("职工") + bh},
              {QStringLiteral(":gzsj"), hired}});
    }
    // Only changes an existing kqgzjsbf row; a name with no row changes nothing, which is why a
    // missing parameter is tested with a delete instead.
    void setAttendance(const QString& name, double value) {
        exec(QStringLiteral("update kqgzjsbf set csz = :v where csmc = :n"),
             {{QStringLiteral(":v"), value}, {QStringLiteral(":n"), name}});
    }
    // pc stays null unless given; a record whose pc already holds the month is one that month's
    // wage has already counted.
    void addAbsence(const QString& bh, const QString& rq, const QString& lx, int ts,
                    const QVariant& pc = QVariant()) {
        exec(QStringLiteral("insert into cqb(zgbh, rq, lx, ts, pc) values(:bh, :rq, :lx, :ts, :pc)"),
             {{QStringLiteral(":bh"), bh},
              {QStringLiteral(":rq"), rq},
              {QStringLiteral(":lx"), lx},
              {QStringLiteral(":ts"), ts},
              {QStringLiteral(":pc"), pc}});
    }
    void setFixed(const QString& bh, const QString& item, double je) {
        exec(QStringLiteral("insert into gdgz(zgbh, gzxmdm, je) values(:bh, :dm, :je)"),
             {{QStringLiteral(":bh"), bh}, {QStringLiteral(":dm"), item}, {QStringLiteral(":je"), je}});
    }
    // A missing row reads as −1 unit rather than zero, so a test can tell an item that was never
    // written from one set or clamped to 0.
    Money fixed(const QString& bh, const QString& item) {
        const QVariant v = value(QStringLiteral("select je from gdgz where zgbh = :bh and gzxmdm = :dm"),
                                 {{QStringLiteral(":bh"), bh}, {QStringLiteral(":dm"), item}});
        return v.isNull() ? Money::fromUnits(-1) : Money::fromDouble(v.toDouble());
    }

    // Service and attendance are counted up to this instant rather than the clock, so
    // now.addDays(-1218) always means 40 months.
    const QDateTime now{QDate(2026, 6, 30), QTime(12, 0)};
};

TEST_F(FixedWagesTest, SeniorityWageCountsWholeStepsOfMonthsOfService) {
    // 12 months and 50 yuan a step, as the clean set comes.
    addEmployee(QStringLiteral("0001"), now.addDays(-1218)); // 40 months
    // 11 whole months give 0 steps of 12, hence zero and not an error.
    addEmployee(QStringLiteral("0002"), now.addDays(-335));  // 11 months
    addEmployee(QStringLiteral("0003"));                     // no hire date
    EXPECT_EQ(GetWorkAgeSalary(dm.ADOConnection1, QStringLiteral("0001"), now), Money::fromDouble(150));
    EXPECT_EQ(GetWorkAgeSalary(dm.ADOConnection1, QStringLiteral("0002"), now), Money());
    EXPECT_EQ(GetWorkAgeSalary(dm.ADOConnection1, QStringLiteral("0003"), now), Money());

    // Setting the id 1 parameter row to 0 gives a step of 0 months, from which no count of steps
    // can be taken, so the call must throw instead of returning.
    exec(QStringLiteral("update glgzjsbf set csz = 0 where id = 1"));
    try {
        GetWorkAgeSalary(dm.ADOConnection1, QStringLiteral("0001"), now);
        ADD_FAILURE() << "a step of 0 months was taken";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("每档月数"))) << qPrintable(e.text());
    }
    // With the id 2 parameter row deleted the result is nullopt rather than zero; ComputedAmount
    // answers nullopt by keeping the stored amount.
    exec(QStringLiteral("delete from glgzjsbf where id = 2"));
    EXPECT_EQ(GetWorkAgeSalary(dm.ADOConnection1, QStringLiteral("0001"), now), std::nullopt);
}

TEST_F(FixedWagesTest, AttendanceWageDeductsLeaveAndWithholdsAtTheLimits) {
    setAttendance(FixedWages::kFullDays, 26);
    setAttendance(FixedWages::kDailyWage, 20);
    setAttendance(FixedWages::kLeaveDeduction, 15);
    setAttendance(FixedWages::kLeaveLimit, 5);
    setAttendance(FixedWages::kLateLimit, 1);
    const QDateTime longAgo(QDate(2020, 1, 1), QTime(0, 0));
    const QString june = QStringLiteral("202606");
    struct Case {
        const char* bh;
        QVariant hired;
        QList<std::tuple<const char*, const char*, int, QVariant>> records; // rq, lx, ts, pc
        double wage;
    };
    // A: 26 × 20 − 2 × 15 = 490. B: 3 + 2 = 5 days of leave reach the limit 5, so nothing is paid;
    // the record at 23:59:59 on the 30th counts although it falls after now. C: one late day
    // reaches the late limit 1. D: 10 days × 20 = 200. F: nothing is taken off, because the May
    // record lies outside the month and the June absence already carries pc 202606, so 26 × 20 =
    // 520.
    const QList<Case> cases = {
        {"A", longAgo, {{"2026-06-03 00:00:00", "请假", 2, {}}}, 490},
        {"B", longAgo, {{"2026-06-03 00:00:00", "请假", 3, {}}, {"2026-06-30 23:59:59", "请假", 2, {}}}, 0},
        {"C", longAgo, {{"2026-06-10 08:00:00", "迟到", 1, {}}}, 0},
        {"D", now.addDays(-10), {}, 200},
        {"E", now.addDays(5), {}, 0}, // hired after now: no day, not a negative count
        {"F",
         longAgo,
         {{"2026-05-31 23:59:59", "请假", 9, {}},                        // another month
          {"2026-06-04 00:00:00", "旷工", 4, QStringLiteral("202606")}}, // already counted
         520},
    };
    // Each case adds its own employee, so records from earlier cases never touch a later one.
    for (const Case& c : cases) {
        const QString bh = QString::fromLatin1(c.bh);
        addEmployee(bh, c.hired);
        for (const auto& [rq, lx, ts, pc] : c.records)
            addAbsence(bh, QString::fromUtf8(rq), QString::fromUtf8(lx), ts, pc);
        EXPECT_EQ(GetKqGz(dm.ADOConnection1, bh, june, now), Money::fromDouble(c.wage)) << c.bh;
    }
    // A limit of 0 withholds everybody's wage; a missing parameter gives 0.
    setAttendance(FixedWages::kEarlyLimit, 0);
    EXPECT_EQ(GetKqGz(dm.ADOConnection1, QStringLiteral("D"), june, now), Money());
    setAttendance(FixedWages::kEarlyLimit, 3);
    // kEarlyLimit is restored first, so the missing daily wage is the only reason D's result falls
    // from 200 to 0.
    exec(QStringLiteral("delete from kqgzjsbf where csmc = :n"),
         {{QStringLiteral(":n"), FixedWages::kDailyWage}});
    EXPECT_EQ(GetKqGz(dm.ADOConnection1, QStringLiteral("D"), june, now), Money());
}

TEST_F(FixedWagesTest, TotalAndComputedColumnTakeDeductionsAndComputedItems) {
    // A1 is an ordinary item and A2 has kk 1; the totals below show A2's amount being subtracted.
    exec(QStringLiteral("insert into gzdmb(dm, mc, kk, autocal) values('A1', '基本工资', 0, 0), "
                        "('A2', '社保扣款', 1, 0)"));
    addEmployee(QStringLiteral("0001"), now.addDays(-1218));
    addEmployee(QStringLiteral("0002"));
    // An employee with no gdgz rows totals zero.
    EXPECT_EQ(FixedWages::CalSalary(dm.ADOConnection1, QStringLiteral("0002"), now), Money());
    setFixed(QStringLiteral("0001"), QStringLiteral("A1"), 300);
    setFixed(QStringLiteral("0001"), QStringLiteral("A2"), 100);
    EXPECT_EQ(FixedWages::CalSalary(dm.ADOConnection1, QStringLiteral("0001"), now), Money::fromDouble(200));
    setFixed(QStringLiteral("0001"), QStringLiteral("GL"), 7);
    setFixed(QStringLiteral("0001"), QStringLiteral("KQ"), 9);
    // The stored 7 and 9 are not used: GL is replaced by the seniority wage of 150 for 40 months
    // and KQ counts as 0, so 300 − 100 + 150 + 0 = 350.
    EXPECT_EQ(FixedWages::CalSalary(dm.ADOConnection1, QStringLiteral("0001"), now), Money::fromDouble(350));

    using FixedWages::ComputedAmount;
    const Money je = Money::fromDouble(200);
    const std::optional<Money> seniority = Money::fromDouble(150);
    // With the third field set, as A2's kk is, the result is −je; a KQ item flagged as computed
    // with no method gives zero.
    EXPECT_EQ(ComputedAmount({QStringLiteral("A2"), je, true, false, {}}, seniority), -je);
    EXPECT_EQ(ComputedAmount({QStringLiteral("KQ"), je, false, true, {}}, seniority), Money());
    EXPECT_EQ(
        ComputedAmount({QStringLiteral("GL"), je, false, true, FixedWages::kSeniorityMethod}, seniority),
        *seniority);
    // Without a seniority figure, the seniority method falls back to the stored je.
    EXPECT_EQ(
        ComputedAmount({QStringLiteral("GL"), je, false, true, FixedWages::kSeniorityMethod}, std::nullopt),
        je);
}

TEST_F(FixedWagesTest, BatchAdjustsExactlyAndClampsEveryNegativeAmount) {
    exec(QStringLiteral("insert into gzdmb(dm, mc, kk, autocal) values('A1', '基本工资', 0, 0)"));
    for (const char* bh : {"0001", "0002", "0003"})
        addEmployee(QString::fromLatin1(bh));
    setFixed(QStringLiteral("0001"), QStringLiteral("A1"), 300);
    // 0003 is never in the list passed to run, yet its −20 reads 0 after the first run: the clamp
    // covers every row of the item, not only the employees changed.
    setFixed(QStringLiteral("0003"), QStringLiteral("A1"), -20); // left over from before
    FixedWageBatch batch(dm.ADOConnection1);
    using Op = FixedWageBatch::Operator;
    const QList<FixedWageBatch::Employee> both = {{QStringLiteral("0001"), QStringLiteral("甲")},
                                                  {QStringLiteral("0002"), QStringLiteral("乙")}};
    const auto amounts = [&] {
        return QList<Money>{fixed(QStringLiteral("0001"), QStringLiteral("A1")),
                            fixed(QStringLiteral("0002"), QStringLiteral("A1")),
                            fixed(QStringLiteral("0003"), QStringLiteral("A1"))};
    };

    // 0001: 300 + 100 = 400. 0002 gets a new row holding 0 + 100.
    batch.run(both, QStringLiteral("A1"), Op::Add, Money::fromDouble(100)); // 0002 lacked it
    EXPECT_EQ(amounts(), (QList<Money>{Money::fromDouble(400), Money::fromDouble(100), Money()}));
    // 400 − 150 = 250. For 0002, 100 − 150 = −50, which is clamped to zero.
    batch.run(both, QStringLiteral("A1"), Op::Subtract, Money::fromDouble(150));
    EXPECT_EQ(amounts(), (QList<Money>{Money::fromDouble(250), Money(), Money()}));
    batch.run(both, QStringLiteral("A1"), Op::Divide, Money::fromDouble(3));
    // The quotient keeps four decimals, 250 ÷ 3 = 83.3333, rather than being rounded to the fen.
    EXPECT_EQ(amounts()[0], Money::fromUnits(833333)); // 83.3333
    // Dividing by zero, and naming an item that gzdmb lacks, both throw rather than write.
    EXPECT_THROW(batch.run(both, QStringLiteral("A1"), Op::Divide, Money()), DbError);
    EXPECT_THROW(batch.run(both, QStringLiteral("ZZ"), Op::Set, Money()), DbError);
    batch.run(both, QStringLiteral("A1"), Op::Multiply, Money());
    EXPECT_EQ(amounts(), (QList<Money>{Money(), Money(), Money()}));

    // A computed item is only added, with 0; amounts already there stay.
    setFixed(QStringLiteral("0001"), QStringLiteral("GL"), 150);
    batch.run(both, QStringLiteral("GL"), Op::Set, Money::fromDouble(999));
    EXPECT_EQ(fixed(QStringLiteral("0001"), QStringLiteral("GL")), Money::fromDouble(150));
    EXPECT_EQ(fixed(QStringLiteral("0002"), QStringLiteral("GL")), Money());

    // A failure half-way leaves every amount and row as it was.
    batch.run(both, QStringLiteral("A1"), Op::Set, Money::fromDouble(10));
    // The trigger aborts only the update of 0002's row; 0001 comes first in the list, and its
    // amount must still read 10 afterwards.
    exec(QStringLiteral("create trigger refuse before update on gdgz when new.zgbh = '0002' "
                        "begin select raise(abort, '不许改'); end"));
    const QList<FixedWageBatch::Employee> three =
        both + QList<FixedWageBatch::Employee>{{QStringLiteral("0003"), QStringLiteral("丙")}};
    // With its row deleted, 0003 would need an insert; fixed() reading −1 unit afterwards shows
    // that no inserted row was kept either.
    exec(QStringLiteral("delete from gdgz where zgbh = '0003'"));
    try {
        batch.run(three, QStringLiteral("A1"), Op::Add, Money::fromDouble(5));
        ADD_FAILURE() << "the refused update was passed over";
    } catch (const DbError& e) {
        // The error text names the employee whose row was refused.
        EXPECT_TRUE(e.text().contains(QStringLiteral("0002"))) << qPrintable(e.text());
    }
    EXPECT_EQ(amounts(), (QList<Money>{Money::fromDouble(10), Money::fromDouble(10), Money::fromUnits(-1)}));
}

} // namespace
