// Time to the first screen of the query window over the records view of
// large books, and the memory it takes, against reading the first 100 rows
// with a bare query in the same run; then the same window with its footer's
// row count and sums over every record, and those figures alone against the
// bare count and sums over the record table.
//
//   bench_list_first_screen ACCOUNT.mdb [--password P]
//
// The window is opened eight times (BENCH_EXTRA_OPENINGS adds more): the first
// run meets cold toolkit caches (fonts, glyphs of the names shown, styles) that
// a running program has warm; the later runs show what a clerk waits for when
// opening the list.
#include "BenchSupport.h"
#include "DbError.h"
#include "DbQuery.h"
#include "FileDialogs.h"
#include "PieceWorkTotals.h"
#include "QueryModel.h"
#include "QueryTotals.h"
#include "QueryWindow.h"
#include "Shell.h"
#include "TDataModule1.h"
#include "UiServices.h"
#include "WidgetMessages.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using bench::median;
using bench::residentKb;

const QString kSql = QStringLiteral("select * from v_jjgzl");

struct Opening {
    double dataMs = 0;  // query run, its first page fetched and the footer figures read
    double totalMs = 0; // window built, shown and its first screen painted
    int rowsLoaded = 0;
    long memoryKb = 0;
};

const QList<GridColumn> kColumns{{QStringLiteral("职工编号"), QStringLiteral("职工编号"), 10},
                                 {QStringLiteral("姓名"), QStringLiteral("姓名"), 8},
                                 {QStringLiteral("车间代码"), QStringLiteral("车间代码"), 6},
                                 {QStringLiteral("品名代码"), QStringLiteral("品名代码"), 10},
                                 {QStringLiteral("产品名称"), QStringLiteral("品名"), 10},
                                 {QStringLiteral("工序名称"), QStringLiteral("工序名称"), 10},
                                 {QStringLiteral("数量"), QStringLiteral("数量"), 8},
                                 {QStringLiteral("单价"), QStringLiteral("单价"), 8},
                                 {QStringLiteral("金额"), QStringLiteral("金额"), 10},
                                 {QStringLiteral("加工日期"), QStringLiteral("加工日期"), 18}};

// Opens the query window of the record lists over the lazy model, without
// conditions, then shows and paints it. With `footer` the window also shows
// the row count and the sums of quantity and amount over every record.
Opening openListWindow(TDataModule1& dm, UiServices& services, bool footer) {
    Opening o;
    const long before = residentKb();
    QElapsedTimer timer;
    timer.start();
    QueryWindow window(services, dm.ADOConnection1, QStringLiteral("计件工作量查询"), kSql, kColumns);
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.setCurrencyFields({QStringLiteral("单价")});
    if (footer) {
        window.setFooterLabel(QStringLiteral("职工编号"));
        window.setFooterCount(QStringLiteral("姓名"));
        window.setFooterSums({QStringLiteral("数量"), QStringLiteral("金额")});
        window.setFooterSource(pieceWorkTotalsSource());
    }
    QElapsedTimer data;
    data.start();
    if (!window.open())
        throw DbError(QStringLiteral("the list could not be read"));
    o.dataMs = data.nsecsElapsed() / 1e6;
    window.resize(1200, 800);
    window.show();
    window.grab(); // paints the first screen
    o.totalMs = timer.nsecsElapsed() / 1e6;
    o.rowsLoaded = window.model()->rowCount();
    o.memoryKb = residentKb() - before;
    return o;
}

// The count and the sums of quantity and amount over every record, as the
// footer asks for them (exact integer sums of ten-thousandths), straight from
// the record table.
double bareSumsMs(DbConnection& connection) {
    QElapsedTimer timer;
    timer.start();
    DbQuery q(connection);
    OpenSql(QStringLiteral("select count(*), sum(cast(round(sl * 10000) as integer)), "
                           "sum(cast(round(sl * dj * 10000) as integer)) from jjgzl"),
            q);
    return timer.nsecsElapsed() / 1e6;
}

