// Times the check of a collection-sheet page on large books against the bare
// statements it stands for, in the same run. The page is the busiest plan
// line's busiest work day: up to 50 of its records keyed again, so that every
// line finds its earlier record and the guard against a page keyed twice runs
// to its end. The whole check is timed (employee look-ups, the plan line's
// amount and recorded quantity, the guard), and the guard alone against the
// bare statements that could answer it: the recorded quantity of the plan
// line and one select of that day's records of it.
//
//   bench_collection_sheet PROGRAM_FOLDER [--password P] [--runs N]
#include "BenchSupport.h"
#include "CollectionSheet.h"
#include "DbError.h"
#include "DbQuery.h"
#include "Messages.h"
#include "TDataModule1.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2 || args.at(1).startsWith(QLatin1Char('-'))) {
        std::fprintf(stderr, "usage: bench_collection_sheet PROGRAM_FOLDER [--password P] [--runs N]\n");
        return 2;
    }
    const int runs =
        std::max(1, bench::argument(args, QStringLiteral("--runs"), QStringLiteral("5")).toInt());
    const QDir folder(args.at(1));
    const bench::InstallationFiles installation = bench::readInstallation(folder.path());
    ConsoleMessages messages;
    TDataModule1 dm(messages, bench::argument(args, QStringLiteral("--password"), installation.password));
    try {
        dm.openDatabase(dm.ADOConnection1, installation.accountFile);
        DbConnection& db = dm.ADOConnection1;
        DbQuery q(db);
        OpenSql(QStringLiteral("select count(*) from jjgzl"), q);
        std::printf("books: %s\n  %lld piece-work records\n", qPrintable(installation.accountFile),
                    q.asInt(0));

        OpenSql(QStringLiteral("select jhdm, pmdm, gxdm, count(*) from jjgzl group by jhdm, pmdm, gxdm "
                               "order by count(*) desc limit 1"),
                q);
        SheetHeader header;
        header.planCode = q.asString(0);
        header.productCode = q.asString(1);
        header.processCode = q.asString(2);
        const qint64 lineRecords = q.asInt(3);
        header.productName = header.processName = header.workshopName = QStringLiteral("测速");
        header.workshopCode = QStringLiteral("01");
        const SqlParams line = {{QStringLiteral(":jhdm"), header.planCode},
                                {QStringLiteral(":pmdm"), header.productCode},
                                {QStringLiteral(":gxdm"), header.processCode}};
        OpenSql(QStringLiteral("select substr(gzrq, 1, 10), count(*) from jjgzl "
                               "where jhdm=:jhdm and pmdm=:pmdm and gxdm=:gxdm "
                               "group by substr(gzrq, 1, 10) order by count(*) desc limit 1"),
                q, line);
        const QDate day = QDate::fromString(q.asString(0), QStringLiteral("yyyy-MM-dd"));
        header.workDate = QDateTime(day, QTime(8, 0));
        SqlParams dayRecords = line;
        dayRecords << qMakePair(QStringLiteral(":from"), QVariant(QDateTime(day, QTime(0, 0, 0))))
                   << qMakePair(QStringLiteral(":to"), QVariant(QDateTime(day, QTime(23, 59, 59))));
        OpenSql(QStringLiteral("select zgqk.bh, jjgzl.sl from jjgzl join zgqk on zgqk.xh = jjgzl.zgxh "
                               "where jhdm=:jhdm and pmdm=:pmdm and gxdm=:gxdm "
                               "and gzrq>=:from and gzrq<=:to limit 50"),
                q, dayRecords);
        QList<SheetLine> page;
        for (q.first(); !q.eof(); q.next()) {
            SheetLine l;
            l.employeeNumber = q.asString(0);
            l.quantity = q.asDouble(1);
            page << l;
        }
        std::printf("  plan line %s/%s/%s: %lld records; page of %lld lines from %s\n",
                    qPrintable(header.planCode), qPrintable(header.productCode),
                    qPrintable(header.processCode), lineRecords, static_cast<long long>(page.size()),
                    qPrintable(day.toString(Qt::ISODate)));

        // The whole check, then the guard alone on the lines it looked up.
        bool warned = false;
        QList<SheetLine> checked = page;
        const double check = bench::best(runs, [&] {
            checked = page;
            const SheetCheck result = CheckSheet(dm, header, checked);
            warned = !result.notices.filter(kAlreadyEntered).isEmpty();
        });
        const double guard = bench::best(runs, [&] {
            if (!FindEarlierEntry(dm, header, checked))
                throw DbError(QStringLiteral("the page was not found"));
        });
        const double bare = bench::best(runs, [&] {
            QSqlQuery sum(db.database());
            sum.prepare(QStringLiteral("select sum(sl) from jjgzl where jhdm=? and pmdm=? and gxdm=?"));
            for (const auto& [name, value] : line)
                sum.addBindValue(value);
            sum.exec();
            sum.next();
            QSqlQuery records(db.database());
            records.setForwardOnly(true);
            records.prepare(
                QStringLiteral("select zgxh, sl, lrrq from jjgzl where jhdm=? and pmdm=? and gxdm=? "
                               "and gzrq>=? and gzrq<=?"));
            for (const auto& [name, value] : dayRecords)
                records.addBindValue(DbQuery::toBindable(value));
            records.exec();
            while (records.next()) {
            }
        });
        std::printf("  the page was found keyed before: %s\n", warned ? "yes" : "no");
        std::printf("  the whole check of the page: %.1f ms\n", check);
        std::printf("%-58s %9.1f ms  bare %9.1f ms  ratio %.2f\n", "guard against a page keyed twice", guard,
                    bare, guard / bare);
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 1;
    }
    return 0;
}
