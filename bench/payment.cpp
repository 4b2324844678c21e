// Times the piece-class wage payment and budget on large books, each against
// its set-based equivalent on another copy of the same books in the same run:
//  (a) PaymentRun over every employee who has not left and all unpaid work,
//      against one grouped INSERT INTO sfgzb … SELECT and the three marking
//      UPDATEs in one immediate transaction;
//  (b) WageBudget::run over the same employees, against one grouped
//      INSERT INTO gzb … SELECT over the attached account set.
// Both payments must give the same sfgzb rows to the fen and mark the same
// records, both budgets the same gzb rows; the run prints the totals and
// fails when they differ. The books are copied for every run and stay unpaid.
//
//   bench_payment PROGRAM_FOLDER [--password P] [--mode 0|1|2] [--runs N]
#include "BenchSupport.h"
#include "DbConnection.h"
#include "DbError.h"
#include "DbQuery.h"
#include "Messages.h"
#include "PaymentRun.h"
#include "TDataModule1.h"
#include "WageBudget.h"
#include "WageSums.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

using bench::argument;

const QString kBatch = QStringLiteral("209912");
const QString kBareBudget = QStringLiteral("bench-bare");
const QString kUnpaidInRange = QStringLiteral("yxbz = 1 AND gzrq >= :qsrq AND gzrq <= :jzrq");

void report(const char* what, double ours, double bare) {
    std::printf("%-58s %9.1f ms  set-based %9.1f ms  ratio %.2f\n", what, ours, bare, ours / bare);
}

double elapsedMs(const QElapsedTimer& timer) {
    return timer.nsecsElapsed() / 1e6;
}

SqlParams join(SqlParams a, const SqlParams& b) {
    a.append(b);
    return a;
}

// The set-based payment: the rows of every employee whose amounts do not add
// up to 0, then the marks of the records of exactly those employees.
void payBare(DbConnection& account, int mode) {
    const SqlParams range = WageRange::all().params();
    const SqlParams batch = {{QStringLiteral(":pc"), kBatch}};
    Transaction transaction(account, DbConnection::Lock::Immediate);
    DbQuery q(account);
    ExecSql(
        QStringLiteral("INSERT INTO sfgzb (bh, xm, cjdm, jjgz, jsgz, kkjb, pc, ny) "
                       "SELECT bh, xm, cjdm, jjgz / 10000.0, jsgz / 10000.0, kkjb / 10000.0, :pc, :ny "
                       "FROM (%1) WHERE jjgz + jsgz + kkjb <> 0")
            .arg(bench::RoundedSumsSql(kUnpaidInRange)),
        q, join(join(range, bench::RoundedSumsParams(mode)), join(batch, {{QStringLiteral(":ny"), kBatch}})));
    for (const char* table : {"jjgzl", "jsgzl", "kkjb"})
        ExecSql(QStringLiteral("UPDATE %1 SET yxbz = 0, pc = :pc WHERE %2 AND zgxh IN "
                               "(SELECT z.xh FROM zgqk z JOIN sfgzb s ON s.bh = z.bh WHERE s.pc = :pc)")
                    .arg(QLatin1String(table), kUnpaidInRange),
                q, join(range, batch));
    transaction.commit();
}

// The set-based budget on the system database with the account set attached.
void budgetBare(DbConnection& system, int mode) {
    Transaction transaction(system);
    DbQuery q(system);
    ExecSql(QStringLiteral("DELETE FROM gzb WHERE ysbh = :ysbh"), q,
            {{QStringLiteral(":ysbh"), kBareBudget}});
    ExecSql(QStringLiteral("INSERT INTO gzb (bh, xm, cjdm, jjgz, jsgz, kkjb, ysbh, ysrq) "
                           "SELECT bh, xm, cjdm, jjgz / 10000.0, jsgz / 10000.0, kkjb / 10000.0, :ysbh, "
                           "datetime('now', 'localtime') FROM (%1)")
                .arg(bench::RoundedSumsSql(kUnpaidInRange, QStringLiteral("acc."))),
            q,
            join(join(WageRange::all().params(), bench::RoundedSumsParams(mode)),
                 {{QStringLiteral(":ysbh"), kBareBudget}}));
    transaction.commit();
}

// Rows, the three totals and the grand total, in ten-thousandths.
struct Totals {
    qint64 rows = 0, jjgz = 0, jsgz = 0, kkjb = 0;
    bool operator==(const Totals&) const = default;
};

Totals totals(DbConnection& db, const QString& table, const QString& keyColumn, const QString& key) {
    DbQuery q(db);
    OpenSql(QStringLiteral("SELECT count(*), sum(CAST(round(jjgz * 10000) AS INTEGER)), "
                           "sum(CAST(round(jsgz * 10000) AS INTEGER)), sum(CAST(round(kkjb * 10000) AS "
                           "INTEGER)) FROM %1 WHERE %2 = :key")
                .arg(table, keyColumn),
            q, {{QStringLiteral(":key"), key}});
    return {q.asInt(0), q.asInt(1), q.asInt(2), q.asInt(3)};
}

