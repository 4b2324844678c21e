/*
 * Checks MonthlySheet, which makes a month's wage sheet from the fixed wages, the seniority and
 * attendance wages, and the month's sfgzb payment rows, then reads it back as columns and rows.
 * make writes the month's ygzffb amounts and nygzdmb item names, and marks the month's cqb records
 * with the month in pc. columns and read then give titles and per-employee amounts, and
 * explainItem describes how one amount was found. The fixture builds a single month's data, and
 * state() snapshots the four tables make touches. Comparing snapshots shows that remaking repeats
 * itself and that a failed make changes nothing.
 */
#include "MonthlySheet.h"
#include "BooksFixture.h"
#include "DbError.h"
#include "FixedWages.h"

namespace {

// A clean account set with two fixed items (a wage and a deduction), three
// employees (one no longer working), their fixed wages, attendance records
// of June 2026 and two payment batches of that month; "now" is fixed.
class MonthlySheetTest : public BooksFixture {
protected:
    // These kqgzjsbf figures drive the attendance wage: 26 full days at 20, 15 taken off per day
    // of leave, and nothing paid once leave reaches 5 days.
    MonthlySheetTest() : BooksFixture(Books::clean()) {
        exec(
            QStringLiteral("insert into gzdmb(dm, mc, kk) values('001', '基本工资', 0), ('002', '房租', 1)"));
        exec(QStringLiteral("update kqgzjsbf set csz = 26 where csmc = :n"),
             {{QStringLiteral(":n"), FixedWages::kFullDays}});
        exec(QStringLiteral("update kqgzjsbf set csz = 20 where csmc = :n"),
             {{QStringLiteral(":n"), FixedWages::kDailyWage}});
        exec(QStringLiteral("update kqgzjsbf set csz = 15 where csmc = :n"),
             {{QStringLiteral(":n"), FixedWages::kLeaveDeduction}});
        exec(QStringLiteral("update kqgzjsbf set csz = 5 where csmc = :n"),
             {{QStringLiteral(":n"), FixedWages::kLeaveLimit}});
        const QDateTime longAgo(QDate(2020, 1, 1), QTime(0, 0));
        addEmployee(QStringLiteral("A01"), QStringLiteral("张三"), longAgo, QStringLiteral("在职"));
        addEmployee(QStringLiteral("A02"), QStringLiteral("李四"), now.addDays(-10), QStringLiteral("在职"));
        addEmployee(QStringLiteral("A03"), QStringLiteral("王五"), longAgo, QStringLiteral("离职"));
        // Every employee gets the seniority and attendance items at 0; make writes the computed
        // values back into these gdgz rows, as the last check of the first test shows.
        for (const char* bh : {"A01", "A02", "A03"}) {
            setFixed(QString::fromLatin1(bh), QStringLiteral("001"), 1000);
            setFixed(QString::fromLatin1(bh), QStringLiteral("002"), 200);
            setFixed(QString::fromLatin1(bh), FixedWages::kSeniorityItem, 0);
            setFixed(QString::fromLatin1(bh), FixedWages::kAttendanceItem, 0);
        }
        // The June leave counts toward A01's attendance wage; the 3 days dated to the last second
        // of May do not.
        addAttendance(QStringLiteral("A01"), QStringLiteral("2026-06-03 00:00:00"), QStringLiteral("请假"),
                      2);
        addAttendance(QStringLiteral("A01"), QStringLiteral("2026-05-31 23:59:59"), QStringLiteral("请假"),
                      3);
        // Two batches of the month add up; a batch of May does not count.
        addPayment(QStringLiteral("A01"), 300.25, 40, -10.5, QStringLiteral("202606"));
        // Both June rows of A01 carry the same pc, ny + "-1", yet the expected piece amount 400.35
        // is their sum.
        addPayment(QStringLiteral("A01"), 100.10, 0, 0, QStringLiteral("202606"));
        // A02 has only a May row, so its June payment columns are zero; A03's June row is left out
        // along with A03 itself.
        addPayment(QStringLiteral("A02"), 50, 0, 0, QStringLiteral("202605"));
        addPayment(QStringLiteral("A03"), 999, 0, 0, QStringLiteral("202606"));
    }

