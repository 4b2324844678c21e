/*
 * Tests WageBudget, which works out one wage row per selected employee (piece, time, deduction and
 * total) and keeps those rows in the system table gzb, reached through the second connection. The
 * fixture adds three employees, and their March records give known figures. shown reads a budget's
 * rows back through its own resultSql and resultParams. The tests check that progress is reported
 * for each entry and that two budgets keep apart. They also check that rerunning a budget replaces
 * only its rows and that a stopped or failed run leaves it empty. Constructing a budget clears gzb
 * rows left behind by ended programs.
 */
#include "WageBudget.h"
#include "ShowErrors.h"
#include "WageFixture.h"

#include <memory>

namespace {

const WageRange kMarch = WageRange::days(QDate(2024, 3, 1), QDate(2024, 3, 31));

class WageBudgetTest : public WageFixture {
protected:
    WageBudgetTest() {
        const qint32 a = addEmployee(QStringLiteral("A01"), QStringLiteral("张三"));
        const qint32 b = addEmployee(QStringLiteral("B01"), QStringLiteral("李四"), QStringLiteral("02"));
        addEmployee(QStringLiteral("C01"), QStringLiteral("王五"));
        // A01 gets 10 × 1.26 = 12.60 by piece and 20.00 for the time record, 32.60 in all. B01
        // gets only the −5.50 deduction, and C01 has no records, so it shows zeros.
        piece(a, "2024-03-05 09:00:00", 10, 1.26);
        time(a, "2024-03-05 17:00:00", 2, 10);
        deduction(b, "2024-03-05 10:00:00", -5.5);
    }