// The footer's figures as the list window reads them: through its source,
// or through the list's view.
double footerSumsMs(DbConnection& connection, const QString& source) {
    QElapsedTimer timer;
    timer.start();
    QueryTotals::Sum quantity, amount;
    quantity.field = QStringLiteral("数量");
    amount.field = QStringLiteral("金额");
    amount.money = true;
    QueryTotals::read(connection, QStringLiteral("select * from (") + source + QLatin1Char(')'), {},
                      {quantity, amount});
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: bench_list_first_screen ACCOUNT.mdb [--password P]\n");
        return 2;
    }
    WidgetMessages messages;
    WidgetFileDialogs fileDialogs;
    DesktopShell shell;
    UiServices services{messages, fileDialogs, shell};
    TDataModule1 dm(messages, bench::passwordArgument(args));
    try {
        dm.openDatabase(dm.ADOConnection1, args.at(1));
        DbQuery count(dm.ADOConnection1);
        OpenSql(QStringLiteral("select count(*) from jjgzl"), count);
        std::printf("books: %s, %lld piece-work records\n", qPrintable(args.at(1)), count.asInt(0));

        // The bare query is timed before every opening, so that both figures
        // of a pair meet the same state of the machine.
        const int openings = 8 + qEnvironmentVariableIntValue("BENCH_EXTRA_OPENINGS");
        std::vector<double> bares, ratios;
        for (int run = 1; run <= openings; ++run) {
            const double bare = bench::readRowsMs(dm.ADOConnection1, kSql, 100);
            const Opening o = openListWindow(dm, services, false);
            std::printf(
                "opening %d: bare query, first 100 rows %6.2f ms; list window %6.2f ms to the first screen "
                "(%.1fx; query and first page %.2f ms), %d rows loaded, memory %+.1f MB%s\n",
                run, bare, o.totalMs, o.totalMs / bare, o.dataMs, o.rowsLoaded, o.memoryKb / 1024.0,
                run == 1 ? " (cold caches)" : "");
            if (run > 1) {
                bares.push_back(bare);
                ratios.push_back(o.totalMs / bare);
            }
        }
        std::printf("warm openings: median bare query %.2f ms, median first screen %.1fx the bare query\n",
                    median(bares), median(ratios));
        std::printf("targets: first screen within 3x the bare query; memory growth under 50 MB\n");

        // The same window with the footer's row count and sums, which one
        // statement reads over every record before the first screen.
        std::vector<double> footers;
        for (int run = 1; run <= 3; ++run) {
            const Opening o = openListWindow(dm, services, true);
            footers.push_back(o.totalMs);
            std::printf("with footer %d: %8.1f ms to the first screen (query, first page and footer figures "
                        "%.1f ms), "
                        "%d rows loaded, memory %+.1f MB\n",
                        run, o.totalMs, o.dataMs, o.rowsLoaded, o.memoryKb / 1024.0);
        }
        std::printf("with footer: median %.1f ms to the first screen\n", median(footers));

        std::vector<double> sumRatios;
        for (int run = 1; run <= 3; ++run) {
            const double bare = bareSumsMs(dm.ADOConnection1);
            const double footer = footerSumsMs(dm.ADOConnection1, pieceWorkTotalsSource());
            const double view = footerSumsMs(dm.ADOConnection1, kSql);
            sumRatios.push_back(footer / bare);
            std::printf("footer figures %d: %7.1f ms through the footer source, %7.1f ms through the view; "
                        "bare count and sums over jjgzl %7.1f ms (%.2fx)\n",
                        run, footer, view, bare, footer / bare);
        }
        std::printf("footer figures: median %.2fx the bare sums (target 2x)\n", median(sumRatios));

        // A title click on a text column sorts every record in pinyin order in
        // SQL; a bare query sorting by code points shows what the order costs.
        for (int run = 1; run <= 3; ++run) {
            QElapsedTimer bare;
            bare.start();
            QSqlQuery q(dm.ADOConnection1.database());
            q.setForwardOnly(true);
            q.exec(QStringLiteral("select * from (") + kSql + QStringLiteral(") order by 姓名"));
            for (int rows = 0; rows < 100 && q.next(); ++rows)
                for (int c = 0; c < q.record().count(); ++c)
                    q.value(c);
            const double bareMs = bare.nsecsElapsed() / 1e6;
            q.finish();

            QueryWindow window(services, dm.ADOConnection1, QStringLiteral("计件工作量查询"), kSql, kColumns);
            window.setAttribute(Qt::WA_DeleteOnClose, false);
            if (!window.open())
                throw DbError(QStringLiteral("the list could not be read"));
            window.resize(1200, 800);
            window.show();
            window.grab();
            QElapsedTimer sorting;
            sorting.start();
            window.model()->sortBy(QStringLiteral("姓名"), false);
            window.grab();
            std::printf(
                "title click on 姓名 %d: pinyin order %8.1f ms to the sorted first screen; bare query "
                "in code-point order, first 100 rows %8.1f ms\n",
                run, sorting.nsecsElapsed() / 1e6, bareMs);
        }
        return 0;
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 1;
    }
}
