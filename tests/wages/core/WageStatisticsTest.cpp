#include "WageStatistics.h"
#include "DbError.h"
#include "WageFixture.h"
#include "WorkshopWages.h"

#include "Setup.h"

#include <QDir>

#include <QFile>

namespace {

using WageStatisticsTest = WageFixture;

const WageRange kMarch = WageRange::days(QDate(2024, 3, 1), QDate(2024, 3, 31));

Money m(const char* text) {
    return Money::fromString(QString::fromLatin1(text));
}

// The records a statement of the records behind a figure lists: how many,
// and their amounts added.
struct Listed {
    qint64 count = 0;
    Money total;
};
Listed listed(DbConnection& account, const StatisticRecords& records) {
    DbQuery q(account);
    OpenSql(QStringLiteral("select * from (") + records.select + QStringLiteral(") as x order by ") +
                records.orderBy,
            q, records.params);
    Listed out;
    for (q.first(); !q.eof(); q.next()) {
        ++out.count;
        out.total += q.asCurrency(QStringLiteral("金额"));
    }
    return out;
}

} // namespace

// The workshop statistic gives every workshop by code with exactly the
// figures of the per-workshop totals: unpaid records in the range (both ends
// of its days included), booked by the record's own workshop code,
// unrounded; a workshop without records shows zeros. The records behind each
// figure add up to it.
TEST_F(WageStatisticsTest, WorkshopStatisticGivesThePerWorkshopTotalsOfEveryWorkshop) {
    exec(QStringLiteral("insert into chejian(dm, mc) values('03', '包装车间')"));
    const qint32 a = addEmployee(QStringLiteral("A"), QStringLiteral("甲"));
    const qint32 b = addEmployee(QStringLiteral("B"), QStringLiteral("乙"), QStringLiteral("02"));
    piece(a, "2024-03-01 00:00:00", 3, 1.2345); // midnight of the first day
    piece(a, "2024-03-31 23:59:59", 1, 0.0001);
    piece(b, "2024-03-05 09:00:00", 1, 0.5); // booked to 01 although b works in 02
    piece(a, "2024-03-05 09:00:00", 2, 35, 0, {}, QStringLiteral("02"));
    piece(a, "2024-03-05 09:00:00", 1, 900, 0, QStringLiteral("202402")); // paid
    piece(a, "2024-04-01 00:00:00", 1, 900);                              // after the range
    piece(a, "2024-03-05 09:00:00", 1, 7, 0, {}, QStringLiteral("09"));   // no such workshop
    time(a, "2024-03-05 17:00:00", 2.5, 10.01);
    time(a, "2024-03-06 17:00:00", 8, 20, QStringLiteral("202402"));
    deduction(b, "2024-03-05 10:00:00", -3.3333);
    deduction(b, "2024-03-07 10:00:00", 12.5);

    const QList<WorkshopWages> lines = WorkshopWageStatistic(dm.ADOConnection1, kMarch);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].dm, QStringLiteral("01"));
    EXPECT_EQ(lines[0].mc, QStringLiteral("裁剪车间"));
    EXPECT_EQ(lines[1].dm, QStringLiteral("02"));
    EXPECT_EQ(lines[2].dm, QStringLiteral("03"));
    EXPECT_EQ(lines[0].piece, m("4.2036"));
    EXPECT_EQ(lines[1].piece, m("70"));
    EXPECT_EQ(lines[0].time, m("25.025"));
    EXPECT_EQ(lines[0].deduction, m("9.1667"));
    EXPECT_EQ(lines[0].total(), m("38.3953"));
    EXPECT_EQ(lines[2].total(), Money());
    for (const WorkshopWages& line : lines) {
        SCOPED_TRACE(line.dm.toStdString());
        EXPECT_EQ(line.piece, GetJjgz(dm.ADOConnection1, line.dm, kMarch));
        EXPECT_EQ(line.time, GetJsgz(dm.ADOConnection1, line.dm, kMarch));
        EXPECT_EQ(line.deduction, GetKkjb(dm.ADOConnection1, line.dm, kMarch));
        Listed all;
        for (RecordKind kind : kRecordKinds) {
            const Listed records = listed(dm.ADOConnection1, WorkshopRecords(kind, line.dm, kMarch));
            EXPECT_EQ(records.total, line.amount(kind)) << int(kind);
            all.count += records.count;
        }
        const Listed total = listed(dm.ADOConnection1, WorkshopTotalRecords(line.dm, kMarch));
        EXPECT_EQ(total.total, line.total());
        EXPECT_EQ(total.count, all.count);
    }
    EXPECT_EQ(
        listed(dm.ADOConnection1, WorkshopRecords(RecordKind::Piece, QStringLiteral("01"), kMarch)).count, 3);
    EXPECT_TRUE(messages.shown().isEmpty());
}

