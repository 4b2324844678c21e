/*
 * Tests TZg against the database that EmployeeFixture sets up. The cases cover looking an employee
 * up by number with and without the job type fields, and the reset when the number is unknown.
 * They also cover the work age in whole months, and deletion together with dependent records. A
 * refused delete is checked twice: as a thrown DbError, and as the single message that
 * runShowingErrors shows.
 */
#include "TZg.h"
#include "EmployeeFixture.h"

#include "DbError.h"
#include "ShowErrors.h"

namespace {

using TZgTest = EmployeeFixture;

// The number holds a quote, so the lookup must cope with a quote inside the value it searches for.
TEST_F(TZgTest, GetZgxxReadsTheEmployeeWithTheProcessOfTheJobType) {
    const qint64 xh = addEmployee(QStringLiteral("O'Neil"), QStringLiteral("欧尼尔"));
    // Fills the columns the row from addEmployee leaves empty, so each TZg field below has a known
    // value.
    exec(
        QStringLiteral("update zgqk set xb = '男', sr = '1990-04-05 00:00:00', gzsj = '2020-01-02 00:00:00', "
                       "sfzh = '110101199004051234', gwgz = '1', bz = '夜班' where xh = :xh"),
        {{QStringLiteral(":xh"), xh}});
    TZg zg(dm);
    zg.fbh = QStringLiteral("O'Neil");
    zg.GetZgxx();
    EXPECT_EQ(zg.fxm, QStringLiteral("欧尼尔"));
    EXPECT_EQ(zg.fxb, QStringLiteral("男"));
    // The birth date comes back as yyyy-MM-dd text, while the hire date stays a QDateTime.
    EXPECT_EQ(zg.fsr, QStringLiteral("1990-04-05"));
    EXPECT_EQ(zg.fsfzh, QStringLiteral("110101199004051234"));
    EXPECT_EQ(zg.fgzsj, QDateTime(QDate(2020, 1, 2), QTime(0, 0)));
    EXPECT_EQ(zg.fzt, QStringLiteral("在职"));
    EXPECT_EQ(zg.fbz, QStringLiteral("夜班"));
    EXPECT_EQ(zg.fxh, xh);
    EXPECT_EQ(zg.fcjdm, QStringLiteral("01"));
    EXPECT_EQ(zg.fgzdm, QStringLiteral("1"));
    EXPECT_EQ(zg.fgxdm, QStringLiteral("G7"));
    EXPECT_TRUE(messages.shown().isEmpty());

    // The same without the job type leaves those two fields alone.
    TZg plain(dm);
    plain.fbh = QStringLiteral("O'Neil");
    // A sentinel value shows that GetZgxx1 does not touch fgxdm.
    plain.fgxdm = QStringLiteral("kept");
    plain.GetZgxx1();
    EXPECT_EQ(plain.fxh, xh);
    EXPECT_EQ(plain.fgxdm, QStringLiteral("kept"));
}

TEST_F(TZgTest, AnUnknownNumberResetsTheObjectButKeepsTheWorkshop) {
    addEmployee(QStringLiteral("0001"), QStringLiteral("张三"));
    for (bool withJobType : {true, false}) {
        TZg zg(dm);
        // A number with a quoted condition appended must match nobody, because the lookup treats
        // the whole string as one number.
        zg.fbh = QStringLiteral("0001' or '1'='1");
        zg.fxm = QStringLiteral("旧");
        zg.fxh = 9;
        zg.fcjdm = QStringLiteral("02");
        zg.fgzsj = QDateTime(QDate(2000, 1, 1), QTime(0, 0));
        // Both lookups must reset the object alike.
        withJobType ? zg.GetZgxx() : zg.GetZgxx1();
        EXPECT_TRUE(zg.fbh.isEmpty());
        EXPECT_TRUE(zg.fxm.isEmpty());
        EXPECT_EQ(zg.fxh, 0);
        // The workshop code survives the reset, while the hire date becomes the current time, with
        // five seconds of slack.
        EXPECT_EQ(zg.fcjdm, QStringLiteral("02"));
        EXPECT_LE(zg.fgzsj.secsTo(QDateTime::currentDateTime()), 5);
    }
}

TEST_F(TZgTest, WithoutAHireDateTheWorkAgeIsZero) {
    addEmployee(QStringLiteral("0001"), QStringLiteral("张三"));
    TZg zg(dm);
    zg.fbh = QStringLiteral("0001");
    // addEmployee sets no hire date, so the work age has nothing to count from.
    zg.GetZgxx();
    ASSERT_EQ(zg.fxm, QStringLiteral("张三"));
    EXPECT_EQ(zg.CalWorkAge(), 0);
}

// 30.4375 days is 365.25 / 12, and the count is truncated: 61 days (2.004 months) give 2, and 60
// days (1.97) give 1. The year before 2024-03-15 has 366 days, which is 12.02 months. 30.4375 days
// are 30 days and 37800 seconds, so one minute less gives 0. A future date counts by its distance,
// and an invalid date gives 0.
TEST(WorkAgeMonths, CountsWholeMonthsOf30Point4375Days) {
    const QDateTime now(QDate(2024, 3, 15), QTime(10, 0));
    const struct {
        const char* name;
        QDateTime hired;
        int months;
    } cases[] = {
        {"61 days", now.addDays(-61), 2},
        {"60 days", now.addDays(-60), 1},
        {"a year", now.addYears(-1), 12},
        {"30.4375 days less a minute", now.addSecs(-(30 * 86400 + 37800 - 60)), 0},
        {"in the future counts too", now.addDays(61), 2},
        {"no date", QDateTime(), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WorkAgeMonths(c.hired, now), c.months) << c.name;
}

TEST_F(TZgTest, DelDeletesTheEmployeeWithRecordsAndReportsARefusal) {
    const qint64 xh = addEmployee(QStringLiteral("0001"), QStringLiteral("张三"));
    exec(
        QStringLiteral("insert into kkjb(zgxh, cjdm, gzrq, je) values(:xh, '01', '2024-03-01 00:00:00', -5)"),
        {{QStringLiteral(":xh"), xh}});
    TZg zg(dm);
    // Del works from fxh alone; the key is narrowed to qint32 to fit that field.
    zg.fxh = qint32(xh);
    // The kkjb row of the employee is deleted together with the employee.
    EXPECT_NO_THROW(zg.Del());
    EXPECT_EQ(value(QStringLiteral("select count(*) from zgqk")).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("select count(*) from kkjb")).toInt(), 0);

    // A delete the database refuses is reported, not taken for success.
    exec(QStringLiteral("create temp trigger no_delete before delete on zgqk "
                        "begin select raise(abort, '不许删除'); end"));
    const qint64 other = addEmployee(QStringLiteral("0002"), QStringLiteral("李四"));
    TZg refused(dm);
    refused.fxh = qint32(other);
    // Called directly, the refused delete throws DbError; through runShowingErrors it returns
    // false and shows exactly one message.
    EXPECT_THROW(refused.Del(), DbError);
    // As the windows show it.
    EXPECT_FALSE(runShowingErrors(messages, [&] { refused.Del(); }));
    EXPECT_EQ(messages.shown().size(), 1);
    // Only the second employee remains, so the refused delete removed nothing.
    EXPECT_EQ(value(QStringLiteral("select count(*) from zgqk")).toInt(), 1);
}

} // namespace
