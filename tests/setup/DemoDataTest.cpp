// The demo books: plausible, consistent with the rules the program relies
// on, the same every time, and sized as asked.

#include "SetupTestSupport.h"

#include "DateText.h"
#include "IdentityNumber.h"
#include "PasswordHash.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// Joins the folder and the demo set's name with no separator between them, giving the demo set's
// .mdb file.
QString demoSetPath(const QString& dir) {
    return dir + Setup::kDemoSetName + QStringLiteral(".mdb");
}

// Opens the demo set in the demo folder that installedFolders() provides.
OpenedDb openDemo() {
    return OpenedDb(demoSetPath(installedFolders().demo.path()));
}

// The default demo set has 60 employees. Each identity number has 18 characters: 17 digits and
// then the check character expectedIdentityCheck computes. The eight characters from index 6 on
// are the birth date as yyyyMMdd, and that date has no time of day. An odd digit at index 16 goes
// with 男; for example, a '3' there means the row must say 男.
TEST(DemoEmployees, IdentityNumbersAreValidAndMatchBirthDateAndSex) {
    OpenedDb db = openDemo();
    const QStringList rows = db.rows(QStringLiteral("select bh, sfzh, sr, xb from zgqk"));
    ASSERT_EQ(rows.size(), 60);
    for (const QString& row : rows) {
        // rows() joins a row's columns with '|', so f holds bh, sfzh, sr and xb in the order
        // selected.
        const QStringList f = row.split(QLatin1Char('|'));
        const QString& number = f[1];
        SCOPED_TRACE((f[0] + QLatin1Char(' ') + number).toStdString());
        ASSERT_EQ(number.size(), 18);
        bool digits = true;
        for (int i = 0; i < 17; ++i)
            digits = digits && number[i].isDigit();
        ASSERT_TRUE(digits);
        EXPECT_EQ(number[17], expectedIdentityCheck(number));
        // The checker the employee windows warn with accepts every demo number.
        EXPECT_TRUE(IdentityNumber::isValid(number));
        EXPECT_EQ(number.mid(6, 8), DateText::toDateTime(f[2]).date().toString(QStringLiteral("yyyyMMdd")));
        EXPECT_EQ(f[2].right(8), QStringLiteral("00:00:00"));
        EXPECT_EQ((number[16].unicode() - '0') % 2 == 1, f[3] == QStringLiteral("男"));
    }
}

TEST(DemoEmployees, AreCompleteAdultsWithUniqueNumbersAndFewLeavers) {
    OpenedDb db = openDemo();
    // Both the employee numbers and the names are unique across all 60 employees.
    EXPECT_EQ(db.count(QStringLiteral("select count(distinct bh) from zgqk")), 60);
    EXPECT_EQ(db.count(QStringLiteral("select count(distinct xm) from zgqk")), 60);
    // One or two employees have left, and zt holds no state other than 在职 and 离职.
    const qint64 left = db.count(QStringLiteral("select count(*) from zgqk where zt = '离职'"));
    EXPECT_GE(left, 1);
    EXPECT_LE(left, 2);
    EXPECT_EQ(db.count(QStringLiteral("select count(*) from zgqk where zt not in ('在职', '离职')")), 0);
    // Every code refers to a list row.
    EXPECT_EQ(
        db.count(QStringLiteral("select count(*) from zgqk where cjdm not in (select dm from chejian) "
                                "or gwgz not in (select id from gwgz) or bank not in (select id from bank) "
                                "or jg not in (select id from jg) or mz not in (select id from mz)")),
        0);
    // Hired at eighteen or later, before the demo month.
    EXPECT_EQ(db.count(QStringLiteral(
                  "select count(*) from zgqk where gzsj < date(sr, '+18 years') or gzsj >= '2024-02-01'")),
              0);
    // An employee who has left holds no piece-work record.
    EXPECT_EQ(db.count(QStringLiteral(
                  "select count(*) from zgqk where xh in (select zgxh from jjgzl) and zt = '离职'")),
              0);
    EXPECT_GE(db.count(QStringLiteral("select count(distinct cjdm) from zgqk")), 3);
    // Every employee has an 11-character phone number and a bank card number.
    EXPECT_EQ(db.count(QStringLiteral("select count(*) from zgqk where length(yddh) <> 11 or xykh is null")),
              0);
}

