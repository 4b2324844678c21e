// Times the first screens of the wage query windows on a copy of large books
// given two years of payment batches, against their bare statements and the
// cost of building the same window over empty books, in one run:
//
//   bench_wage_queries LARGE_FOLDER EMPTY_FOLDER [--runs N]
//
// - 计件工资表查询: the batch list and the rows of the newest batch, shown and
//   painted; bare: the batch statement read whole and the first 100 rows of
//   the newest batch.
// - 计件工资发放情况查询 after the filter 编号 = one employee's number (as the
//   opening dialog narrows it, in SQL: a number matches at its start): the
//   rows and footer, shown and painted; bare: the paid rows whose number
//   starts so, read whole.
// The figure is (large − empty) against the bare statements.
#include "AppState.h"
#include "BenchSupport.h"
#include "DataGrid.h"
#include "DbConnection.h"
#include "DbError.h"
#include "DbQuery.h"
#include "FileDialogs.h"
#include "FilterSql.h"
#include "Messages.h"
#include "PreparedStatement.h"
#include "Shell.h"
#include "TDataModule1.h"
#include "TFormGzbCx.h"
#include "TFormGzffcx.h"
#include "UiServices.h"
#include "WindowContext.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using bench::argument;
using bench::median;

namespace {

struct Books {
    Books(UiServices& services, const QString& accountFile, const QString& password)
        : dm(services.messages, password), context{dm, state, services} {
        state.operatorName = QStringLiteral("bench");
        dm.openDatabase(dm.ADOConnection1, accountFile);
    }
    TDataModule1 dm;
    AppState state;
    WindowContext context;
};

// Two batches a month over 24 months for every working employee.
qint64 payTwoYears(DbConnection& db) {
    Transaction t(db, DbConnection::Lock::Immediate);
    DbQuery q(db);
    ExecSql(QStringLiteral("delete from sfgzb"), q);
    OpenSql(QStringLiteral("select bh, xm, cjdm from zgqk where zt = '在职'"), q);
    struct Employee {
        QString bh, xm, cjdm;
    };
    QList<Employee> employees;
    for (; !q.eof(); q.next())
        employees.append({q.asString(0), q.asString(1), q.asString(2)});
    PreparedStatement insert(db, QStringLiteral("insert into sfgzb(bh, xm, cjdm, jjgz, jsgz, kkjb, pc, ny) "
                                                "values(:bh, :xm, :cjdm, :j, :s, :k, :pc, :ny)"));
    QRandomGenerator random(11);
    qint64 rows = 0;
    for (int m = 0; m < 24; ++m) {
        const QString ny = QDate(2024, 11, 1).addMonths(m).toString(QStringLiteral("yyyyMM"));
        for (int batch = 1; batch <= 2; ++batch)
            for (const Employee& e : std::as_const(employees)) {
                insert.exec({{QStringLiteral(":bh"), e.bh},
                             {QStringLiteral(":xm"), e.xm},
                             {QStringLiteral(":cjdm"), e.cjdm},
                             {QStringLiteral(":j"), random.bounded(300000) / 100.0},
                             {QStringLiteral(":s"), random.bounded(50000) / 100.0},
                             {QStringLiteral(":k"), -random.bounded(5000) / 100.0},
                             {QStringLiteral(":pc"), QStringLiteral("%1-%2").arg(ny).arg(batch)},
                             {QStringLiteral(":ny"), ny}});
                ++rows;
            }
    }
    t.commit();
    return rows;
}

double shownMs(const std::function<std::unique_ptr<QWidget>()>& make,
               const std::function<void(QWidget*)>& after = {}) {
    QElapsedTimer timer;
    timer.start();
    std::unique_ptr<QWidget> w = make();
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->resize(1200, 800);
    w->show();
    if (after)
        after(w.get());
    w->grab();
    const double ms = timer.nsecsElapsed() / 1e6;
    w->close();
    return ms;
}

// The paid-rows window narrowed as the opening dialog narrows it; returns
// how long reading the rows and the footer took.
double narrow(QWidget* window, DbConnection& db, const QString& bh) {
    auto* w = static_cast<TFormGzffcx*>(window);
    const std::optional<QueryConditions> conditions =
        FilterConditionsToSql(db.dialect(), {{QStringLiteral("编号"), bh}}, {QStringLiteral("编号")});
    QElapsedTimer timer;
    timer.start();
    w->setConditions(*conditions);
    if (!w->requery())
        throw DbError(QStringLiteral("the paid rows could not be read"));
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: bench_wage_queries LARGE_FOLDER EMPTY_FOLDER [--runs N]\n");
        return 2;
    }
    const int runs = std::max(3, argument(args, QStringLiteral("--runs"), QStringLiteral("7")).toInt());
    const bench::InstallationFiles large = bench::readInstallation(args.at(1));
    const bench::InstallationFiles empty = bench::readInstallation(args.at(2));
    QTemporaryDir scratch;
    const QString copy = bench::copyAccountSet(large.accountFile, scratch);
    if (copy.isEmpty())
        return 1;
    ConsoleMessages messages;
    WidgetFileDialogs fileDialogs;
    DesktopShell shell;
    UiServices services{messages, fileDialogs, shell};
    try {
        Books onLarge(services, copy, large.password);
        Books onEmpty(services, empty.accountFile, empty.password);
        DbConnection& db = onLarge.dm.ADOConnection1;
        const qint64 rows = payTwoYears(db);
        DbQuery q(db);
        OpenSql(QStringLiteral("select min(bh) from zgqk where zt = '在职'"), q);
        const QString bh = q.asString(0);
        std::printf("large books (copied): %lld paid rows in 48 batches\n", rows);

        const auto batchWindow = [](Books& books) {
            return [&books] { return std::make_unique<TFormGzbCx>(books.context); };
        };
        const auto paidWindow = [](Books& books) {
            return [&books] { return std::make_unique<TFormGzffcx>(books.context); };
        };
        std::vector<double> batchLarge, batchEmpty, batchBare, paidLarge, paidEmpty, paidBare, paidRead;
        for (int run = 0; run < runs + 1; ++run) {
            const double bl = shownMs(batchWindow(onLarge));
            const double be = shownMs(batchWindow(onEmpty));
            const double bb =
                bench::readRowsMs(db,
                                  QStringLiteral("select pc, count(bh), sum(coalesce(jjgz, 0) + "
                                                 "coalesce(jsgz, 0) + coalesce(kkjb, 0)) from "
                                                 "sfgzb group by pc order by pc desc"),
                                  -1) +
                bench::readRowsMs(db,
                                  QStringLiteral("select * from sfgzb where pc = (select max(pc) "
                                                 "from sfgzb) order by bh"),
                                  100);
            double read = 0;
            const double pl = shownMs(paidWindow(onLarge), [&](QWidget* w) { read = narrow(w, db, bh); });
            const double pe =
                shownMs(paidWindow(onEmpty), [&](QWidget* w) { narrow(w, onEmpty.dm.ADOConnection1, bh); });
            const double pb = bench::readRowsMs(
                db,
                QStringLiteral(
                    "select * from v_sfgzb where 编号 = (select min(bh) from zgqk where zt = '在职') "
                    "order by 车间代码, 编号"),
                -1);
            if (run > 0) { // the first meets cold caches
                batchLarge.push_back(bl);
                batchEmpty.push_back(be);
                batchBare.push_back(bb);
                paidLarge.push_back(pl);
                paidEmpty.push_back(pe);
                paidBare.push_back(pb);
                paidRead.push_back(read);
            }
        }
        const auto report = [](const char* what, double l, double e, double b) {
            std::printf("%s: large %7.2f, empty %7.2f ms; large - empty %7.2f ms against the bare statements "
                        "%6.2f ms: %.2fx (target: at most 3)\n",
                        what, l, e, l - e, b, (l - e) / b);
        };
        report("计件工资表查询", median(batchLarge), median(batchEmpty), median(batchBare));
        report("计件工资发放情况查询 (编号 filter)", median(paidLarge), median(paidEmpty), median(paidBare));
        std::printf(
            "  of which reading the narrowed rows and footer %.2f ms (%.2fx the bare statement); the rest "
            "builds and paints a full screen of rows, which the empty books do not\n",
            median(paidRead), median(paidRead) / median(paidBare));
        return 0;
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 1;
    }
}
