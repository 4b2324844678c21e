// The first screen of every list and selection window that opens without a
// dialog of its own, over large books, small books and empty books, against
// a bare read of the rows the window shows (the first 100 rows of each list
// it fills, and what colours them, over the large books) in the same run:
//
//   bench_first_screens LARGE_FOLDER SMALL_FOLDER EMPTY_FOLDER
//
// Each folder is a program folder (jjgz.ini, db.mdb and the current account
// set): large books, books of a screen or two of rows each (the demo), and
// a clean set. A window is built, shown and painted seven times on each; the
// first opening meets cold caches and is left out of the medians. The
// difference large − empty is what the rows cost, painting a full screen of
// them included; large − small is what their number costs beyond a screen.
// Both are set against the bare read. The piece-work query windows, which
// ask for their conditions first, are timed by bench_list_first_screen.
#include "AppState.h"
#include "BatchSelection.h"
#include "BenchSupport.h"
#include "DataGrid.h"
#include "DbConnection.h"
#include "DbError.h"
#include "DbQuery.h"
#include "EmployeeSelection.h"
#include "EmployeeSelectionPanel.h"
#include "FileDialogs.h"
#include "Shell.h"
#include "TDataModule1.h"
#include "TFormCpgxsz.h"
#include "TFormJjgzldrll.h"
#include "TFormJsgzlxg.h"
#include "TFormKkjbxg.h"
#include "TFormQueryWorkPlan.h"
#include "TFormWorkPlanUpdate.h"
#include "TFormZgqkcx.h"
#include "TFormZgqkwh.h"
#include "TableModel.h"
#include "UiServices.h"
#include "WidgetMessages.h"
#include "WindowContext.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

using bench::median;

// A statement of rows a window shows: its first 100 rows, or every row (-1).
struct Bare {
    Bare(const QString& sql, int rows = 100) : sql(sql), rows(rows) {}
    QString sql;
    int rows;
};

// One set of books open as the program opens them.
struct Books {
    Books(UiServices& services, const QString& folder)
        : files(bench::readInstallation(folder)),
          dm(services.messages, files.password), context{dm, state, services} {
        state.programFolder = QDir(folder).absolutePath() + QLatin1Char('/');
        dm.openDatabase(dm.ADOConnection1, files.accountFile);
        dm.openDatabase(dm.ADOConnection2, QDir(folder).filePath(QStringLiteral("db.mdb")));
        // The clerk who keyed the records: the change windows list only
        // their own.
        QSqlQuery q(dm.ADOConnection1.database());
        q.exec(QStringLiteral("select max(czr) from jsgzl"));
        state.operatorName =
            q.next() && !q.value(0).isNull() ? q.value(0).toString() : QStringLiteral("bench");
    }
    bench::InstallationFiles files;
    TDataModule1 dm;
    AppState state;
    WindowContext context;
};

// A window of the program, and the statements of the rows its first screen
// shows.
struct Window {
    const char* title;
    std::function<std::unique_ptr<QWidget>(Books&)> make;
    QList<Bare> bare;
};

// The selection panel of a batch window in a host, its lists opened.
class SelectionHost : public QWidget {
public:
    explicit SelectionHost(Books& books) : m_selection(books.dm) {
        auto* panel = new EmployeeSelectionPanel(books.context.services.messages, m_selection, this);
        (new QVBoxLayout(this))->addWidget(panel);
        m_selection.selection().prepare();
        if (!panel->openLists())
            throw DbError(QStringLiteral("the selection panel could not be opened"));
    }

private:
    BatchSelection m_selection;
};

template <typename W, typename... Args> std::function<std::unique_ptr<QWidget>(Books&)> window(Args... args) {
    return [args...](Books& books) -> std::unique_ptr<QWidget> {
        auto w = std::make_unique<W>(books.context, args...);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        return w;
    };
}