// At least ten products exist. Each has between three and six processes, every process code exists
// in workproc, and every price is above zero.
TEST(DemoProducts, HaveThreeToSixPricedProcessesFromTheCommonList) {
    OpenedDb db = openDemo();
    EXPECT_GE(db.count(QStringLiteral("select count(*) from pinming")), 10);
    EXPECT_EQ(
        db.count(QStringLiteral("select count(*) from (select pmdm, count(*) n from pmgx group by pmdm) "
                                "where n < 3 or n > 6")),
        0);
    EXPECT_EQ(
        db.count(QStringLiteral("select count(*) from pinming where dm not in (select pmdm from pmgx)")), 0);
    EXPECT_EQ(db.count(QStringLiteral(
                  "select count(*) from pmgx where gxdm not in (select id from workproc) or dj <= 0")),
              0);
    // A post that names a process must name one from the same list.
    EXPECT_EQ(db.count(QStringLiteral(
                  "select count(*) from gwgz where gx is not null and gx not in (select id from workproc)")),
              0);
    EXPECT_GE(db.count(QStringLiteral("select count(*) from chejian")), 3);
}

// More than 1000 records exist. Each count below must equal the total or be zero, so a single
// record breaking a rule fails the test.
TEST(DemoPieceWork, EveryRecordIsPricedAtItsProcessAndFitsItsPlanLine) {
    OpenedDb db = openDemo();
    const qint64 records = db.count(QStringLiteral("select count(*) from jjgzl"));
    ASSERT_GT(records, 1000);
    // Each record's price equals the price of its product and process in pmgx.
    EXPECT_EQ(db.count(QStringLiteral(
                  "select count(*) from jjgzl j join pmgx p on p.pmdm = j.pmdm and p.gxdm = j.gxdm "
                  "where p.dj = j.dj")),
              records);
    // Each record's plan id and product match a workplan line.
    EXPECT_EQ(db.count(QStringLiteral("select count(*) from jjgzl j where not exists "
                                      "(select 1 from workplan w where w.ID = j.jhdm and w.pmdm = j.pmdm)")),
              0);
    // No process of a plan line has more than the line plans.
    EXPECT_EQ(db.count(QStringLiteral(
                  "select count(*) from (select jhdm, pmdm, gxdm, sum(sl) s from jjgzl group by 1, 2, 3) t "
                  "join workplan w on w.ID = t.jhdm and w.pmdm = t.pmdm where t.s > w.amount")),
              0);
    // Booked to the employee's workshop, entered by an operator.
    EXPECT_EQ(db.count(QStringLiteral("select count(*) from jjgzl j join zgqk z on z.xh = j.zgxh "
                                      "where j.cjdm = z.cjdm and j.sl > 0 "
                                      "and j.czr in (select xm from czy) and j.lrrq is not null")),
              records);
}

