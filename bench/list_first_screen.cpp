// Time to the first screen of a list window over the records view of large
// books, and the memory it takes, against reading the first 100 rows with a
// bare query in the same run.
//
//   bench_list_first_screen ACCOUNT.mdb [--password P]
//
// The window is opened eight times (BENCH_EXTRA_OPENINGS adds more): the first
// run meets cold toolkit caches (fonts, glyphs of the names shown, styles) that
// a running program has warm; the later runs show what a clerk waits for when
// opening the list.
#include "DataGrid.h"
#include "DbError.h"
#include "DbQuery.h"
#include "QueryModel.h"
#include "RecordNavigator.h"
#include "TDataModule1.h"
#include "WidgetMessages.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Resident memory of this process in kB.
long residentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

const QString kSql = QStringLiteral("select * from v_jjgzl");

double bareQueryMs(DbConnection& connection) {
    QElapsedTimer timer;
    timer.start();
    QSqlQuery q(connection.database());
    q.setForwardOnly(true);
    q.exec(kSql);
    for (int rows = 0; rows < 100 && q.next(); ++rows)
        for (int c = 0; c < q.record().count(); ++c)
            q.value(c);
    return timer.nsecsElapsed() / 1e6;
}

struct Opening {
    double dataMs = 0;  // query run and its first page fetched
    double totalMs = 0; // window built, shown and its first screen painted
    int rowsLoaded = 0;
    long memoryKb = 0;
};

// Builds a list window as the record lists do: navigator and grid over the
// lazy model, then shows and paints it.
Opening openListWindow(TDataModule1& dm, Messages& messages) {
    Opening o;
    const long before = residentKb();
    QElapsedTimer timer;
    timer.start();
    QWidget window;
    auto* grid = new DataGrid(messages, &window);
    auto* model = new QueryModel(dm.ADOConnection1, &window);
    model->setCurrencyFields({QStringLiteral("单价")});
    model->open(kSql);
    o.dataMs = timer.nsecsElapsed() / 1e6;
    grid->setModel(model);
    grid->setColumns({{QStringLiteral("职工编号"), QStringLiteral("职工编号"), 10},
                      {QStringLiteral("姓名"), QStringLiteral("姓名"), 8},
                      {QStringLiteral("车间代码"), QStringLiteral("车间代码"), 6},
                      {QStringLiteral("品名代码"), QStringLiteral("品名代码"), 10},
                      {QStringLiteral("产品名称"), QStringLiteral("品名"), 10},
                      {QStringLiteral("工序名称"), QStringLiteral("工序名称"), 10},
                      {QStringLiteral("数量"), QStringLiteral("数量"), 8},
                      {QStringLiteral("单价"), QStringLiteral("单价"), 8},
                      {QStringLiteral("金额"), QStringLiteral("金额"), 10},
                      {QStringLiteral("加工日期"), QStringLiteral("加工日期"), 18}});
    grid->setReadOnly(true);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new RecordNavigator(grid, &window));
    layout->addWidget(grid);
    window.resize(1200, 800);
    window.show();
    grid->setCurrentRow(0);
    window.grab(); // paints the first screen
    o.totalMs = timer.nsecsElapsed() / 1e6;
    o.rowsLoaded = model->rowCount();
    o.memoryKb = residentKb() - before;
    return o;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: bench_list_first_screen ACCOUNT.mdb [--password P]\n");
        return 2;
    }
    const int p = args.indexOf(QStringLiteral("--password"));
    WidgetMessages messages;
    TDataModule1 dm(messages, p > 0 && p + 1 < args.size() ? args.at(p + 1) : QStringLiteral("pkelmov735y"));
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
            const double bare = bareQueryMs(dm.ADOConnection1);
            const Opening o = openListWindow(dm, messages);
            std::printf("opening %d: bare query, first 100 rows %6.2f ms; list window %6.2f ms to the first screen "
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
        return 0;
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 1;
    }
}
