// Times the workshop statistic and the product statistic (unpaid records
// only, and paid ones too) over large books against one bare GROUP BY over
// the base table that answers the same question (the amounts as plain
// sl * dj, no rounding, no names), over the whole span of the records' work
// dates and over their last month, in one run. The workshop statistic also
// sums the time-work and deduction records: it is set against the bare
// GROUP BY of the piece-work table and against the bare GROUP BYs of the
// three record tables, one after the other. The books are copied first, so they are only read.
//
//   bench_wage_statistics PROGRAM_FOLDER [--password P] [--runs N]
#include "BenchSupport.h"
#include "DbError.h"
#include "DbQuery.h"
#include "Messages.h"
#include "TDataModule1.h"
#include "WageStatistics.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

using bench::argument;

namespace {

// Asks the engine for the plan of the same statement with the same bound parameters, and prints
// the detail column of each plan row, indented under the heading.
void printPlan(DbConnection& db, const QString& sql, const SqlParams& params) {
    DbQuery q(db);
    OpenSql(QStringLiteral("explain query plan ") + sql, q, params);
    for (q.first(); !q.eof(); q.next())
        std::printf("      %s\n", qPrintable(q.asString(QStringLiteral("detail"))));
}

// Reads every row of a bare statement.
qint64 readAll(DbConnection& db, const QString& sql, const SqlParams& params) {
    // Every caller discards the count; the call exists so the timed lambdas include opening the
    // statement and counting its rows.
    DbQuery q(db);
    OpenSql(sql, q, params);
    return q.recordCount();
}

// Shared by the three bare workshop statements. Both date bounds are inclusive and are bound from
// the span's params. yxbz = 1 is the same unpaid test that the product statement adds.
const QString kUnpaidInRange = QStringLiteral("yxbz = 1 and gzrq >= :qsrq and gzrq <= :jzrq");

// The unpaid wages per workshop of one record table.
QString bareWorkshopSql(const char* table, const char* amount) {
    // The three-argument arg fills %1, %2 and %3 in one pass, so nothing in the substituted text
    // is read again; for example ("kkjb", "je") gives select cjdm, sum(je) from kkjb where yxbz =
    // 1 and gzrq >= :qsrq and gzrq <= :jzrq group by cjdm.
    return QStringLiteral("select cjdm, sum(%1) from %2 where %3 group by cjdm")
        .arg(QLatin1String(amount), QLatin1String(table), kUnpaidInRange);
}
// The piece-work statement is timed alone, and again as the first of the three statements run back
// to back for bareAll.
const QString kBarePiece = bareWorkshopSql("jjgzl", "sl * dj");
const QStringList kBareTables{kBarePiece, bareWorkshopSql("jsgzl", "gzsj * xsgz"),
                              bareWorkshopSql("kkjb", "je")};

// With unpaidOnly false the statement keeps only the date range, so paid and unpaid rows are
// grouped together per product and process.
QString bareProductSql(bool unpaidOnly) {
    return QStringLiteral("select pmdm, gxdm, sum(sl), sum(sl * dj) from jjgzl where gzrq >= :qsrq and "
                          "gzrq <= :jzrq%1 group by pmdm, gxdm")
        .arg(unpaidOnly ? QStringLiteral(" and yxbz = 1") : QString());
}

// One value per run for each side; bareAll is filled only for the workshop statistic.
struct Timing {
    std::vector<double> program, bare, bareAll;
};

// The ratio is program median over bare median, e.g. 120 ms over 40 ms gives 3.00; a zero bare
// median prints 0.00 instead of dividing by zero.
void report(const char* what, const Timing& t, bool withAll) {
    const double p = bench::median(t.program), b = bench::median(t.bare);
    std::printf("  %-40s median %8.1f ms\n", what, p);
    std::printf("  %-40s median %8.1f ms   ratio %.2f (target: at most 3)\n", "bare GROUP BY over jjgzl", b,
                b > 0 ? p / b : 0.0);
    if (withAll) {
        const double a = bench::median(t.bareAll);
        std::printf("  %-40s median %8.1f ms   ratio %.2f (target: at most 3)\n",
                    "bare GROUP BY of each of the three tables", a, a > 0 ? p / a : 0.0);
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // A first argument starting with a dash is an option, which means the folder is missing.
    if (args.size() < 2 || args.at(1).startsWith(QLatin1Char('-'))) {
        std::fprintf(stderr, "usage: bench_wage_statistics PROGRAM_FOLDER [--password P] [--runs N]\n");
        return 2;
    }
    // Without the option there are 3 runs; a zero or non-numeric count becomes 0 and is raised to
    // 1.
    const int runs = std::max(1, argument(args, QStringLiteral("--runs"), QStringLiteral("3")).toInt());
    const bench::InstallationFiles installation = bench::readInstallation(args.at(1));
    QTemporaryDir scratch;
    // The statistics run on a copy in the temporary folder, which goes away with it; an empty path
    // means no copy was made.
    const QString copy = bench::copyAccountSet(installation.accountFile, scratch);
    if (copy.isEmpty())
        return 1;
    ConsoleMessages messages;
    TDataModule1 dm(messages, argument(args, QStringLiteral("--password"), installation.password));
    try {
        dm.openDatabase(dm.ADOConnection1, copy);
        DbConnection& db = dm.ADOConnection1;
        DbQuery q(db);
        // One pass gives the span of work dates and the counts printed below; sum(yxbz) is what is
        // printed as the unpaid count.
        OpenSql(QStringLiteral("select min(gzrq), max(gzrq), count(*), sum(yxbz) from jjgzl"), q);
        const QDate first = q.asDateTime(0).date(), last = q.asDateTime(1).date();
        std::printf("books: %s (copied)\n  %lld piece-work records (%lld unpaid), work dates %s .. %s\n",
                    qPrintable(installation.accountFile), q.asInt(2), q.asInt(3),
                    qPrintable(first.toString(Qt::ISODate)), qPrintable(last.toString(Qt::ISODate)));
        OpenSql(QStringLiteral("select (select count(*) from jsgzl), (select count(*) from kkjb), "
                               "(select count(*) from chejian), (select count(*) from pinming)"),
                q);
        std::printf("  %lld time-work and %lld deduction records, %lld workshops, %lld products\n",
                    q.asInt(0), q.asInt(1), q.asInt(2), q.asInt(3));

        // The last month runs from the day after the same date one month earlier: a last date on
        // the 15th gives the 16th of the month before, up to last, both inclusive.
        const struct {
            const char* name;
            WageRange range;
        } spans[] = {
            {"the whole span", WageRange::days(first, last)},
            {"the last month", WageRange::days(last.addMonths(-1).addDays(1), last)},
        };
        for (const auto& span : spans) {
            // Built once per span, so the plans and every bare statement use the same bounds.
            const SqlParams params = span.range.params();
            std::printf("\n%s (%s .. %s)\n", span.name, qPrintable(span.range.from.toString(Qt::ISODate)),
                        qPrintable(span.range.to.toString(Qt::ISODate)));
            std::printf("  query plans: workshop statistic (piece work), bare\n");
            // Only the piece-work part of the workshop statistic is explained, set beside the bare
            // piece-work GROUP BY.
            printPlan(db, RecordSumsByKeySql(RecordKind::Piece, QStringLiteral("cjdm")), params);
            printPlan(db, kBarePiece, params);

            Timing workshop;
            qsizetype workshops = 0;
            Money pieceTotal;
            // Each run times the program, the bare piece-work statement and the three bare
            // statements once each, one after the other.
            for (int run = 0; run < runs; ++run) {
                workshop.program.push_back(bench::best(1, [&] {
                    const QList<WorkshopWages> lines = WorkshopWageStatistic(db, span.range);
                    workshops = lines.size();
                    // Reset inside the timed call, so the printed total is the last run's and not
                    // a sum over runs.
                    pieceTotal = Money();
                    for (const WorkshopWages& line : lines)
                        pieceTotal += line.piece;
                }));
                workshop.bare.push_back(bench::best(1, [&] { readAll(db, kBarePiece, params); }));
                workshop.bareAll.push_back(bench::best(1, [&] {
                    for (const QString& sql : kBareTables)
                        readAll(db, sql, params);
                }));
            }
            std::printf("  workshop statistic: %lld workshops, unpaid piece wages %s\n", qint64(workshops),
                        qPrintable(pieceTotal.toString(2)));
            report("workshop statistic (program)", workshop, true);

            // Unpaid only comes first, and the plans are printed only for it.
            for (bool unpaidOnly : {true, false}) {
                std::printf("  product statistic, %s\n", unpaidOnly ? "unpaid only" : "paid and unpaid");
                if (unpaidOnly) {
                    std::printf("  query plans: product statistic, bare\n");
                    printPlan(db, ProductWageStatisticSql(unpaidOnly), params);
                    printPlan(db, bareProductSql(unpaidOnly), params);
                }
                Timing product;
                qsizetype lines = 0;
                Money amount;
                for (int run = 0; run < runs; ++run) {
                    product.program.push_back(bench::best(1, [&] {
                        const QList<ProductWages> result = ProductWageStatistic(db, span.range, unpaidOnly);
                        lines = result.size();
                        // Reset as for the workshop total, so lines and amount describe the last
                        // run.
                        amount = Money();
                        for (const ProductWages& line : result)
                            amount += line.amount;
                    }));
                    // The bare text is built inside the timed call, so building it counts toward
                    // the bare time.
                    product.bare.push_back(
                        bench::best(1, [&] { readAll(db, bareProductSql(unpaidOnly), params); }));
                }
                std::printf("  %lld lines, %s yuan\n", qint64(lines), qPrintable(amount.toString(2)));
                report("product statistic (program)", product, false);
            }
        }
        return 0;
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 1;
    }
}