// All records fall between 1 February 2024 and the end of 15 March 2024. None is at midnight or on
// a Sunday, since SQLite's '%w' gives '0' for Sunday.
TEST(DemoRecords, LieInTheMonthBeforeTodayOrThisMonthOnWorkDaysWithATimeOfDay) {
    OpenedDb db = openDemo();
    for (const char* table : {"jjgzl", "jsgzl", "kkjb"}) {
        SCOPED_TRACE(table);
        const QString t = QString::fromLatin1(table);
        EXPECT_GT(db.count(QStringLiteral("select count(*) from ") + t), 0);
        EXPECT_EQ(
            db.count(QStringLiteral("select count(*) from ") + t +
                     QStringLiteral(" where gzrq < '2024-02-01 00:00:00' or gzrq > '2024-03-15 23:59:59'")),
            0);
        EXPECT_EQ(db.count(QStringLiteral("select count(*) from ") + t +
                           QStringLiteral(" where substr(gzrq, 12) = '00:00:00'")),
                  0);
        EXPECT_EQ(db.count(QStringLiteral("select count(*) from ") + t +
                           QStringLiteral(" where strftime('%w', gzrq) = '0'")),
                  0);
        // Typed in on a later working morning, not all at installation.
        EXPECT_EQ(db.count(QStringLiteral("select count(*) from ") + t +
                           QStringLiteral(" where lrrq <= gzrq or julianday(lrrq) - julianday(gzrq) > 3")),
                  0);
    }
    // No employee has more than 24 hours of time work on one day.
    EXPECT_EQ(
        db.count(QStringLiteral("select count(*) from (select zgxh, date(gzrq) from jsgzl group by 1, 2 "
                                "having sum(gzsj) > 24)")),
        0);
    // kkjb holds both negative and positive amounts.
    EXPECT_GT(db.count(QStringLiteral("select count(*) from kkjb where je < 0")), 0);
    EXPECT_GT(db.count(QStringLiteral("select count(*) from kkjb where je > 0")), 0);
    EXPECT_EQ(db.count(QStringLiteral("select count(*) from jsgzl where gzsj <= 0 or xsgz <= 0")), 0);
    EXPECT_GT(db.count(QStringLiteral("select count(*) from cqb")), 0);
    // Attendance rows use only the four kinds 请假, 旷工, 迟到 and 早退. Each covers at least one day,
    // falls in February 2024 and names an existing employee.
    EXPECT_EQ(db.count(QStringLiteral(
                  "select count(*) from cqb where lx not in ('请假', '旷工', '迟到', '早退') or ts < 1 "
                  "or rq not like '2024-02-%' or zgbh not in (select bh from zgqk)")),
              0);
    // The demo month's wage sheet is made, and used the month's attendance.
    EXPECT_EQ(db.count(QStringLiteral("select count(*) from cqb where pc is null or pc <> '202402'")), 0);
    EXPECT_GT(db.count(QStringLiteral("select count(*) from ygzffb where ny = '202402' and gzxmdm = 'J00'")),
              0);
}

// All wage rows belong to batch and month 202402 and hold whole amounts.
TEST(DemoWages, TheDemoMonthIsPaidInOneBatchAndThisMonthsWorkIsNot) {
    OpenedDb db = openDemo();
    EXPECT_GT(db.count(QStringLiteral("select count(*) from sfgzb")), 10);
    EXPECT_EQ(
        db.count(QStringLiteral("select count(*) from sfgzb where pc <> '202402' or ny <> '202402' "
                                "or jjgz <> round(jjgz) or jsgz <> round(jsgz) or kkjb <> round(kkjb)")),
        0);
    for (const char* table : {"jjgzl", "jsgzl", "kkjb"}) {
        SCOPED_TRACE(table);
        const QString t = QString::fromLatin1(table);
        // A February record of an employee with a row is paid in the batch;
        // every paid record's employee has his row.
        EXPECT_EQ(db.count(QStringLiteral("select count(*) from %1 r join zgqk z on z.xh = r.zgxh where "
                                          "gzrq < '2024-03-01' and (r.yxbz = 1) = exists "
                                          "(select 1 from sfgzb s where s.bh = z.bh and s.pc = '202402')")
                               .arg(t)),
                  0);
        EXPECT_EQ(db.count(QStringLiteral("select count(*) from %1 where (yxbz = 0) <> (pc is not null) "
                                          "or (pc is not null and pc <> '202402')")
                               .arg(t)),
                  0);
        // March records are never paid; there are more than 100 March piece-work records and time
        // work on 15 March.
        EXPECT_EQ(
            db.count(
                QStringLiteral("select count(*) from %1 where gzrq >= '2024-03-01' and yxbz = 0").arg(t)),
            0);
    }
    EXPECT_GT(db.count(QStringLiteral("select count(*) from jjgzl where gzrq >= '2024-03-01'")), 100);
    EXPECT_GT(db.count(QStringLiteral("select count(*) from jsgzl where gzrq >= '2024-03-15'")), 0);
    // The piece wages of the batch are the employees' sums rounded to 元.
    EXPECT_EQ(db.count(QStringLiteral(
                  "select abs((select sum(jjgz) from sfgzb) - (select sum(round(s)) from "
                  "(select sum(sl * dj) s from jjgzl where pc = '202402' group by zgxh))) < 0.001")),
              1);
}

