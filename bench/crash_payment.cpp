// Kills payment runs at random moments and checks what they leave. Each trial
// copies the books, starts a child that pays every employee who has not left
// for all unpaid work (a random rounding mode), kills it with SIGKILL after a
// random delay within a run's usual duration, and checks the copy:
//  - PRAGMA integrity_check is ok;
//  - the batch has a row for every employee whose amounts do not add up to 0,
//    with the amounts of the untouched books, or no row at all;
//  - every record is unpaid (yxbz 1, no batch) or carries the batch, and the
//    batch row of its employee holds exactly the rounded sums of his paid
//    records.
// The child reports when it has computed every employee (the marks and the
// commit follow) and when the run returned, so each kill is counted as one
// while computing, while marking and committing, or after the commit.
//
//   bench_crash_payment PROGRAM_FOLDER [--password P] [--trials N] [--seed S]
#include "BenchSupport.h"
#include "DbError.h"
#include "DbQuery.h"
#include "Messages.h"
#include "PaymentRun.h"
#include "TDataModule1.h"
#include "WageSums.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <array>
#include <cstdio>
#include <random>

namespace {

using bench::argument;

const QString kBatch = QStringLiteral("209912");

// The child: one payment over the books at `account`, the database password
// read from standard input; prints "computed" once the last employee is done
// (the marks and the commit follow) and "committed" when the run returned paid.
int runChild(const QString& account, int mode) {
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        return 1;
    const QString password = QString::fromUtf8(input.readLine()).chopped(1);
    ConsoleMessages messages;
    TDataModule1 dm(messages, password);
    try {
        dm.openDatabase(dm.ADOConnection1, account);
        const QList<SelectionEntry> employees = bench::ActiveEmployees(dm.ADOConnection1);
        PaymentRun run(dm, {kBatch, kBatch, WageRange::all(), mode, QStringLiteral("测速")});
        // The last step counts the marks: done == total - 1 comes when every
        // employee is computed and the marks begin.
        const PaymentRun::Outcome outcome = run.run(employees, [](int done, int total) {
            if (done == total - 1) {
                std::fputs("computed\n", stdout);
                std::fflush(stdout);
            }
            return true;
        });
        if (outcome.kind != PaymentRun::Outcome::Paid || outcome.batch != kBatch ||
            !outcome.errors.isEmpty()) {
            std::fprintf(stderr, "payment failed: %s %s\n", qPrintable(outcome.message),
                         qPrintable(outcome.errors.join(QLatin1Char('\n'))));
            return 1;
        }
        std::fputs("committed\n", stdout);
        std::fflush(stdout);
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 1;
    }
    return 0;
}

// The three amounts of one employee in ten-thousandths.
using Amounts = std::array<qint64, 3>;
using AmountsByNumber = QMap<QString, Amounts>;

// A plain connection of its own, so the check shares nothing with the payment.
class Checker {
public:
    explicit Checker(const QString& file)
        : m_name(QStringLiteral("crash_check_") + QString::number(++s_count)) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(file);
        if (!db.open())
            throw DbError(db.lastError().text());
    }
    ~Checker() {
        QSqlDatabase::database(m_name).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    Checker(const Checker&) = delete;
    Checker& operator=(const Checker&) = delete;

    QSqlQuery query(const QString& sql, const SqlParams& params = {}) {
        QSqlQuery q(QSqlDatabase::database(m_name));
        q.setForwardOnly(true);
        if (!q.prepare(sql))
            throw DbError(q.lastError().text());
        for (const auto& [name, value] : params)
            q.bindValue(name, value);
        if (!q.exec())
            throw DbError(q.lastError().text());
        return q;
    }
    qint64 scalar(const QString& sql, const SqlParams& params = {}) {
        QSqlQuery q = query(sql, params);
        return q.next() ? q.value(0).toLongLong() : 0;
    }

    // The employees whose rounded sums over the records `filter` picks do not
    // add up to 0.
    AmountsByNumber sums(const QString& filter, const SqlParams& filterParams, int mode) {
        SqlParams params = bench::RoundedSumsParams(mode);
        params.append(filterParams);
        QSqlQuery q =
            query(QStringLiteral("SELECT bh, jjgz, jsgz, kkjb FROM (%1) WHERE jjgz + jsgz + kkjb <> 0")
                      .arg(bench::RoundedSumsSql(filter)),
                  params);
        AmountsByNumber result;
        while (q.next())
            result.insert(q.value(0).toString(),
                          {q.value(1).toLongLong(), q.value(2).toLongLong(), q.value(3).toLongLong()});
        return result;
    }

    // The batch's rows.
    AmountsByNumber batchRows() {
        QSqlQuery q =
            query(QStringLiteral("SELECT bh, CAST(round(jjgz * 10000) AS INTEGER), CAST(round(jsgz * "
                                 "10000) AS INTEGER), CAST(round(kkjb * 10000) AS INTEGER) FROM sfgzb "
                                 "WHERE pc = :pc"),
                  {{QStringLiteral(":pc"), kBatch}});
        AmountsByNumber rows;
        while (q.next())
            rows.insert(q.value(0).toString(),
                        {q.value(1).toLongLong(), q.value(2).toLongLong(), q.value(3).toLongLong()});
        return rows;
    }

private:
    static inline int s_count = 0;
    QString m_name;
};

// What a trial found wrong; empty when the books are sound. `expected` are
// the amounts the untouched books give.
QStringList check(const QString& file, const AmountsByNumber& expected, int mode) {
    Checker c(file);
    QStringList faults;
    QSqlQuery integrity = c.query(QStringLiteral("PRAGMA integrity_check"));
    const QString verdict = integrity.next() ? integrity.value(0).toString() : QString();
    if (verdict != QStringLiteral("ok"))
        return {QStringLiteral("integrity_check: ") + verdict};

    const AmountsByNumber rows = c.batchRows();
    if (!rows.isEmpty() && rows != expected)
        faults << QStringLiteral("the batch has %1 rows, not none or the %2 expected ones")
                      .arg(rows.size())
                      .arg(expected.size());
    const SqlParams batch = {{QStringLiteral(":pc"), kBatch}};
    qint64 strayRecords = 0, paidEmployees = 0;
    for (const char* table : {"jjgzl", "jsgzl", "kkjb"}) {
        const QString t = QLatin1String(table);
        strayRecords +=
            c.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE (yxbz = 1 AND coalesce(pc, '') <> "
                                    "'') OR (yxbz = 0 AND coalesce(pc, '') <> :pc)")
                         .arg(t),
                     batch);
    }
    paidEmployees =
        c.scalar(QStringLiteral("SELECT count(*) FROM (SELECT zgxh FROM jjgzl WHERE yxbz = 0 UNION "
                                "SELECT zgxh FROM jsgzl WHERE yxbz = 0 UNION SELECT zgxh FROM kkjb "
                                "WHERE yxbz = 0)"));
    if (strayRecords > 0)
        faults << QStringLiteral("%1 records neither unpaid nor in the batch").arg(strayRecords);
    if (paidEmployees != rows.size())
        faults << QStringLiteral("%1 employees have paid records, the batch has %2 rows")
                      .arg(paidEmployees)
                      .arg(rows.size());
    if (c.sums(QStringLiteral("yxbz = 0 AND pc = :pc"), batch, mode) != rows)
        faults << QStringLiteral("the batch rows are not the rounded sums of the records they paid");
    return faults;
}