void printTotals(const char* what, const Totals& t) {
    const auto yuan = [](qint64 units) { return Money::fromUnits(units).toString(2).toUtf8(); };
    std::printf("  %-10s %5lld rows  计件 %s  计时 %s  扣款加班 %s  合计 %s\n", what,
                static_cast<long long>(t.rows), yuan(t.jjgz).constData(), yuan(t.jsgz).constData(),
                yuan(t.kkjb).constData(), yuan(t.jjgz + t.jsgz + t.kkjb).constData());
}

// Rows of one set that the other lacks, compared to the ten-thousandth; the
// other set is `otherTable` (possibly in an attached database).
qint64 unmatchedRows(DbConnection& db, const QString& table, const QString& otherTable,
                     const QString& keyColumn, const QString& key, const QString& otherKey) {
    DbQuery q(db);
    OpenSql(QStringLiteral("SELECT count(*) FROM %1 o WHERE o.%3 = :key AND NOT EXISTS (SELECT 1 FROM %2 x "
                           "WHERE x.%3 = :other AND x.bh = o.bh AND round(x.jjgz * 10000) = round(o.jjgz * "
                           "10000) AND round(x.jsgz * 10000) = round(o.jsgz * 10000) AND round(x.kkjb * "
                           "10000) = round(o.kkjb * 10000))")
                .arg(table, otherTable, keyColumn),
            q, {{QStringLiteral(":key"), key}, {QStringLiteral(":other"), otherKey}});
    return q.asInt(0);
}

qint64 markedRecords(DbConnection& db, const QString& schema) {
    DbQuery q(db);
    qint64 marked = 0;
    for (const char* table : {"jjgzl", "jsgzl", "kkjb"}) {
        OpenSql(QStringLiteral("SELECT count(*) FROM %1%2 WHERE yxbz = 0 AND pc = :pc")
                    .arg(schema, QLatin1String(table)),
                q, {{QStringLiteral(":pc"), kBatch}});
        marked += q.asInt(0);
    }
    return marked;
}

struct Figures {
    double payment = 1e300, paymentBare = 1e300, budget = 1e300, budgetBare = 1e300;
};