double openMs(Books& books, const Window& spec) {
    QElapsedTimer timer;
    timer.start();
    std::unique_ptr<QWidget> w = spec.make(books);
    w->resize(1200, 800);
    w->show();
    w->grab();
    const double ms = timer.nsecsElapsed() / 1e6;
    w->close();
    return ms;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: bench_first_screens LARGE_FOLDER SMALL_FOLDER EMPTY_FOLDER\n");
        return 2;
    }
    WidgetMessages messages;
    WidgetFileDialogs fileDialogs;
    DesktopShell shell;
    UiServices services{messages, fileDialogs, shell};
    try {
        Books large(services, args.at(1));
        Books small(services, args.at(2));
        Books empty(services, args.at(3));
        DbQuery count(large.dm.ADOConnection1);
        OpenSql(QStringLiteral("select (select count(*) from zgqk), (select count(*) from jjgzl), "
                               "(select count(*) from jsgzl), (select count(*) from kkjb), "
                               "(select count(*) from plan)"),
                count);
        std::printf("large books: %lld employees, %lld piece-work, %lld time-work, %lld deduction records, "
                    "%lld plans\n",
                    count.asInt(0), count.asInt(1), count.asInt(2), count.asInt(3), count.asInt(4));

        // The plans on the first screen of the plan window are coloured from
        // the quantities entered on each of them.
        int plansShown = 0;
        {
            TFormWorkPlanUpdate probe(large.context);
            probe.resize(1200, 800);
            probe.show();
            probe.grab();
            QTableView* view = probe.planGrid()->view();
            const int last = view->rowAt(view->viewport()->height() - 1);
            plansShown = last < 0 ? probe.plans()->recordCount() : last + 1;
            probe.close();
        }
        std::printf("the plan window shows %d plans on its first screen\n", plansShown);
        const QString firstPlan = QStringLiteral("(select id from plan order by rq desc limit 1)");
        const QString shownPlanSums =
            QStringLiteral("select jhdm, pmdm, gxdm, sum(sl) from jjgzl where jhdm in (select id from plan "
                           "order by rq desc limit %1) group by jhdm, pmdm, gxdm")
                .arg(plansShown);
        const std::vector<Window> windows{
            {"职工基本信息维护",
             window<TFormZgqkwh>(),
             {bench::employeesWithoutPhoto(large.dm.ADOConnection1)}},
            {"职工信息查询", window<TFormZgqkcx>(), {QStringLiteral("select * from zgqk")}},
            {"职工选择（批量窗口）",
             [](Books& books) { return std::unique_ptr<QWidget>(new SelectionHost(books)); },
             {QStringLiteral("select bh, xm, cjdm from zgqk")}},
            {"产品工序设置",
             window<TFormCpgxsz>(),
             {QStringLiteral("select * from pinming"),
              QStringLiteral("select * from pmgx where pmdm = (select dm from pinming limit 1)")}},
            {"生产计划修改",
             window<TFormWorkPlanUpdate>(),
             {QStringLiteral("select * from plan order by rq desc"),
              QStringLiteral("select * from workplan where id = ") + firstPlan, Bare(shownPlanSums, -1)}},
            {"生产计划查询",
             window<TFormQueryWorkPlan>(),
             {QStringLiteral("select * from v_plan"),
              QStringLiteral("select * from workplan where id = ") + firstPlan}},
            {"计时工作量修改",
             window<TFormJsgzlxg>(TFormJsgzlxg::Mode::All),
             {QStringLiteral(
                 "select * from v_jsgzl where 有效标志 = 1 and 操作人 = (select max(czr) from jsgzl)")}},
            {"扣款加班修改",
             window<TFormKkjbxg>(),
             {QStringLiteral(
                 "select * from v_kkjb where 有效标志 = 1 and 操作人 = (select max(czr) from jsgzl)")}},
            {"当日计件工作量浏览",
             window<TFormJjgzldrll>(),
             {QStringLiteral("select * from v_jjgzl where 有效标志 = 1 and 录入日期 >= date('now')")}},
        };

        // BENCH_ONLY=k times only the k-th window (from 1), BENCH_RUNS more
        // openings: for a profiler.
        const int only = qEnvironmentVariableIntValue("BENCH_ONLY");
        const int runs = std::max(7, qEnvironmentVariableIntValue("BENCH_RUNS"));
        std::vector<double> worst;
        for (const Window& spec : windows) {
            if (only > 0 && &spec != &windows[size_t(only - 1)])
                continue;
            std::vector<double> onLarge, onSmall, onEmpty, bares;
            for (int run = 0; run < runs; ++run) {
                double bare = 0;
                for (const Bare& b : spec.bare)
                    bare += bench::readRowsMs(large.dm.ADOConnection1, b.sql, b.rows);
                const double l = openMs(large, spec);
                const double m = openMs(small, spec);
                const double e = openMs(empty, spec);
                if (run > 0) {
                    onLarge.push_back(l);
                    onSmall.push_back(m);
                    onEmpty.push_back(e);
                    bares.push_back(bare);
                }
            }
            const double l = median(onLarge), m = median(onSmall), e = median(onEmpty), b = median(bares);
            const double ratio = (l - m) / b;
            std::printf("large %7.2f, small %7.2f, empty %7.2f ms; large - empty %7.2f ms (%6.2fx), "
                        "large - small %7.2f ms (%6.2fx) the bare read %6.2f ms%s: %s\n",
                        l, m, e, l - e, (l - e) / b, l - m, ratio, b, ratio > 3 ? "  SLOW" : "", spec.title);
            worst.push_back(ratio);
        }
        std::printf("target: the rows' cost within 3x the bare read for every window; worst (large - small) "
                    "%.2fx\n",
                    *std::max_element(worst.begin(), worst.end()));
        return 0;
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 1;
    }
}
