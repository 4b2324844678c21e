// Times the re-pricing of the plan line with the most valid records on large
// books against a bare UPDATE of the same rows (a constant price on the
// line's valid records), alternating, each run in a write transaction of its
// own. Before each re-pricing the product's process prices change (outside
// the timing), and the bare update sets a price no process has, so every run
// rewrites every valid row of the line. The line's prices and
// the product's process prices are put back afterwards.
//
//   bench_repricing PROGRAM_FOLDER [--password P] [--runs N]
#include "Repricing.h"
#include "BenchSupport.h"
#include "DbError.h"
#include "DbQuery.h"
#include "Messages.h"
#include "TDataModule1.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>

using bench::argument;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2 || args.at(1).startsWith(QLatin1Char('-'))) {
        std::fprintf(stderr, "usage: bench_repricing PROGRAM_FOLDER [--password P] [--runs N]\n");
        return 2;
    }
    const int runs = std::max(1, argument(args, QStringLiteral("--runs"), QStringLiteral("5")).toInt());
    const bench::InstallationFiles installation = bench::readInstallation(args.at(1));
    ConsoleMessages messages;
    TDataModule1 dm(messages, argument(args, QStringLiteral("--password"), installation.password));
    try {
        dm.openDatabase(dm.ADOConnection1, installation.accountFile);
        DbConnection& db = dm.ADOConnection1;
        DbQuery q(db);
        OpenSql(QStringLiteral("select count(*) from jjgzl"), q);
        std::printf("books: %s\n  %lld piece-work records\n", qPrintable(installation.accountFile),
                    q.asInt(0));

        OpenSql(QStringLiteral("select jhdm, pmdm, count(*) from jjgzl where yxbz=1 group by jhdm, pmdm "
                               "order by count(*) desc limit 1"),
                q);
        const QString plan = q.asString(0), product = q.asString(1);
        const qint64 valid = q.asInt(2);
        const SqlParams line{{QStringLiteral(":jhdm"), plan}, {QStringLiteral(":pmdm"), product}};
        OpenSql(QStringLiteral("select count(*) from jjgzl where jhdm=:jhdm and pmdm=:pmdm"), q, line);
        std::printf("  largest plan line %s / %s: %lld records, %lld valid\n", qPrintable(plan),
                    qPrintable(product), q.asInt(0), valid);

        // What the run changes, kept to be put back.
        ExecSql(QStringLiteral("create temp table bench_jjgzl as select xh, dj from jjgzl "
                               "where jhdm=:jhdm and pmdm=:pmdm"),
                q, line);
        ExecSql(QStringLiteral("create temp table bench_pmgx as select id, dj from pmgx where pmdm=:pmdm"), q,
                {{QStringLiteral(":pmdm"), product}});

        // Runs alternate between the two, each taking its best time.
        double ours = 1e300, bare = 1e300;
        int changed = 0, bareChanged = 0;
        for (int run = 0; run < runs; ++run) {
            // Outside the timing: new process prices.
            ExecSql(QStringLiteral("update pmgx set dj=(select dj from bench_pmgx b where b.id=pmgx.id)+:d "
                                   "where pmdm=:pmdm"),
                    q, {{QStringLiteral(":d"), run % 2 ? 0.01 : 0.02}, {QStringLiteral(":pmdm"), product}});
            ours = std::min(ours, bench::best(1, [&] {
                                const RepricingResult result = RepricePlanLine(db, plan, product);
                                if (result.outcome != RepricingResult::Repriced)
                                    throw DbError(QStringLiteral("重算失败!") + result.error);
                                changed = result.changed;
                            }));
            bare = std::min(
                bare, bench::best(1, [&] {
                    Transaction transaction(db, DbConnection::Lock::Immediate);
                    ExecSql(
                        QStringLiteral("update jjgzl set dj=:dj where jhdm=:jhdm and pmdm=:pmdm and yxbz=1"),
                        q,
                        {{QStringLiteral(":dj"), run % 2 ? 9.8765 : 9.8764},
                         {QStringLiteral(":jhdm"), plan},
                         {QStringLiteral(":pmdm"), product}});
                    bareChanged = q.rowsAffected();
                    transaction.commit();
                }));
        }
        std::printf("  records changed per run: re-pricing %d, bare update %d\n", changed, bareChanged);

        ExecSql(QStringLiteral("update jjgzl set dj=(select dj from bench_jjgzl b where b.xh=jjgzl.xh) "
                               "where xh in (select xh from bench_jjgzl)"),
                q);
        ExecSql(QStringLiteral("update pmgx set dj=(select dj from bench_pmgx b where b.id=pmgx.id) "
                               "where pmdm=:pmdm"),
                q, {{QStringLiteral(":pmdm"), product}});
        std::printf("%-58s %9.1f ms  bare %9.1f ms  ratio %.2f\n", "re-pricing of the largest plan line",
                    ours, bare, ours / bare);
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 1;
    }
    return 0;
}
