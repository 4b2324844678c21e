// Times the per-employee sums the wage computation runs (the program's own
// statements: piece, time and deduction sums of an employee's unpaid records
// in a date range) against one GROUP BY zgxh per record table over the base
// tables, the same records and amounts, in one run.
//
//   bench_record_sums ACCOUNT.mdb [--password P] [--from yyyy-MM-dd] [--to yyyy-MM-dd]
#include "BenchSupport.h"
#include "DbError.h"
#include "DbQuery.h"
#include "Messages.h"
#include "PieceWages.h"
#include "RecordAmounts.h"
#include "TDataModule1.h"
#include "WageRange.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

namespace {

using bench::argument;

// One total per record kind, filled by each path so the per-employee sums and the grouped sums can
// be compared exactly.
struct Totals {
    Money piece, time, deduction;
};

// Runs the statement under EXPLAIN QUERY PLAN with the same parameters and prints each row's
// detail column.
void printPlan(DbQuery& q, const QString& sql, const SqlParams& params) {
    OpenSql(QStringLiteral("explain query plan ") + sql, q, params);
    for (q.first(); !q.eof(); q.next())
        std::printf("    %s\n", qPrintable(q.asString(QStringLiteral("detail"))));
}

} // namespace

// Times the program's per-employee sums against grouped statements over the same date range. The
// exit code reflects only whether the totals agree, not the timing ratio.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The first argument must be the account file; otherwise print usage and exit 2.
    if (args.size() < 2 || args.at(1).startsWith(QLatin1Char('-'))) {
        std::fprintf(stderr,
                     "usage: bench_record_sums ACCOUNT.mdb [--password P] [--from DATE] [--to DATE]\n");
        return 2;
    }
    ConsoleMessages messages;
    TDataModule1 dm(messages, bench::passwordArgument(args));
    try {
        dm.openDatabase(dm.ADOConnection1, args.at(1));
        DbQuery q(dm.ADOConnection1);
        OpenSql(QStringLiteral("select min(gzrq), max(gzrq), count(*) from jjgzl"), q);
        // The default range runs from the earliest to the latest gzrq, each cut to its first ten
        // characters, the yyyy-MM-dd part.
        const QString from = argument(args, QStringLiteral("--from"), q.asString(0).left(10));
        const QString to = argument(args, QStringLiteral("--to"), q.asString(1).left(10));
        const qint64 records = q.asInt(2);
        const SqlParams range = {{QStringLiteral(":qsrq"), from + QStringLiteral(" 00:00:01")},
                                 {QStringLiteral(":jzrq"), to + QStringLiteral(" 23:59:59")}};

        // These bh values are used only for the employee count that is printed.
        OpenSql(QStringLiteral("select bh from zgqk order by bh"), q);
        QStringList employees;
        for (q.first(); !q.eof(); q.next())
            employees << q.asString(0);
        std::printf("books: %s\n  %lld piece-work records, %lld employees, dates %s .. %s\n",
                    qPrintable(args.at(1)), records, qint64(employees.size()), qPrintable(from),
                    qPrintable(to));

        // The program's path: the wage computation's sums, employee by
        // employee, as a payment or budget asks for them.
        const WageRange wageRange =
            WageRange::days(QDate::fromString(from, Qt::ISODate), QDate::fromString(to, Qt::ISODate));
        // The same bh order as above, but reading xh, the serial each per-employee sum is keyed
        // on.
        OpenSql(QStringLiteral("select xh from zgqk order by bh"), q);
        QList<qint32> serials;
        for (q.first(); !q.eof(); q.next())
            serials << qint32(q.asInt(0));
        std::printf("query plans:\n");
        SqlParams one = wageRange.params();
        // The plans are shown for the first employee only; with no employees, value(0) binds 0.
        one.append({QStringLiteral(":key"), serials.value(0)});
        for (RecordKind kind : kRecordKinds)
            printPlan(q, RecordSumSql(kind, QStringLiteral("zgxh")), one);

        // The block below ends before elapsed(), so the time includes building and destroying the
        // sums object as well as every employee's query.
        QElapsedTimer timer;
        timer.start();
        Totals perEmployee;
        {
            PieceWageSums sums(dm.ADOConnection1);
            for (qint32 xh : serials) {
                const PieceWageAmounts a = sums.exact(xh, wageRange);
                perEmployee.piece += a.jjgz;
                perEmployee.time += a.jsgz;
                perEmployee.deduction += a.kkjb;
            }
        }
        const qint64 perEmployeeMs = timer.elapsed();

        // The yardstick: one GROUP BY zgxh per record table over the base
        // tables, the same records and the same exact amounts; once as the
        // planner plans it and once read through the covering index in
        // employee order (INDEXED BY), the better of the two counting.
        const auto groupBy = [&](const QString& indexed) {
            Totals grouped;
            DbQuery sum(dm.ADOConnection1);
            // The targets are indexed by int(kind), so this array's order must match RecordKind's
            // numbering: piece, time, deduction.
            Money* targets[] = {&grouped.piece, &grouped.time, &grouped.deduction};
            for (RecordKind kind : kRecordKinds) {
                const QString table = RecordTable(kind);
                // Each record's amount p is rounded to a whole number of units before summing, by
                // adding ±5000 and dividing by 10000. With integer p this rounds half away from
                // zero: 14999 gives 1, 15000 gives 2 and -15000 gives -2. Any non-empty argument
                // adds INDEXED BY <table>_zgxh; only whether the argument is empty matters.
                const QString sql =
                    QStringLiteral("SELECT zgxh, sum((p + CASE WHEN p < 0 THEN -5000 ELSE 5000 END) / 10000) "
                                   "FROM (SELECT zgxh, %1 AS p FROM %2 %3 WHERE yxbz = 1 AND gzrq >= :qsrq "
                                   "AND gzrq <= :jzrq) GROUP BY zgxh")
                        .arg(RecordAmountExpression(kind), table,
                             indexed.isEmpty() ? QString() : QStringLiteral("INDEXED BY %1_zgxh").arg(table));
                // Only the piece table's plan is printed, once for each of the two variants.
                if (kind == RecordKind::Piece)
                    printPlan(sum, sql, wageRange.params());
                OpenSql(sql, sum, wageRange.params());
                for (sum.first(); !sum.eof(); sum.next())
                    *targets[int(kind)] += Money::fromUnits(sum.asInt(1));
            }
            return grouped;
        };
        timer.restart();
        const Totals grouped = groupBy(QString());
        const qint64 plannedMs = timer.elapsed();
        timer.restart();
        // The second pass runs on whatever the first left cached, so only the better of the two
        // times is used in the ratio.
        const Totals throughIndex = groupBy(QStringLiteral("zgxh"));
        const qint64 indexedMs = timer.elapsed();
        const qint64 groupedMs = std::min(plannedMs, indexedMs);
        std::printf("GROUP BY as planned              : %6lld ms\n", plannedMs);
        std::printf("GROUP BY through the zgxh index  : %6lld ms\n", indexedMs);

        std::printf("per-employee sums (program)      : %6lld ms  (piece %s, time %s, deductions %s)\n",
                    perEmployeeMs, qPrintable(perEmployee.piece.toString(2)),
                    qPrintable(perEmployee.time.toString(2)), qPrintable(perEmployee.deduction.toString(2)));
        std::printf("GROUP BY zgxh, the better        : %6lld ms  (piece %s, time %s, deductions %s)\n",
                    groupedMs, qPrintable(grouped.piece.toString(2)), qPrintable(grouped.time.toString(2)),
                    qPrintable(grouped.deduction.toString(2)));
        // Program time over the better grouped time, for example 300 ms over 150 ms gives 2.00; a
        // grouped time of 0 ms prints 0.00 rather than dividing by zero.
        std::printf("ratio                            : %.2f (target: at most 2)\n",
                    groupedMs > 0 ? double(perEmployeeMs) / double(groupedMs) : 0.0);
        // All three totals must match: the per-employee sums against the planned GROUP BY, and the
        // indexed GROUP BY against the planned one.
        const bool same = perEmployee.piece == grouped.piece && perEmployee.time == grouped.time &&
                          perEmployee.deduction == grouped.deduction && throughIndex.piece == grouped.piece &&
                          throughIndex.time == grouped.time && throughIndex.deduction == grouped.deduction;
        std::printf("totals agree                     : %s\n", same ? "yes" : "NO");
        return same ? 0 : 1;
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 1;
    }
}