// A kind whose statement fails shows -1 for every workshop; the other kinds
// keep their figures. Workshops that cannot be read are an error.
TEST_F(WageStatisticsTest, AFailingKindShowsMinusOneAndUnreadableWorkshopsThrow) {
    const qint32 a = addEmployee(QStringLiteral("A"), QStringLiteral("甲"));
    piece(a, "2024-03-05 09:00:00", 2, 3);
    deduction(a, "2024-03-05 10:00:00", -1.5);
    exec(QStringLiteral("alter table jsgzl rename to jsgzl_moved"));
    const QList<WorkshopWages> lines = WorkshopWageStatistic(dm.ADOConnection1, kMarch);
    ASSERT_EQ(lines.size(), 2);
    for (const WorkshopWages& line : lines)
        EXPECT_EQ(line.time, kWorkshopTotalFailed);
    EXPECT_EQ(lines[0].piece, m("6"));
    EXPECT_EQ(lines[0].deduction, m("-1.5"));
    EXPECT_EQ(lines[1].piece, Money());

    exec(QStringLiteral("alter table jsgzl_moved rename to jsgzl"));
    exec(QStringLiteral("pragma foreign_keys = off"));
    exec(QStringLiteral("alter table chejian rename to chejian_moved"));
    EXPECT_THROW(WorkshopWageStatistic(dm.ADOConnection1, kMarch), DbError);
    EXPECT_TRUE(messages.shown().isEmpty());
}