enum class Moment { BeforeCommit, DuringCommit, AfterCommit };

Moment momentOf(const QByteArray& childOutput) {
    if (childOutput.contains("committed"))
        return Moment::AfterCommit;
    return childOutput.contains("computed") ? Moment::DuringCommit : Moment::BeforeCommit;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args.at(1) == QStringLiteral("--child"))
        return runChild(args.at(2), args.at(3).toInt());
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (args.size() < 2 || args.at(1).startsWith(QLatin1Char('-'))) {
        std::fprintf(stderr,
                     "usage: bench_crash_payment PROGRAM_FOLDER [--password P] [--trials N] [--seed S]\n");
        return 2;
    }
    const int trials = std::max(1, argument(args, QStringLiteral("--trials"), QStringLiteral("100")).toInt());
    const quint32 seed = argument(args, QStringLiteral("--seed"),
                                  QString::number(QDateTime::currentMSecsSinceEpoch() % 100000))
                             .toUInt();
    const bench::InstallationFiles installation = bench::readInstallation(QDir(args.at(1)).path());
    const QString password = argument(args, QStringLiteral("--password"), installation.password);
    QTemporaryDir work;
    const QString books = work.filePath(QStringLiteral("books.mdb"));
    const QString trial = work.filePath(QStringLiteral("trial.mdb"));
    try {
        if (!bench::CopyBooks(installation.accountFile, books))
            throw DbError(QStringLiteral("cannot copy the books to ") + work.path());
        std::array<AmountsByNumber, 3> expected;
        {
            Checker untouched(books);
            for (int mode = 0; mode < 3; ++mode)
                expected[mode] = untouched.sums(QStringLiteral("yxbz = 1"), {}, mode);
            std::printf(
                "books: %s\n  %lld employees, %lld piece-work, %lld time-work, %lld deduction records\n",
                qPrintable(installation.accountFile),
                untouched.scalar(QStringLiteral("SELECT count(*) FROM zgqk")),
                untouched.scalar(QStringLiteral("SELECT count(*) FROM jjgzl")),
                untouched.scalar(QStringLiteral("SELECT count(*) FROM jsgzl")),
                untouched.scalar(QStringLiteral("SELECT count(*) FROM kkjb")));
        }

        // One trial: a fresh copy, the child, the kill after `delayMs` (none
        // when negative), the check. Gives the child's time in milliseconds.
        const auto runTrial = [&](int mode, qint64 delayMs, QByteArray& output, QStringList& faults) {
            QElapsedTimer lived;
            if (!bench::CopyBooks(books, trial))
                throw DbError(QStringLiteral("cannot copy the books to ") + trial);
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            lived.start();
            child.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--child"), trial, QString::number(mode)});
            if (!child.waitForStarted())
                throw DbError(QStringLiteral("cannot start the child"));
            // Written out now: the parent runs no event loop while it waits to kill.
            child.write(password.toUtf8() + '\n');
            child.waitForBytesWritten(-1);
            child.closeWriteChannel();
            if (delayMs >= 0) {
                QThread::msleep(delayMs);
                child.kill();
            }
            child.waitForFinished(-1);
            const qint64 childMs = lived.elapsed();
            output = child.readAllStandardOutput();
            faults = check(trial, expected[mode], mode);
            const bool paid = !Checker(trial).batchRows().isEmpty() || expected[mode].isEmpty();
            const Moment moment = momentOf(output);
            if (moment == Moment::BeforeCommit && paid && !expected[mode].isEmpty())
                faults << QStringLiteral("killed before the commit, yet paid");
            if (moment == Moment::AfterCommit && !paid)
                faults << QStringLiteral("the run returned paid, yet nothing is paid");
            if (delayMs < 0 && (child.exitCode() != 0 || moment != Moment::AfterCommit))
                faults << QStringLiteral("the run without a kill did not pay");
            return childMs;
        };

        // The child's usual time: the median of three runs without a kill.
        QByteArray output;
        QStringList faults;
        std::vector<double> times;
        for (int i = 0; i < 3 && faults.isEmpty(); ++i)
            times.push_back(double(runTrial(2, -1, output, faults)));
        const auto childDuration = std::max<qint64>(1, qint64(bench::median(times)));
        std::printf("  runs without a kill: %lld employees paid, the child takes about %lld ms; %s\n",
                    static_cast<long long>(expected[2].size()), static_cast<long long>(childDuration),
                    faults.isEmpty() ? "sound" : qPrintable(faults.join(QStringLiteral("; "))));
        if (!faults.isEmpty())
            return 1;
        std::printf("  kills fall within 0..%lld ms, seed %u\n",
                    static_cast<long long>(childDuration * 11 / 10), seed);

        std::mt19937 random(seed);
        std::uniform_int_distribution<qint64> delay(0, childDuration * 11 / 10);
        std::uniform_int_distribution<int> modes(0, 2);
        int failures = 0;
        std::array<int, 3> moments{};
        for (int i = 0; i < trials; ++i) {
            const int mode = modes(random);
            const qint64 ms = delay(random);
            runTrial(mode, ms, output, faults);
            const Moment moment = momentOf(output);
            ++moments[int(moment)];
            if (!faults.isEmpty()) {
                ++failures;
                std::printf("  trial %d (mode %d, killed after %lld ms): %s\n", i + 1, mode,
                            static_cast<long long>(ms), qPrintable(faults.join(QStringLiteral("; "))));
            }
        }
        std::printf("%d trials, %d failures; killed while computing %d, while marking and committing %d, "
                    "after the commit %d\n",
                    trials, failures, moments[0], moments[1], moments[2]);
        return failures == 0 ? 0 : 1;
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 1;
    }
}
