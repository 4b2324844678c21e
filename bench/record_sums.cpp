// Times the per-employee sums the wage computation runs (piece, time and
// deduction sums by employee number, validity and a date range, through the
// record views) against one GROUP BY over the same records, in one run.
//
//   bench_record_sums ACCOUNT.mdb [--password P] [--from yyyy-MM-dd] [--to yyyy-MM-dd]
#include "BenchSupport.h"
#include "DbError.h"
#include "DbQuery.h"
#include "Messages.h"
#include "TDataModule1.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

using bench::argument;

struct Totals {
    Money piece, time, deduction;
};

void printPlan(DbQuery& q, const QString& sql, const SqlParams& params) {
    OpenSql(QStringLiteral("explain query plan ") + sql, q, params);
    for (q.first(); !q.eof(); q.next())
        std::printf("    %s\n", qPrintable(q.asString(QStringLiteral("detail"))));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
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
        const QString from = argument(args, QStringLiteral("--from"), q.asString(0).left(10));
        const QString to = argument(args, QStringLiteral("--to"), q.asString(1).left(10));
        const qint64 records = q.asInt(2);
        const SqlParams range = {{QStringLiteral(":qsrq"), from + QStringLiteral(" 00:00:01")},
                                 {QStringLiteral(":jzrq"), to + QStringLiteral(" 23:59:59")}};

        OpenSql(QStringLiteral("select bh from zgqk order by bh"), q);
        QStringList employees;
        for (q.first(); !q.eof(); q.next())
            employees << q.asString(0);
        std::printf("books: %s\n  %lld piece-work records, %lld employees, dates %s .. %s\n",
                    qPrintable(args.at(1)), records, qint64(employees.size()), qPrintable(from),
                    qPrintable(to));

        const QString pieceSql = QStringLiteral("select sum(金额) from v_jjgzl where 职工编号=:bh and "
                                                "加工日期>=:qsrq and 加工日期<=:jzrq and 有效标志=true");
        const QString timeSql =
            QStringLiteral("select sum(工作小时数*小时工资) from v_jsgzl where 职工编号=:bh and "
                           "加工日期>=:qsrq and 加工日期<=:jzrq and 有效标志=true");
        const QString deductionSql = QStringLiteral("select sum(金额) from v_kkjb where 职工编号=:bh and "
                                                    "工作日期>=:qsrq and 工作日期<=:jzrq and 有效标志=true");
        SqlParams one = range;
        one.append({QStringLiteral(":bh"), employees.value(0)});
        std::printf("query plans:\n");
        printPlan(q, pieceSql, one);
        printPlan(q, timeSql, one);
        printPlan(q, deductionSql, one);

        // Per employee, the way the wage computation asks.
        QElapsedTimer timer;
        timer.start();
        Totals perEmployee;
        DbQuery sum(dm.ADOConnection1);
        for (const QString& bh : employees) {
            SqlParams p = range;
            p.append({QStringLiteral(":bh"), bh});
            OpenSql(pieceSql, sum, p);
            perEmployee.piece += sum.asCurrency(0);
            OpenSql(timeSql, sum, p);
            perEmployee.time += sum.asCurrency(0);
            OpenSql(deductionSql, sum, p);
            perEmployee.deduction += sum.asCurrency(0);
        }
        const qint64 perEmployeeMs = timer.elapsed();

        // One GROUP BY per record kind over the same records.
        timer.restart();
        Totals grouped;
        OpenSql(QStringLiteral(
                    "select 职工编号, sum(金额) from v_jjgzl where 加工日期>=:qsrq and 加工日期<=:jzrq "
                    "and 有效标志=true group by 职工编号"),
                sum, range);
        for (sum.first(); !sum.eof(); sum.next())
            grouped.piece += sum.asCurrency(1);
        OpenSql(
            QStringLiteral("select 职工编号, sum(工作小时数*小时工资) from v_jsgzl where 加工日期>=:qsrq and "
                           "加工日期<=:jzrq and 有效标志=true group by 职工编号"),
            sum, range);
        for (sum.first(); !sum.eof(); sum.next())
            grouped.time += sum.asCurrency(1);
        OpenSql(
            QStringLiteral("select 职工编号, sum(金额) from v_kkjb where 工作日期>=:qsrq and 工作日期<=:jzrq "
                           "and 有效标志=true group by 职工编号"),
            sum, range);
        for (sum.first(); !sum.eof(); sum.next())
            grouped.deduction += sum.asCurrency(1);
        const qint64 groupedMs = timer.elapsed();

        std::printf("per-employee sums : %6lld ms  (piece %s, time %s, deductions %s)\n", perEmployeeMs,
                    qPrintable(perEmployee.piece.toString(2)), qPrintable(perEmployee.time.toString(2)),
                    qPrintable(perEmployee.deduction.toString(2)));
        std::printf("one GROUP BY each : %6lld ms  (piece %s, time %s, deductions %s)\n", groupedMs,
                    qPrintable(grouped.piece.toString(2)), qPrintable(grouped.time.toString(2)),
                    qPrintable(grouped.deduction.toString(2)));
        std::printf("ratio             : %.2f (target: at most 3)\n",
                    groupedMs > 0 ? double(perEmployeeMs) / double(groupedMs) : 0.0);
        const bool same = perEmployee.piece == grouped.piece && perEmployee.time == grouped.time &&
                          perEmployee.deduction == grouped.deduction;
        std::printf("totals agree      : %s\n", same ? "yes" : "NO");
        return same ? 0 : 1;
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 1;
    }
}
