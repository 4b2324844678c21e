/*
 * Checks the calculations a payment relies on against exact Money values worked out by hand. These
 * are gzjs per employee, rounding each amount by itself, and the unrounded workshop totals from
 * GetJjgz, GetJsgz and GetKkjb. They also cover FreeBatchNumber's choice of the month or a suffix,
 * and the span of UnpaidWorkDays. Each case books its own records through the WageFixture helpers.
 */
#include "PieceWages.h"
#include "BatchNumber.h"
#include "WageFixture.h"
#include "WorkshopWages.h"

#include <functional>

namespace {

using PieceWagesTest = WageFixture;

const WageRange kMarch = WageRange::days(QDate(2024, 3, 1), QDate(2024, 3, 31));

Money m(const char* text) {
    return Money::fromString(QString::fromLatin1(text));
}

TEST_F(PieceWagesTest, GzjsSumsTheUnpaidRecordsInTheRangeAndRoundsEachAmountByItself) {
    struct Case {
        const char* name;
        std::function<void(WageFixture&, qint32)> records;
        int mode;
        const char* jjgz;
        const char* jsgz;
        const char* kkjb;
    };
    // In these cases mode is the number of decimals kept: 0 for 元, 1 for 角, 2 for fen, and 4 for
    // four decimals.
    const Case cases[] = {
        {"no records", [](WageFixture&, qint32) {}, 2, "0", "0", "0"},
        {"10.26 in 角", [](WageFixture& f, qint32 xh) { f.piece(xh, "2024-03-05 09:00:00", 1, 10.26); }, 1,
         "10.3", "0", "0"},
        {"10.26 in 元", [](WageFixture& f, qint32 xh) { f.piece(xh, "2024-03-05 09:00:00", 1, 10.26); }, 0,
         "10", "0", "0"},
        {"defective pieces do not reduce the wage",
         [](WageFixture& f, qint32 xh) { f.piece(xh, "2024-03-05 09:00:00", 10, 1.5, 2); }, 2, "15", "0",
         "0"},
        {"out-of-range and paid records never count",
         [](WageFixture& f, qint32 xh) {
             f.piece(xh, "2024-03-05 09:00:00", 2, 2.5);
             f.piece(xh, "2024-02-29 23:59:59", 1, 100);
             f.piece(xh, "2024-04-01 00:00:00", 1, 100);
             // Already carries batch 202402, so it is skipped even though it falls inside the
             // range.
             f.piece(xh, "2024-03-06 09:00:00", 1, 1000, 0, QStringLiteral("202402"));
             f.time(xh, "2024-03-06 17:00:00", 8, 20, QStringLiteral("202402"));
             f.deduction(xh, "2024-02-28 10:00:00", -50);
         },
         2, "5", "0", "0"},
        {"both ends of the range count",
         [](WageFixture& f, qint32 xh) {
             f.piece(xh, "2024-03-01 00:00:00", 1, 1);
             f.piece(xh, "2024-03-31 23:59:59", 1, 2);
         },
         2, "3", "0", "0"},
        {"each amount rounded by itself",
         [](WageFixture& f, qint32 xh) {
             // In mode 0, each 0.5 becomes 1 and the −0.5 deduction becomes −1, so halves round
             // away from zero on both signs.
             f.piece(xh, "2024-03-05 09:00:00", 1, 0.5);
             f.time(xh, "2024-03-05 17:00:00", 1, 0.5);
             f.deduction(xh, "2024-03-05 10:00:00", -0.5);
         },
         0, "1", "1", "-1"},
        {"hours at an hourly wage and signed deductions, to the fen",
         [](WageFixture& f, qint32 xh) {
             // 7.5 × 12.3456 = 92.592 plus 0.5 × 12.3456 = 6.1728 gives 98.7648, rounded to 98.76.
             // The deductions sum to 79.445, which rounds to 79.45.
             f.time(xh, "2024-03-05 17:00:00", 7.5, 12.3456);
             f.time(xh, "2024-03-06 17:00:00", 0.5, 12.3456);
             f.deduction(xh, "2024-03-05 10:00:00", -20.555);
             f.deduction(xh, "2024-03-07 10:00:00", 100);
         },
         2, "0", "98.76", "79.45"},
        // Each record's amount is taken at four decimals before it is added:
        // 3 × 0.00005 is three ten-thousandths, not 0.00015.
        {"records at four decimals",
         [](WageFixture& f, qint32 xh) {
             for (int i = 0; i < 3; ++i)
                 f.piece(xh, "2024-03-05 09:00:00", 0.5, 0.0001);
         },
         4, "0.0003", "0", "0"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++n;
        // A fresh employee per case keeps each case's records apart from the others.
        const qint32 xh = addEmployee(QStringLiteral("E%1").arg(n), QStringLiteral("职工%1").arg(n));
        c.records(*this, xh);
        const PieceWageAmounts a = gzjs(dm.ADOConnection1, xh, kMarch, c.mode);
        EXPECT_EQ(a.jjgz, m(c.jjgz));
        EXPECT_EQ(a.jsgz, m(c.jsgz));
        EXPECT_EQ(a.kkjb, m(c.kkjb));
        EXPECT_EQ(a.total(), a.jjgz + a.jsgz + a.kkjb);
    }
}

TEST_F(PieceWagesTest, WorkshopTotalsSumTheUnpaidRecordsByTheirOwnWorkshopUnrounded) {
    const qint32 a = addEmployee(QStringLiteral("A"), QStringLiteral("甲"));
    const qint32 b = addEmployee(QStringLiteral("B"), QStringLiteral("乙"), QStringLiteral("02"));
    // Workshop 01 gets 3 × 1.2345 = 3.7035 plus b's 0.5 booked to 01, giving an unrounded 4.2035.
    // The 70 booked to 02 goes to 02, and the paid and April 900s count nowhere.
    piece(a, "2024-03-05 09:00:00", 3, 1.2345);
    piece(b, "2024-03-05 09:00:00", 1, 0.5); // booked to 01 although b works in 02
    piece(a, "2024-03-05 09:00:00", 1, 70, 0, {}, QStringLiteral("02"));
    piece(a, "2024-03-05 09:00:00", 1, 900, 0, QStringLiteral("202402"));
    piece(a, "2024-04-05 09:00:00", 1, 900);
    // 2.5 × 10.01 = 25.025, kept unrounded.
    time(a, "2024-03-05 17:00:00", 2.5, 10.01);
    deduction(b, "2024-03-05 10:00:00", -3.3333);

    EXPECT_EQ(GetJjgz(dm.ADOConnection1, QStringLiteral("01"), kMarch), m("4.2035"));
    EXPECT_EQ(GetJjgz(dm.ADOConnection1, QStringLiteral("02"), kMarch), m("70"));
    EXPECT_EQ(GetJsgz(dm.ADOConnection1, QStringLiteral("01"), kMarch), m("25.025"));
    EXPECT_EQ(GetKkjb(dm.ADOConnection1, QStringLiteral("01"), kMarch), m("-3.3333"));
    // A workshop without records yields zero Money, not the failure value.
    EXPECT_EQ(GetJjgz(dm.ADOConnection1, QStringLiteral("03"), kMarch), Money());
    EXPECT_TRUE(messages.shown().isEmpty());

    // A statement that cannot run gives -1; the domain shows nothing.
    exec(QStringLiteral("alter table jsgzl rename to jsgzl_moved"));
    // The failure value is returned without showing any message.
    EXPECT_EQ(GetJsgz(dm.ADOConnection1, QStringLiteral("01"), kMarch), kWorkshopTotalFailed);
    EXPECT_EQ(kWorkshopTotalFailed, m("-1"));
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(PieceWagesTest, ABatchTakesTheMonthOrTheFirstFreeSuffixCountedFromTheMonth) {
    struct Case {
        QStringList taken;
        const char* expected;
    };
    // A taken suffix is skipped and the lowest free one is used, so a gap at -1 is filled. Other
    // months and strings such as 202403- or 202403-1-1 occupy no number.
    const Case cases[] = {
        {{}, "202403"},
        {{"202403"}, "202403-1"},
        {{"202403", "202403-1"}, "202403-2"},
        {{"202403", "202403-2"}, "202403-1"},
        {{"202403-1"}, "202403"},
        {{"202402", "202403-", "202403-1-1"}, "202403"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        exec(QStringLiteral("delete from sfgzb"));
        for (const QString& pc : c.taken)
            exec(QStringLiteral("insert into sfgzb(bh, pc, ny) values('X', :pc, '202403')"),
                 {{QStringLiteral(":pc"), pc}});
        EXPECT_EQ(FreeBatchNumber(dm.ADOConnection1, QStringLiteral("202403")),
                  QString::fromLatin1(c.expected));
    }
}

} // namespace

TEST_F(PieceWagesTest, UnpaidWorkDaysSpanAllThreeKindsOfUnpaidRecords) {
    // Without any unpaid record there is no range.
    EXPECT_FALSE(UnpaidWorkDays(dm.ADOConnection1)) << "nothing unpaid";
    const qint32 xh = addEmployee(QStringLiteral("001"), QStringLiteral("甲"));
    piece(xh, "2024-03-10 09:00:00", 1, 1);
    piece(xh, "2024-01-02 09:00:00", 1, 1, 0, QStringLiteral("202401")); // paid
    time(xh, "2024-03-02 17:30:00", 8, 10);
    deduction(xh, "2024-03-28 10:00:00", -5);
    deduction(xh, "2024-05-01 10:00:00", -5, QStringLiteral("202405")); // paid
    const std::optional<WageRange> days = UnpaidWorkDays(dm.ADOConnection1);
    ASSERT_TRUE(days);
    // The range runs from midnight of the earliest unpaid day, the time record on 03-02, to
    // 23:59:59 of the latest, the deduction on 03-28. The paid January and May records are
    // ignored.
    EXPECT_EQ(days->from, QDateTime(QDate(2024, 3, 2), QTime(0, 0)));
    EXPECT_EQ(days->to, QDateTime(QDate(2024, 3, 28), QTime(23, 59, 59)));
}