// At least three plans exist, each has lines in workplan, and each names an existing workshop and
// has an 8-character date.
TEST(DemoPlans, IncludeOpenLinesOfThisMonth) {
    OpenedDb db = openDemo();
    EXPECT_GE(db.count(QStringLiteral("select count(*) from plan")), 3);
    EXPECT_EQ(db.count(QStringLiteral("select count(*) from plan where id not in (select ID from workplan)")),
              0);
    EXPECT_EQ(
        db.count(QStringLiteral("select count(*) from plan where dep_id not in (select dm from chejian) "
                                "or length(rq) <> 8")),
        0);
    // At least one open line with an amount above zero belongs to a March 2024 plan id.
    EXPECT_GT(db.count(QStringLiteral(
                  "select count(*) from workplan where ID like 'JH202403%' and finished = 0 and amount > 0")),
              0);
    // Lines are made the day their plan is.
    EXPECT_EQ(db.count(QStringLiteral("select count(*) from workplan w join plan p on p.id = w.ID "
                                      "where replace(substr(w.makedate, 1, 10), '-', '') <> p.rq")),
              0);
}

// Items with autocal = 0 are the user's items; there are at least three, and at least one of them
// is marked kk.
TEST(DemoWages, EveryEmployeeHasFixedItemsIncludingADeduction) {
    OpenedDb db = openDemo();
    const QStringList userItems =
        db.rows(QStringLiteral("select dm from gzdmb where autocal = 0 order by dm"));
    ASSERT_GE(userItems.size(), 3);
    EXPECT_GE(db.count(QStringLiteral("select count(*) from gzdmb where autocal = 0 and kk = 1")), 1);
    // One row per employee and item, for the user items and the computed GL and KQ.
    EXPECT_EQ(db.count(QStringLiteral("select count(*) from gdgz")), 60 * (userItems.size() + 2));
    EXPECT_EQ(db.count(QStringLiteral("select count(*) from (select distinct zgbh, gzxmdm from gdgz)")),
              60 * (userItems.size() + 2));
    // Rows name existing employees and items, never J00, J01 or J02, and no amount is negative.
    EXPECT_EQ(db.count(QStringLiteral(
                  "select count(*) from gdgz where zgbh not in (select bh from zgqk) "
                  "or gzxmdm not in (select dm from gzdmb) or gzxmdm in ('J00', 'J01', 'J02') or je < 0")),
              0);
    EXPECT_EQ(db.count(QStringLiteral("select count(*) from gdgz where gzxmdm in ('GL', 'KQ')")), 120);
}

TEST(DemoOperators, ClerkSignsInWithHerPasswordAndHoldsTheRecordingAndQueryRoles) {
    OpenedDb db = openDemo();
    // The clerk's kl holds an argon2id hash that accepts her password and refuses both "12345" and
    // an empty password.
    const QString hash = db.value(QStringLiteral("select kl from czy where xm = :xm"),
                                  {{QStringLiteral(":xm"), Setup::kDemoClerkName}})
                             .toString();
    EXPECT_TRUE(hash.startsWith(QStringLiteral("$argon2id$"))) << hash.toStdString();
    EXPECT_TRUE(PasswordHash::verify(hash, Setup::kDemoClerkPassword));
    EXPECT_FALSE(PasswordHash::verify(hash, QStringLiteral("12345")));
    EXPECT_FALSE(PasswordHash::verify(hash, QString()));

    // count returns the first column of the first row, here the clerk's bm. That value is then
    // used as her empid in permission.
    const qint64 clerk = db.count(QStringLiteral("select bm from czy where xm = :xm"),
                                  {{QStringLiteral(":xm"), Setup::kDemoClerkName}});
    EXPECT_NE(clerk, 1);
    const SqlParams who = {{QStringLiteral(":id"), clerk}};
    // She holds exactly as many permissions as there are modules with actor 1 or 2, and none from
    // actor 0.
    EXPECT_EQ(db.count(QStringLiteral("select count(*) from permission where empid = :id"), who),
              db.count(QStringLiteral("select count(*) from modules where actor in (1, 2)")));
    EXPECT_EQ(db.count(QStringLiteral(
                           "select count(*) from permission p join modules m on m.actionname = p.actionname "
                           "where p.empid = :id and m.actor = 0"),
                       who),
              0);
    EXPECT_EQ(db.count(QStringLiteral("select count(*) from czy where bumen not in (select bm from bumen)")),
              0);
}

