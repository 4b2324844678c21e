// Time to the first screen of a list window over the records view of large
// books, and the memory it takes, against reading the first 100 rows with a
// bare query in the same run.
//
//   bench_list_first_screen ACCOUNT.mdb [--password P]
//
// The window is opened three times: the first run meets cold toolkit caches
// (fonts, glyphs of the names shown, styles) that a running program has warm;
// the later runs show what a clerk waits for when opening the list.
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

#include <cstdio>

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

        const double bare = bareQueryMs(dm.ADOConnection1);
        std::printf("bare query, first 100 rows : %7.2f ms\n", bare);
        for (int run = 1; run <= 3; ++run) {
            const Opening o = openListWindow(dm, messages);
            std::printf("list window, opening %d     : %7.2f ms to the first screen (query and first page %.2f ms, "
                        "%.1fx the bare query), %d rows loaded, memory %+.1f MB%s\n",
                        run, o.totalMs, o.dataMs, o.dataMs / bare, o.rowsLoaded, o.memoryKb / 1024.0,
                        run == 1 ? " (cold caches)" : "");
        }
        std::printf("targets: loading within 3x the bare query; memory growth under 50 MB\n");
        return 0;
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 1;
    }
}