    void addEmployee(const QString& bh, const QString& xm, const QDateTime& hired, const QString& zt) {
        exec(QStringLiteral("insert into zgqk(bh, xm, gzsj, zt) values(:bh, :xm, :gzsj, :zt)"),
             {{QStringLiteral(":bh"), bh},
              {QStringLiteral(":xm"), xm},
              {QStringLiteral(":gzsj"), hired},
              {QStringLiteral(":zt"), zt}});
    }
    void setFixed(const QString& bh, const QString& item, double je) {
        exec(QStringLiteral("insert into gdgz(zgbh, gzxmdm, je) values(:bh, :dm, :je)"),
             {{QStringLiteral(":bh"), bh}, {QStringLiteral(":dm"), item}, {QStringLiteral(":je"), je}});
    }
    void addAttendance(const QString& bh, const QString& rq, const QString& lx, int ts) {
        exec(QStringLiteral("insert into cqb(zgbh, rq, lx, ts) values(:bh, :rq, :lx, :ts)"),
             {{QStringLiteral(":bh"), bh},
              {QStringLiteral(":rq"), rq},
              {QStringLiteral(":lx"), lx},
              {QStringLiteral(":ts"), ts}});
    }
    void addPayment(const QString& bh, double jjgz, double jsgz, double kkjb, const QString& ny) {
        exec(
            QStringLiteral(
                "insert into sfgzb(bh, xm, jjgz, jsgz, kkjb, pc, ny) values(:bh, 'x', :j, :s, :k, :pc, :ny)"),
            {{QStringLiteral(":bh"), bh},
             {QStringLiteral(":j"), jjgz},
             {QStringLiteral(":s"), jsgz},
             {QStringLiteral(":k"), kkjb},
             {QStringLiteral(":pc"), ny + QStringLiteral("-1")},
             {QStringLiteral(":ny"), ny}});
    }
    // Unlike the helper in FixedWagesTest, a missing row reads as 0 here.
    Money fixed(const QString& bh, const QString& item) {
        return Money::fromDouble(
            value(QStringLiteral("select je from gdgz where zgbh = :bh and gzxmdm = :dm"),
                  {{QStringLiteral(":bh"), bh}, {QStringLiteral(":dm"), item}})
                .toDouble());
    }
    // Every row of a table, as text, for comparing a table before and after.
    QStringList rows(const QString& select) {
        // Fields are joined with '|', and a null becomes empty text, so an unmarked pc shows as
        // nothing after the bar.
        QStringList result;
        DbQuery q(dm.ADOConnection1);
        OpenSql(select, q);
        for (; !q.eof(); q.next()) {
            QStringList fields;
            for (int i = 0; i < q.fieldCount(); ++i)
                fields << q.value(i).toString();
            result << fields.join(QLatin1Char('|'));
        }
        return result;
    }
    // Covers everything make writes: amounts, the month's item names, attendance marks and fixed
    // wages; each select is ordered, so the comparison does not depend on storage order.
    QStringList state() {
        return rows(QStringLiteral("select zgbh, xm, gzxmdm, je, ny from ygzffb order by zgbh, gzxmdm")) +
               rows(QStringLiteral("select dm, mc, ny from nygzdmb order by dm")) +
               rows(QStringLiteral("select zgbh, rq, pc from cqb order by rq")) +
               rows(QStringLiteral("select zgbh, gzxmdm, je from gdgz order by zgbh, gzxmdm"));
    }
    // The column list comes from columns() and is handed to read; pieceColumns must match how the
    // month was made.
    MonthlySheet::Sheet sheet(bool pieceColumns = true) {
        return MonthlySheet::read(dm.ADOConnection1, june,
                                  MonthlySheet::columns(dm.ADOConnection1, june, pieceColumns));
    }