// Exactly one company row has a name, a short name and a phone number.
TEST(DemoCompany, HasAProfileWithAJpegLogoAndBackupSettings) {
    OpenedDb db = openDemo();
    EXPECT_EQ(db.count(QStringLiteral(
                  "select count(*) from company where name <> '' and short_name <> '' and tel <> ''")),
              1);
    const QByteArray logo = db.value(QStringLiteral("select picture from company")).toByteArray();
    ASSERT_GT(logo.size(), 1000);
    // A JPEG starts with FF D8 FF and ends with FF D9; the logo must also be larger than 1000
    // bytes.
    EXPECT_TRUE(logo.startsWith("\xFF\xD8\xFF"));
    EXPECT_TRUE(logo.endsWith("\xFF\xD9"));
    // One backup row, whose path ends in '/' and names a folder that exists.
    const QStringList backup = db.rows(QStringLiteral("select backuppath, auto from backup"));
    ASSERT_EQ(backup.size(), 1);
    const QString folder = backup[0].section(QLatin1Char('|'), 0, 0);
    EXPECT_TRUE(folder.endsWith(QLatin1Char('/')));
    EXPECT_TRUE(QDir(folder).exists()) << folder.toStdString();
}

// The generator with sizes given: exact counts, and records that reach back
// as many months as they need but never past the demo month.
struct SizeCase {
    int employees;
    qint64 pieceRecords;
    int months; // at least this many months hold piece work
};

class DemoSize : public ::testing::TestWithParam<SizeCase> {};

// Sized books hold exactly the employees and piece records asked for. Time work and kkjb get a
// tenth of the piece records each, with integer division, so 25 gives 2 and 0 gives 0.
TEST_P(DemoSize, MakesExactlyTheRecordsAskedFor) {
    const SizeCase c = GetParam();
    TempFolder folder;
    Setup::Options options = testOptions(true);
    options.employees = c.employees;
    options.pieceRecords = c.pieceRecords;
    layOut(folder.path(), options);

    OpenedDb db(demoSetPath(folder.path()));
    EXPECT_EQ(db.count(QStringLiteral("select count(*) from zgqk")), c.employees);
    EXPECT_EQ(db.count(QStringLiteral("select count(*) from jjgzl")), c.pieceRecords);
    EXPECT_EQ(db.count(QStringLiteral("select count(*) from jsgzl")), c.pieceRecords / 10);
    EXPECT_EQ(db.count(QStringLiteral("select count(*) from kkjb")), c.pieceRecords / 10);
    EXPECT_EQ(db.count(QStringLiteral(
                  "select count(*) from jjgzl j join pmgx p on p.pmdm = j.pmdm and p.gxdm = j.gxdm "
                  "where p.dj = j.dj")),
              c.pieceRecords);
    // Unlike the default books, sized books hold no piece work after February 2024. They reach
    // back over at least as many distinct yyyy-mm months as the case asks, and no record comes
    // before its employee's hire date.
    EXPECT_EQ(db.count(QStringLiteral("select count(*) from jjgzl where gzrq > '2024-02-29 23:59:59'")), 0);
    EXPECT_GE(db.count(QStringLiteral("select count(distinct substr(gzrq, 1, 7)) from jjgzl")), c.months);
    EXPECT_EQ(db.count(QStringLiteral(
                  "select count(*) from jjgzl j join zgqk z on z.xh = j.zgxh where z.gzsj > j.gzrq")),
              0);
    // Summed per plan line and process, quantities never exceed the line's amount.
    EXPECT_EQ(db.count(QStringLiteral(
                  "select count(*) from (select jhdm, pmdm, gxdm, sum(sl) s from jjgzl group by 1, 2, 3) t "
                  "join workplan w on w.ID = t.jhdm and w.pmdm = t.pmdm where t.s > w.amount")),
              0);
}