// The product statistic: one line per product and process, quantities and
// amounts added exactly (each record's amount at four decimals), a single
// day from its midnight to its last second, paid records only when asked
// for; records without a product or process make lines of their own. The
// records behind each line add up to its figures.
TEST_F(WageStatisticsTest, ProductStatisticGroupsByProductAndProcessAndCountsPaidRecordsWhenAsked) {
    exec(QStringLiteral("insert into pinming(dm, mc) values('P1', '衬衫'), ('P2', '长裤')"));
    const qint32 a = addEmployee(QStringLiteral("A"), QStringLiteral("甲"));
    const auto record = [&](const char* pmdm, const QVariant& gxdm, const char* gzrq, double sl, double dj,
                            bool paid) {
        exec(QStringLiteral("insert into jjgzl(zgxh, cjdm, pmdm, gxdm, gzrq, sl, dj, yxbz, pc) "
                            "values(:xh, '01', :pmdm, :gxdm, :gzrq, :sl, :dj, :yxbz, :pc)"),
             {{QStringLiteral(":xh"), a},
              {QStringLiteral(":pmdm"), pmdm ? QVariant(QString::fromLatin1(pmdm)) : QVariant()},
              {QStringLiteral(":gxdm"), gxdm},
              {QStringLiteral(":gzrq"), QString::fromLatin1(gzrq)},
              {QStringLiteral(":sl"), sl},
              {QStringLiteral(":dj"), dj},
              {QStringLiteral(":yxbz"), paid ? 0 : 1},
              {QStringLiteral(":pc"), paid ? QVariant(QStringLiteral("202403")) : QVariant()}});
    };
    const QVariant g1 = QStringLiteral("G1"), g2 = QStringLiteral("G2");
    record("P1", g1, "2024-03-05 00:00:00", 3, 1.2345, false); // midnight
    record("P1", g1, "2024-03-05 23:59:59", 0.5, 0.0001, false);
    record("P1", g1, "2024-03-05 12:00:00", 10, 2, true); // paid
    record("P1", g2, "2024-03-05 08:00:00", 1, 5, false);
    record("P2", g1, "2024-03-05 08:00:00", 4, 0.25, true); // paid only
    record("P2", g1, "2024-03-06 00:00:00", 100, 1, false); // the next day
    record("P1", g1, "2024-03-04 23:59:59", 100, 1, false); // the day before
    record(nullptr, g1, "2024-03-05 08:00:00", 2, 1, false);
    record("P2", QVariant(), "2024-03-05 08:00:00", 1, 3, false);
    record("P2", QString(""), "2024-03-05 08:00:00", 1, 4, false);

    const WageRange day = WageRange::days(QDate(2024, 3, 5), QDate(2024, 3, 5));
    struct Line {
        const char* pmdm;
        const char* mc;
        const char* gxdm;
        const char* quantity;
        const char* amount;
    };
    struct Case {
        bool unpaidOnly;
        QList<Line> lines;
    };
    const Case cases[] = {
        {true,
         {{nullptr, nullptr, "G1", "2", "2"},
          {"P1", "衬衫", "G1", "3.5", "3.7036"},
          {"P1", "衬衫", "G2", "1", "5"},
          {"P2", "长裤", nullptr, "1", "3"},
          {"P2", "长裤", "", "1", "4"}}},
        {false,
         {{nullptr, nullptr, "G1", "2", "2"},
          {"P1", "衬衫", "G1", "13.5", "23.7036"},
          {"P1", "衬衫", "G2", "1", "5"},
          {"P2", "长裤", nullptr, "1", "3"},
          {"P2", "长裤", "", "1", "4"},
          {"P2", "长裤", "G1", "4", "1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unpaidOnly);
        const QList<ProductWages> lines = ProductWageStatistic(dm.ADOConnection1, day, c.unpaidOnly);
        ASSERT_EQ(lines.size(), c.lines.size());
        for (qsizetype i = 0; i < lines.size(); ++i) {
            SCOPED_TRACE(i);
            const ProductWages& line = lines[i];
            const Line& expected = c.lines[i];
            EXPECT_EQ(line.pmdm.isNull(), expected.pmdm == nullptr);
            EXPECT_EQ(line.pmdm, QString::fromLatin1(expected.pmdm));
            EXPECT_EQ(line.mc, QString::fromUtf8(expected.mc));
            EXPECT_EQ(line.gxdm.isNull(), expected.gxdm == nullptr);
            EXPECT_EQ(line.gxdm, QString::fromLatin1(expected.gxdm));
            EXPECT_EQ(Money::fromUnits(line.quantityUnits), m(expected.quantity));
            EXPECT_EQ(line.amount, m(expected.amount));
            const Listed records = listed(dm.ADOConnection1, ProductRecords(line, day, c.unpaidOnly));
            EXPECT_EQ(records.total, line.amount);
        }
    }
}

// Two account sets' statistics at once: each connection gives the figures
// of its own records, as nothing is kept outside the account set.
TEST_F(WageStatisticsTest, TwoAccountSetsGiveTheirOwnFigures) {
    const QString second = folder.file(QStringLiteral("第二.mdb"));
    ASSERT_TRUE(QFile::copy(QDir(installationTemplate(testInstallation(false)))
                                .filePath(Setup::kCleanSetName + QStringLiteral(".mdb")),
                            second));
    dm.openDatabase(dm.ADOConnection3, second);
    DbQuery other(dm.ADOConnection3);
    ExecSql(QStringLiteral("insert into chejian(dm, mc) values('01', '一车间')"), other);
    ExecSql(QStringLiteral("insert into zgqk(bh, xm, cjdm, zt) values('Z', '丙', '01', '在职')"), other);
    ExecSql(QStringLiteral("insert into jjgzl(zgxh, cjdm, pmdm, gxdm, gzrq, sl, dj) "
                           "select xh, '01', null, 'G1', '2024-03-05 09:00:00', 7, 1 from zgqk"),
            other);
    const qint32 a = addEmployee(QStringLiteral("A"), QStringLiteral("甲"));
    piece(a, "2024-03-05 09:00:00", 2, 3);

    const QList<WorkshopWages> mine = WorkshopWageStatistic(dm.ADOConnection1, kMarch);
    const QList<WorkshopWages> theirs = WorkshopWageStatistic(dm.ADOConnection3, kMarch);
    ASSERT_EQ(mine.size(), 2);
    ASSERT_EQ(theirs.size(), 1);
    EXPECT_EQ(mine[0].piece, m("6"));
    EXPECT_EQ(theirs[0].mc, QStringLiteral("一车间"));
    EXPECT_EQ(theirs[0].piece, m("7"));
    EXPECT_EQ(WorkshopWageStatistic(dm.ADOConnection1, kMarch)[0].piece, m("6"));
    EXPECT_EQ(ProductWageStatistic(dm.ADOConnection3, kMarch, true).value(0).amount, m("7"));
    EXPECT_EQ(ProductWageStatistic(dm.ADOConnection1, kMarch, true).value(0).amount, m("6"));
}