    const QDateTime now{QDate(2026, 6, 30), QTime(12, 0)};
    // fromText returns an optional, dereferenced here on the assumption that "202606" parses.
    const WageMonth june = *WageMonth::fromText(QStringLiteral("202606"));
};

TEST_F(MonthlySheetTest, MakesOneRowPerWorkingEmployeeWithDeductionsNegativeAndTheMonthsBatchesAddedUp) {
    ASSERT_FALSE(MonthlySheet::exists(dm.ADOConnection1, june));
    MonthlySheet::make(dm.ADOConnection1, june, true, now);
    ASSERT_TRUE(MonthlySheet::exists(dm.ADOConnection1, june));

    const MonthlySheet::Sheet s = sheet();
    QStringList titles;
    for (const MonthlySheet::Column& c : s.columns)
        titles << c.title;
    // The fixed items come first in the order 001, 002, then seniority and attendance, then the
    // three columns taken from sfgzb's jjgz, jsgz and kkjb.
    EXPECT_EQ(titles,
              (QStringList{QStringLiteral("基本工资"), QStringLiteral("房租"), QStringLiteral("工龄工资"),
                           QStringLiteral("考勤工资"), QStringLiteral("计件工资"), QStringLiteral("计时工资"),
                           QStringLiteral("扣款加班")}));
    // A03's zt is not the value written for A01 and A02, so A03 gets no row, though it has fixed
    // wages and a June payment.
    ASSERT_EQ(s.rows.size(), 2); // 王五 no longer works here
    const MonthlySheet::Row& a = s.rows[0];
    EXPECT_EQ(a.xm, QStringLiteral("张三"));
    // 1000 − 200, seniority 6 whole years = 6 steps of 50, attendance 26 × 20 − 2 × 15 (May's
    // leave does not count), piece 300.25 + 100.10, time 40, deductions −10.5.
    const QList<Money> expected{Money::fromDouble(1000),
                                Money::fromDouble(-200),
                                Money::fromDouble(300),
                                Money::fromDouble(490),
                                Money::fromString(QStringLiteral("400.35")),
                                Money::fromDouble(40),
                                Money::fromDouble(-10.5)};
    // Item 002, with kk 1, comes out as −200 even though gdgz holds +200.
    EXPECT_EQ(a.amounts, expected);
    // 1000 − 200 + 300 + 490 + 400.35 + 40 − 10.5 = 2019.85.
    EXPECT_EQ(a.total, Money::fromString(QStringLiteral("2019.85")));
    const MonthlySheet::Row& b = s.rows[1];
    // Hired 10 days ago: 10 days of attendance wage; no batch of June.
    EXPECT_EQ(b.amounts.mid(3), (QList<Money>{Money::fromDouble(200), Money(), Money(), Money()}));
    // 1000 − 200 + 0 seniority (under a year) + 200 = 1000.
    EXPECT_EQ(b.total, Money::fromDouble(1000));

    // The month's attendance records are marked, May's are not.
    EXPECT_EQ(
        rows(QStringLiteral("select rq, pc from cqb order by rq")),
        (QStringList{QStringLiteral("2026-05-31 23:59:59|"), QStringLiteral("2026-06-03 00:00:00|202606")}));

    // The stored amounts are what the one-employee functions give (before marking).
    exec(QStringLiteral("update cqb set pc = null"));
    for (const QString& bh : {QStringLiteral("A01"), QStringLiteral("A02")}) {
        // The dereference holds because glgzjsbf's id 2 row is still present here.
        EXPECT_EQ(fixed(bh, FixedWages::kSeniorityItem),
                  *FixedWages::GetWorkAgeSalary(dm.ADOConnection1, bh, now));
        EXPECT_EQ(fixed(bh, FixedWages::kAttendanceItem),
                  FixedWages::GetKqGz(dm.ADOConnection1, bh, june.text(), now));
    }
}

TEST_F(MonthlySheetTest, RemakingGivesTheSameSheetAndWithoutPieceWagesLeavesThemOut) {
    MonthlySheet::make(dm.ADOConnection1, june, true, now);
    const QStringList first = state();
    MonthlySheet::make(dm.ADOConnection1, june, true, now);
    // state() includes gdgz, so the recomputed seniority and attendance values written back there
    // must match as well.
    EXPECT_EQ(state(), first); // the attendance marks were cleared first: the same attendance wage

    MonthlySheet::make(dm.ADOConnection1, june, false, now);
    // Piece columns are stored under item codes beginning with J; remaking without them removes
    // the earlier ones rather than keeping them.
    EXPECT_EQ(value(QStringLiteral("select count(*) from ygzffb where gzxmdm like 'J%'")).toInt(), 0);
    // 1000 − 200 + 300 + 490 = 1590, the total without the three payment columns.
    EXPECT_EQ(sheet(false).rows[0].total, Money::fromDouble(1590));
}

TEST_F(MonthlySheetTest, AFailedRemakeLeavesTheOldSheetMarksAndAmounts) {
    MonthlySheet::make(dm.ADOConnection1, june, true, now);
    // Figures that would change the amounts if the remake got through.
    exec(QStringLiteral("update kqgzjsbf set csz = 30 where csmc = :n"),
         {{QStringLiteral(":n"), FixedWages::kDailyWage}});
    exec(QStringLiteral("update glgzjsbf set csz = 100 where id = 2"));

    // Refused at the payment check: no batch paid for July.
    const WageMonth july = *WageMonth::fromText(QStringLiteral("202607"));
    // July is first made without piece wages, so withJuly holds a second month alongside June's.
    MonthlySheet::make(dm.ADOConnection1, july, false, now);
    const QStringList withJuly = state();
    // Piece wages are asked for, but sfgzb has no July rows, so make throws and nothing of this
    // attempt is kept.
    EXPECT_THROW(MonthlySheet::make(dm.ADOConnection1, july, true, now), DbError);
    EXPECT_EQ(state(), withJuly);

    // A failure in the middle (after the amounts and marks were written).
    exec(QStringLiteral("create temp trigger fail_names before insert on nygzdmb "
                        "begin select raise(abort, 'injected'); end"));
    EXPECT_THROW(MonthlySheet::make(dm.ADOConnection1, june, true, now), DbError);
    // The trigger is dropped so that the following case fails only for its own reason.
    exec(QStringLiteral("drop trigger fail_names"));
    EXPECT_EQ(state(), withJuly);

    // A step of 0 months is an error that makes nothing.
    exec(QStringLiteral("update glgzjsbf set csz = 0 where id = 1"));
    // A step of 0 months, refused in FixedWagesTest, also stops the whole make here.
    EXPECT_THROW(MonthlySheet::make(dm.ADOConnection1, june, true, now), DbError);
    EXPECT_EQ(state(), withJuly);
}

TEST_F(MonthlySheetTest, ItemNamesAreTitlesOnlyAndAMonthKeepsTheNamesItWasMadeWith) {
    // A title with a space, one with a quote, one equal to the total's title, and two that are
    // alike must all come through as stored.
    exec(QStringLiteral("update gzdmb set mc = '基本 工资' where dm = '001'"));
    exec(QStringLiteral("insert into gzdmb(dm, mc, kk) values('003', 'a''b', 0), ('004', '合计', 0), "
                        "('005', '补贴', 0), ('006', '补贴', 0)"));
    setFixed(QStringLiteral("A01"), QStringLiteral("003"), 1);
    setFixed(QStringLiteral("A01"), QStringLiteral("004"), 2);
    setFixed(QStringLiteral("A01"), QStringLiteral("005"), 3);
    setFixed(QStringLiteral("A01"), QStringLiteral("006"), 4);
    // The item names are copied into nygzdmb when the month is made, so renaming 003 in gzdmb
    // afterwards must not change June's title.
    MonthlySheet::make(dm.ADOConnection1, june, false, now);
    exec(QStringLiteral("update gzdmb set mc = '改过的名字' where dm = '003'"));

    const MonthlySheet::Sheet s = sheet(false);
    QStringList titles;
    for (const MonthlySheet::Column& c : s.columns)
        titles << c.title;
    EXPECT_EQ(titles, (QStringList{QStringLiteral("基本 工资"), QStringLiteral("房租"), QStringLiteral("a'b"),
                                   QStringLiteral("合计"), QStringLiteral("补贴"), QStringLiteral("补贴"),
                                   QStringLiteral("工龄工资"), QStringLiteral("考勤工资")}));
    EXPECT_EQ(s.rows[0].amounts.mid(2, 4), (QList<Money>{Money::fromDouble(1), Money::fromDouble(2),
                                                         Money::fromDouble(3), Money::fromDouble(4)}));
    // 1000 − 200 + 300 + 490 + (1 + 2 + 3 + 4) = 1600; the item titled 合计 is summed like any
    // other.
    EXPECT_EQ(s.rows[0].total, Money::fromDouble(1000 - 200 + 300 + 490 + 10));
}

} // namespace