// Cases range from one employee with no records to 6000 records over eight employees, which must
// spread over at least two months. The name joins both numbers, for example "3Employees25Records".
INSTANTIATE_TEST_SUITE_P(Setup, DemoSize,
                         ::testing::Values(SizeCase{1, 0, 0}, SizeCase{3, 25, 1}, SizeCase{12, 300, 1},
                                           SizeCase{8, 6000, 2}),
                         [](const auto& info) {
                             return std::to_string(info.param.employees) + "Employees" +
                                    std::to_string(info.param.pieceRecords) + "Records";
                         });

// Books with a number of plans asked for: that many plans (besides this
// month's open one), each of three to eight products, and every piece-work
// record on a line of one of them.
TEST(DemoPlans, AskedForNumberOfPlansCarryEveryRecord) {
    TempFolder folder;
    Setup::Options options = testOptions(true);
    options.employees = 8;
    options.pieceRecords = 6000;
    options.plans = 25;
    layOut(folder.path(), options);

    OpenedDb db(demoSetPath(folder.path()));
    // The open plan of the current month comes on top of the 25 asked for.
    EXPECT_EQ(db.count(QStringLiteral("select count(*) from plan")), 25 + 1);
    // Each plan has three to eight lines, and no product appears twice within one plan.
    EXPECT_EQ(
        db.count(QStringLiteral("select count(*) from (select ID, count(*) n from workplan group by ID) "
                                "where n < 3 or n > 8")),
        0);
    EXPECT_EQ(db.count(QStringLiteral("select count(*) from (select ID, pmdm from workplan group by ID, pmdm "
                                      "having count(*) > 1)")),
              0);
    EXPECT_EQ(
        db.count(QStringLiteral("select count(*) from jjgzl j where not exists (select 1 from workplan w "
                                "where w.ID = j.jhdm and w.pmdm = j.pmdm)")),
        0);
}

// Two layouts with the same options must produce equal rows, so the generator must not depend on
// the clock or on random state between runs.
TEST(DemoRepeatability, SameOptionsGiveTheSameBooks) {
    TempFolder first;
    TempFolder second;
    Setup::Options options = testOptions(true);
    options.employees = 10;
    options.pieceRecords = 200;
    layOut(first.path(), options);
    layOut(second.path(), options);
    OpenedDb a(demoSetPath(first.path()));
    OpenedDb b(demoSetPath(second.path()));
    // Only the listed columns must repeat; the piece-work, time-work and kkjb queries leave out
    // lrrq among other columns.
    for (const char* sql :
         {"select * from zgqk order by xh",
          "select xh, zgxh, jhdm, pmdm, gxdm, gzrq, sl, dj from jjgzl order by xh",
          "select xh, zgxh, gzrq, gzsj, xsgz, bz from jsgzl order by xh",
          "select xh, zgxh, gzrq, je, bz from kkjb order by xh", "select * from cqb order by rowid",
          "select ID, pmdm, amount from workplan order by rowid", "select * from gdgz order by rowid"}) {
        const QStringList rowsA = a.rows(QString::fromLatin1(sql));
        // Each query must return rows, so the equality cannot pass just because both sides are
        // empty.
        EXPECT_FALSE(rowsA.isEmpty()) << sql;
        EXPECT_EQ(rowsA, b.rows(QString::fromLatin1(sql))) << sql;
    }
}

} // namespace