    // The budget's rows as "bh xm cjdm 计件 计时 扣款 合计", by number.
    QStringList shown(const WageBudget& budget) {
        DbQuery q(dm.ADOConnection2);
        OpenSql(budget.resultSql(), q, budget.resultParams());
        // The loop below reads cells by position, so the column order is checked first.
        EXPECT_EQ(q.fieldNames(),
                  QStringList({QStringLiteral("bh"), QStringLiteral("xm"), QStringLiteral("cjdm"),
                               QStringLiteral("计件工资"), QStringLiteral("计时工资"),
                               QStringLiteral("扣款加班"), QStringLiteral("合计")}));
        QStringList lines;
        for (q.first(); !q.eof(); q.next()) {
            QStringList cells{q.asString(0), q.asString(1), q.asString(2)};
            // Columns 3 to 6 are the money columns, written at two decimals so they compare with
            // the expected text.
            for (int i = 3; i < 7; ++i)
                cells << q.asCurrency(i).toString(2);
            lines << cells.join(QLatin1Char(' '));
        }
        return lines;
    }
    qint64 systemCount(const QString& sql) {
        DbQuery q(dm.ADOConnection2);
        OpenSql(sql, q);
        return q.asInt(0);
    }
};

TEST_F(WageBudgetTest, EachBudgetShowsAndReplacesOnlyItsOwnRows) {
    auto first = std::make_unique<WageBudget>(dm);
    WageBudget second(dm);
    QList<int> progress;
    // Each call is encoded as done * 10 + total, so 13, 23, 33 means one call after each of the
    // three entries, each with a total of 3. Returning true lets the run go on.
    ASSERT_TRUE(first->run({entry("A01"), entry("B01"), entry("C01")}, kMarch, 1, [&](int done, int total) {
        progress << done * 10 + total;
        return true;
    }));
    EXPECT_EQ(progress, QList<int>({13, 23, 33}));
    // Given as selected: the number, name and workshop are the selection's;
    // a number the account set does not know gives a row of zeros.
    ASSERT_TRUE(second.run({{QStringLiteral("A01"), QStringLiteral("别名"), QStringLiteral("09")},
                            {QStringLiteral("ZZ"), QStringLiteral("外人"), QStringLiteral("01")}},
                           WageRange::all(), 2));

    // The second budget's run has left the first one's rows as they were.
    EXPECT_EQ(shown(*first), QStringList({QStringLiteral("A01 张三 01 12.60 20.00 0.00 32.60"),
                                          QStringLiteral("B01 李四 02 0.00 0.00 -5.50 -5.50"),
                                          QStringLiteral("C01 王五 01 0.00 0.00 0.00 0.00")}));
    EXPECT_EQ(shown(second), QStringList({QStringLiteral("A01 别名 09 12.60 20.00 0.00 32.60"),
                                          QStringLiteral("ZZ 外人 01 0.00 0.00 0.00 0.00")}));

    // Rerunning with B01 alone keeps only B01's row, and with 0 as the third argument the −5.50
    // deduction comes out as −6.00.
    ASSERT_TRUE(first->run({entry("B01")}, kMarch, 0));
    EXPECT_EQ(shown(*first), QStringList({QStringLiteral("B01 李四 02 0.00 0.00 -6.00 -6.00")}));
    // The second budget still has its two rows, so the rerun replaced only the first budget's
    // rows.
    EXPECT_EQ(shown(second).size(), 2);

    // Nothing is written to the account set.
    EXPECT_EQ(value(QStringLiteral("select count(*) from sfgzb")).toInt(), 0);
    // The one piece record is still unpaid and has no batch, so running a budget leaves the
    // records untouched.
    EXPECT_EQ(value(QStringLiteral("select count(*) from jjgzl where yxbz = 1 and pc is null")).toInt(), 1);

    // Destroying the first budget takes its row out of gzb, and the second budget's two rows
    // remain.
    first.reset();
    EXPECT_EQ(systemCount(QStringLiteral("select count(*) from gzb")), 2);
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(WageBudgetTest, AFailedOrStoppedRunLeavesTheBudgetEmpty) {
    WageBudget budget(dm);
    const QList<SelectionEntry> all{entry("A01"), entry("B01"), entry("C01")};
    ASSERT_TRUE(budget.run(all, kMarch, 2));

    // The callback returns false when done reaches 2, which stops the run after the first entry.
    // The earlier successful result is cleared as well.
    EXPECT_FALSE(budget.run(all, kMarch, 2, [](int done, int) { return done < 2; }));
    EXPECT_TRUE(budget.cancelled());
    EXPECT_TRUE(shown(budget).isEmpty());

    ASSERT_TRUE(budget.run(all, kMarch, 2));
    DbQuery q(dm.ADOConnection2);
    // The temporary trigger aborts the insert of B01's row, so the run fails with a database error
    // rather than being cancelled.
    ExecSql(QStringLiteral("create temp trigger refuse_row before insert on gzb when new.bh = 'B01' "
                           "begin select raise(abort, '拒绝预算'); end"),
            q);
    EXPECT_FALSE(budget.run(all, kMarch, 2));
    EXPECT_FALSE(budget.cancelled());
    EXPECT_TRUE(shown(budget).isEmpty());
    // As the budget window shows it.
    ASSERT_TRUE(budget.failure());
    // The failure becomes a single message whose text carries the trigger's abort message.
    showFailure(messages, QStringLiteral("预算"), *budget.failure());
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts().first().contains(QStringLiteral("拒绝预算")));
}

TEST_F(WageBudgetTest, RowsLeftByEndedProgramsGoWhenABudgetIsMade) {
    DbQuery q(dm.ADOConnection2);
    // OLD is just over a day old, NEW is an hour old, and V1 has neither ysbh nor ysrq.
    // Constructing a budget leaves only NEW.
    ExecSql(QStringLiteral("insert into gzb(bh, ysbh, ysrq) values('OLD', 'k1', :old), ('NEW', 'k2', :new), "
                           "('V1', null, null)"),
            q,
            {{QStringLiteral(":old"), QDateTime::currentDateTime().addDays(-1).addSecs(-60)},
             {QStringLiteral(":new"), QDateTime::currentDateTime().addSecs(-3600)}});
    WageBudget budget(dm);
    OpenSql(QStringLiteral("select group_concat(bh) from gzb"), q);
    EXPECT_EQ(q.asString(0), QStringLiteral("NEW"));
}

} // namespace
