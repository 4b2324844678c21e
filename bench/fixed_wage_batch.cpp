// Times the batch adjustment of one fixed wage item ("+" 100) over every
// working employee of large books against the bare statements that could do
// the same in one run: one UPDATE of the item's amounts of those employees
// (their numbers bound in one IN list) and the inserts of the rows missing,
// in one transaction. Before each run half of the employees lose the item,
// so both sides insert as well as update. The books are copied first; the
// copy is changed, never the books.
//
//   bench_fixed_wage_batch PROGRAM_FOLDER [--password P] [--runs N]
#include "BenchSupport.h"
#include "DbConnection.h"
#include "DbError.h"
#include "DbQuery.h"
#include "FixedWageBatch.h"
#include "Messages.h"
#include "PreparedStatement.h"
#include "TDataModule1.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

using bench::argument;

namespace {

const QString kItem = QStringLiteral("ZB");

// Half of the employees lack the item, the other half hold 50.
void resetItem(DbConnection& db, const QStringList& numbers) {
    Transaction t(db, DbConnection::Lock::Immediate);
    DbQuery q(db);
    ExecSql(QStringLiteral("delete from gdgz where gzxmdm = :dm"), q, {{QStringLiteral(":dm"), kItem}});
    PreparedStatement insert(db, QStringLiteral("insert into gdgz(zgbh, gzxmdm, je) values(:bh, :dm, 50)"));
    for (int i = 0; i < numbers.size(); i += 2)
        insert.exec({{QStringLiteral(":bh"), numbers[i]}, {QStringLiteral(":dm"), kItem}});
    t.commit();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2 || args.at(1).startsWith(QLatin1Char('-'))) {
        std::fprintf(stderr, "usage: bench_fixed_wage_batch PROGRAM_FOLDER [--password P] [--runs N]\n");
        return 2;
    }
    const int runs = std::max(1, argument(args, QStringLiteral("--runs"), QStringLiteral("5")).toInt());
    const bench::InstallationFiles installation = bench::readInstallation(args.at(1));
    QTemporaryDir scratch;
    const QString copy = bench::copyAccountSet(installation.accountFile, scratch);
    if (copy.isEmpty())
        return 1;
    ConsoleMessages messages;
    TDataModule1 dm(messages, argument(args, QStringLiteral("--password"), installation.password));
    try {
        dm.openDatabase(dm.ADOConnection1, copy);
        DbConnection& db = dm.ADOConnection1;
        DbQuery q(db);
        ExecSql(
            QStringLiteral("insert or ignore into gzdmb(dm, mc, kk, autocal) values(:dm, '测试津贴', 0, 0)"),
            q, {{QStringLiteral(":dm"), kItem}});
        OpenSql(QStringLiteral("select bh, xm from zgqk where zt = '在职' order by bh"), q);
        QList<FixedWageBatch::Employee> employees;
        QStringList numbers;
        for (q.first(); !q.eof(); q.next()) {
            employees.append({q.asString(0), q.asString(1)});
            numbers << q.asString(0);
        }
        std::printf("books: %s (copied)\n  %lld working employees, half of them lacking the item\n",
                    qPrintable(installation.accountFile), static_cast<long long>(employees.size()));

        std::vector<double> program, bare;
        for (int run = 0; run < runs; ++run) {
            resetItem(db, numbers);
            program.push_back(bench::best(1, [&] {
                FixedWageBatch(db).run(employees, kItem, FixedWageBatch::Operator::Add,
                                       Money::fromDouble(100));
            }));
            resetItem(db, numbers);
            bare.push_back(bench::best(1, [&] {
                Transaction t(db, DbConnection::Lock::Immediate);
                DbQuery b(db);
                SqlParams params{{QStringLiteral(":dm"), kItem}};
                QStringList placeholders;
                for (int i = 0; i < numbers.size(); ++i) {
                    placeholders << QStringLiteral(":b%1").arg(i);
                    params.append({placeholders.last(), numbers[i]});
                }
                // The rows missing, then the one update.
                PreparedStatement insert(
                    db, QStringLiteral("insert into gdgz(zgbh, gzxmdm, je) values(:bh, :dm, 0)"));
                for (int i = 1; i < numbers.size(); i += 2)
                    insert.exec({{QStringLiteral(":bh"), numbers[i]}, {QStringLiteral(":dm"), kItem}});
                ExecSql(QStringLiteral("update gdgz set je = je + 100 where gzxmdm = :dm and zgbh in (") +
                            placeholders.join(QStringLiteral(", ")) + QLatin1Char(')'),
                        b, params);
                t.commit();
            }));
        }
        OpenSql(QStringLiteral("select count(*), sum(je) from gdgz where gzxmdm = :dm"), q,
                {{QStringLiteral(":dm"), kItem}});
        std::printf("  after the bare run: %lld rows, %.2f yuan in all\n", q.asInt(0), q.asDouble(1));
        const double p = bench::median(program), b = bench::median(bare);
        std::printf("batch \"+\" 100 (the program)   median %8.2f ms\n", p);
        std::printf("bare UPDATE ... IN + inserts     median %8.2f ms\n", b);
        std::printf("ratio %.2f (target: at most 3)\n", p / b);
        return 0;
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 1;
    }
}