namespace {

// explainItem takes the month, the row's bh, one column and the amount shown, and returns text;
// each case lists pieces that text must contain.
TEST_F(MonthlySheetTest, EveryFixedItemExplainsItself) {
    MonthlySheet::make(dm.ADOConnection1, june, true, now);
    const MonthlySheet::Sheet s = sheet();
    const MonthlySheet::Row& a = s.rows[0];
    // Column 2 traces the seniority wage: from 2020-01-01 to now is 77 months, 77 ÷ 12 rounds down
    // to 6 steps, and 6 × 50 = 300. Column 3 compares the recomputed 490 with the sheet's amount.
    const struct {
        int column;
        QStringList holds;
    } cases[] = {
        {0, {QStringLiteral("基本工资（项目代码 001）"), QStringLiteral("1000.00 元")}},
        {1, {QStringLiteral("扣款项目"), QStringLiteral("-200.00 元")}},
        {2,
         {QStringLiteral("2020-01-01"), QStringLiteral("77 个月"), QStringLiteral("取整(77 ÷ 12) = 6 档"),
          QStringLiteral("300.00 元")}},
        {3, {QStringLiteral("请假 2 天"), QStringLiteral("490.00 元，与表中金额相符")}},
    };
    for (const auto& c : cases) {
        const QString text = MonthlySheet::explainItem(dm.ADOConnection1, june, a.bh, s.columns[c.column],
                                                       a.amounts[c.column], now);
        for (const QString& part : c.holds)
            EXPECT_TRUE(text.contains(part)) << qPrintable(text) << " lacks " << qPrintable(part);
    }
    // A changed fixed wage is named as what a remake would take.
    exec(QStringLiteral("update gdgz set je = 1200 where zgbh = 'A01' and gzxmdm = '001'"));
    // The sheet still holds 1000 while gdgz now holds 1200, and the text must quote the new
    // figure.
    EXPECT_TRUE(MonthlySheet::explainItem(dm.ADOConnection1, june, a.bh, s.columns[0], a.amounts[0], now)
                    .contains(QStringLiteral("现在的固定工资是 1200.00 元")));
}

} // namespace