// One run on fresh copies: both budgets, both payments, then the comparisons.
// False when the two ways disagree.
bool runOnce(const QString& account, const QString& systemDb, const QString& password, int mode,
             Figures& figures) {
    QTemporaryDir work;
    const QString ours = work.filePath(QStringLiteral("ours.mdb"));
    const QString bare = work.filePath(QStringLiteral("bare.mdb"));
    const QString system = work.filePath(QStringLiteral("db.mdb"));
    if (!bench::CopyBooks(account, ours) || !bench::CopyBooks(account, bare) ||
        !bench::CopyBooks(systemDb, system))
        throw DbError(QStringLiteral("cannot copy the books to ") + work.path());

    ConsoleMessages messages;
    TDataModule1 dm(messages, password);
    dm.openDatabase(dm.ADOConnection1, ours);
    dm.openDatabase(dm.ADOConnection2, system);
    DbConnection& db = dm.ADOConnection1;
    const QList<SelectionEntry> employees = bench::ActiveEmployees(db);
    QElapsedTimer timer;

    WageBudget budget(dm);
    timer.start();
    if (!budget.run(employees, WageRange::all(), mode))
        throw DbError(QStringLiteral("the budget failed"));
    figures.budget = std::min(figures.budget, elapsedMs(timer));
    DbQuery sys(dm.ADOConnection2);
    ExecSql(QStringLiteral("ATTACH DATABASE :file AS acc"), sys, {{QStringLiteral(":file"), bare}});
    timer.start();
    budgetBare(dm.ADOConnection2, mode);
    figures.budgetBare = std::min(figures.budgetBare, elapsedMs(timer));
    ExecSql(QStringLiteral("DETACH DATABASE acc"), sys);

    {
        DbConnection bareDb(QStringLiteral("bench_payment_bare"));
        bareDb.open(bare, password);
        // The page cache the payment run works with, so both ways run on the same engine settings.
        bareDb.useLargeCache();
        timer.start();
        payBare(bareDb, mode);
        figures.paymentBare = std::min(figures.paymentBare, elapsedMs(timer));
    }
    PaymentRun run(dm, {kBatch, kBatch, WageRange::all(), mode, QStringLiteral("测速")});
    timer.start();
    const PaymentRun::Outcome outcome = run.run(employees);
    figures.payment = std::min(figures.payment, elapsedMs(timer));
    if (outcome.kind != PaymentRun::Outcome::Paid || outcome.batch != kBatch || !outcome.errors.isEmpty())
        throw DbError(QStringLiteral("the payment failed: ") + outcome.message + outcome.errors.join(u'\n'));

    const QString gzb = QStringLiteral("gzb");
    const QString ysbh = QStringLiteral("ysbh");
    const Totals budgetOurs = totals(dm.ADOConnection2, gzb, ysbh, budget.key());
    const Totals budgetSet = totals(dm.ADOConnection2, gzb, ysbh, kBareBudget);
    const qint64 budgetDiffers = unmatchedRows(dm.ADOConnection2, gzb, gzb, ysbh, budget.key(), kBareBudget) +
                                 unmatchedRows(dm.ADOConnection2, gzb, gzb, ysbh, kBareBudget, budget.key());

    const QString sfgzb = QStringLiteral("sfgzb");
    const QString pc = QStringLiteral("pc");
    DbQuery q(db);
    ExecSql(QStringLiteral("ATTACH DATABASE :file AS bare"), q, {{QStringLiteral(":file"), bare}});
    const Totals paidOurs = totals(db, sfgzb, pc, kBatch);
    const Totals paidSet = totals(db, QStringLiteral("bare.sfgzb"), pc, kBatch);
    const qint64 paidDiffers = unmatchedRows(db, sfgzb, QStringLiteral("bare.sfgzb"), pc, kBatch, kBatch) +
                               unmatchedRows(db, QStringLiteral("bare.sfgzb"), sfgzb, pc, kBatch, kBatch);
    const qint64 markedOurs = markedRecords(db, {});
    const qint64 markedSet = markedRecords(db, QStringLiteral("bare."));
    ExecSql(QStringLiteral("DETACH DATABASE bare"), q);

    std::printf("sanity, mode %d:\n", mode);
    printTotals("payment", paidOurs);
    printTotals("set-based", paidSet);
    std::printf("  records marked: payment %lld, set-based %lld; rows that differ: %lld\n",
                static_cast<long long>(markedOurs), static_cast<long long>(markedSet),
                static_cast<long long>(paidDiffers));
    printTotals("budget", budgetOurs);
    printTotals("set-based", budgetSet);
    std::printf("  budget rows that differ: %lld\n", static_cast<long long>(budgetDiffers));
    const bool paymentSame = paidOurs == paidSet && paidDiffers == 0 && markedOurs == markedSet;
    // The budget has a row for every employee; its non-zero amounts are what was paid.
    const bool budgetSame =
        budgetOurs == budgetSet && budgetDiffers == 0 &&
        budgetOurs.jjgz + budgetOurs.jsgz + budgetOurs.kkjb == paidOurs.jjgz + paidOurs.jsgz + paidOurs.kkjb;
    std::printf("  %s\n", paymentSame && budgetSame ? "same to the fen" : "DIFFERENT");
    dm.closeAll();
    return paymentSame && budgetSame;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const QStringList args = app.arguments();
    if (args.size() < 2 || args.at(1).startsWith(QLatin1Char('-'))) {
        std::fprintf(stderr,
                     "usage: bench_payment PROGRAM_FOLDER [--password P] [--mode 0|1|2] [--runs N]\n");
        return 2;
    }
    const int runs = std::max(1, argument(args, QStringLiteral("--runs"), QStringLiteral("1")).toInt());
    const int mode = std::clamp(argument(args, QStringLiteral("--mode"), QStringLiteral("2")).toInt(), 0, 2);
    const QDir folder(args.at(1));
    const bench::InstallationFiles installation = bench::readInstallation(folder.path());
    const QString password = argument(args, QStringLiteral("--password"), installation.password);
    try {
        {
            ConsoleMessages messages;
            DbConnection db(QStringLiteral("bench_payment_count"));
            db.open(installation.accountFile, password);
            DbQuery q(db);
            OpenSql(QStringLiteral("SELECT (SELECT count(*) FROM zgqk), (SELECT count(*) FROM jjgzl), "
                                   "(SELECT count(*) FROM jsgzl), (SELECT count(*) FROM kkjb)"),
                    q);
            std::printf("books: %s\n  %lld employees, %lld piece-work, %lld time-work, %lld deduction "
                        "records\n",
                        qPrintable(installation.accountFile), q.asInt(0), q.asInt(1), q.asInt(2), q.asInt(3));
        }
        Figures figures;
        bool same = true;
        for (int i = 0; i < runs; ++i)
            same = runOnce(installation.accountFile, folder.filePath(QStringLiteral("db.mdb")), password,
                           mode, figures) &&
                   same;
        report("(a) payment of all employees, all unpaid work", figures.payment, figures.paymentBare);
        report("(b) budget of all employees, all unpaid work", figures.budget, figures.budgetBare);
        return same ? 0 : 1;
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 1;
    }
}
