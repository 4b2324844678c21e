// Times the plan windows on large books against one GROUP BY jhdm, pmdm,
// gxdm over jjgzl in the same run: opening 生产计划维护 with its colours
// drawn, one query of 生产计划查询 (every end tag written afresh first), and
// the cross-table of the plan line with the most unpaid records.
//
//   bench_plans ACCOUNT.mdb [--password P] [--runs N]
#include "AppState.h"
#include "BenchSupport.h"
#include "DataGrid.h"
#include "DbError.h"
#include "DbQuery.h"
#include "FileDialogs.h"
#include "Messages.h"
#include "QueryModel.h"
#include "Shell.h"
#include "SimpleSheet.h"
#include "TDataModule1.h"
#include "TFormOrderFormWorkAmount.h"
#include "TFormQueryWorkPlan.h"
#include "TFormWorkPlanUpdate.h"
#include "UiServices.h"
#include "WindowContext.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

using bench::argument;
using bench::best;

} // namespace

int main(int argc, char** argv) {
    // Builds the books and windows, times one GROUP BY jhdm, pmdm, gxdm as the yardstick, then the
    // three plan windows against it, and exits 0 only if each window stays within three times the
    // yardstick.
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The first argument must be the account file, not an option; otherwise print usage and exit
    // 2.
    if (args.size() < 2 || args.at(1).startsWith(QLatin1Char('-'))) {
        std::fprintf(stderr, "usage: bench_plans ACCOUNT.mdb [--password P] [--runs N]\n");
        return 2;
    }
    // A missing or non-numeric --runs converts to 0, so the floor of 1 still gives one timed run.
    const int runs = std::max(1, argument(args, QStringLiteral("--runs"), QStringLiteral("3")).toInt());
    ConsoleMessages messages;
    WidgetFileDialogs fileDialogs;
    DesktopShell shell;
    UiServices services{messages, fileDialogs, shell};
    AppState state;
    TDataModule1 dm(messages, bench::passwordArgument(args));
    try {
        dm.openDatabase(dm.ADOConnection1, args.at(1));
        WindowContext context{dm, state, services};
        DbQuery q(dm.ADOConnection1);
        // One statement returns all three counts as columns 0, 1 and 2 of the same row.
        OpenSql(QStringLiteral("select (select count(*) from jjgzl), (select count(*) from plan), "
                               "(select count(*) from workplan)"),
                q);
        std::printf("books: %s\n  %lld piece-work records, %lld plans, %lld plan lines\n",
                    qPrintable(args.at(1)), q.asInt(0), q.asInt(1), q.asInt(2));
        // Picks the jhdm, pmdm pair with the most yxbz=true records for the cross-table; among
        // equal counts, LIMIT 1 keeps whichever row the database returns first.
        OpenSql(QStringLiteral("select jhdm, pmdm, count(*) from jjgzl where yxbz=true group by jhdm, pmdm "
                               "order by count(*) desc limit 1"),
                q);
        const QString planId = q.asString(0);
        const QString product = q.asString(1);
        std::printf("  largest line: %s %s, %lld unpaid records\n", qPrintable(planId), qPrintable(product),
                    q.asInt(2));

        // Every later time is divided by this best-of-runs figure, so it is measured first, in the
        // same process and on the same open connection.
        const double groupBy = best(runs, [&] {
            OpenSql(QStringLiteral("select jhdm, pmdm, gxdm, sum(sl) from jjgzl group by jhdm, pmdm, gxdm"),
                    q);
        });

        // Each run builds a fresh window at a fixed 1200x700 size in the normal state, so every
        // run paints the same area; any deletion posted by the close is delivered inside the run,
        // so its cost is counted too.
        const double maintenance = best(runs, [&] {
            auto* w = new TFormWorkPlanUpdate(context);
            w->setWindowState(Qt::WindowNoState);
            w->resize(1200, 700);
            w->show();
            w->grab(); // draws every visible row with its colour
            w->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        });

        // The query window is built once, outside the timing; only the button click and the
        // repaint are timed.
        auto* query = new TFormQueryWorkPlan(context);
        query->resize(1200, 700);
        query->show();
        auto* queryButton = query->findChild<QPushButton*>(QStringLiteral("Query"));
        const double planQuery = best(runs, [&] {
            queryButton->click();
            query->grab();
        });
        // The plan count comes from the model as the last timed run left it.
        const qint64 listed = query->planListModel()->rowCount();
        query->close();

        qint64 sheetRows = 0;
        const double crossTable = best(runs, [&] {
            // The line must be set before show(), because showing the window starts its query.
            auto* w = new TFormOrderFormWorkAmount(context);
            w->setWindowState(Qt::WindowNoState);
            w->useLine(planId, product);
            w->show(); // queries at once
            w->grab();
            sheetRows = w->sheet()->rowCount();
            w->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        });

        std::printf("best of %d runs:\n", runs);
        std::printf("  GROUP BY jhdm, pmdm, gxdm over jjgzl   %9.1f ms\n", groupBy);
        // Prints each time with its ratio to the yardstick: with a 100 ms GROUP BY, 250 ms shows
        // 2.50 x ok and 320 ms shows 3.20 x SLOW.
        auto line = [groupBy](const char* what, double ms) {
            std::printf("  %-38s %9.1f ms  %5.2f x  %s\n", what, ms, ms / groupBy,
                        ms <= 3 * groupBy ? "ok" : "SLOW");
        };
        line("open 生产计划维护 with colours", maintenance);
        line("one query of 生产计划查询 (tags too)", planQuery);
        line("cross-table of the largest line", crossTable);
        std::printf("  (the query listed %lld plans)\n", listed);
        (void)sheetRows;
        // The exit code applies the same 3x limit as the printed verdicts, so any one slow window
        // gives 1.
        return maintenance <= 3 * groupBy && planQuery <= 3 * groupBy && crossTable <= 3 * groupBy ? 0 : 1;
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 1;
    }
}
