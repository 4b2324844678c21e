// Times the piece-work windows on large books, each against the bare
// statements it stands for, in the same run:
//  (a) 1,000 entries through the entry window's save (box checks, plan check,
//      insert and finished flag in one immediate transaction) against 1,000
//      prepared inserts of the same rows, each in a transaction of its own;
//  (b) the review check (one grouped statement, then errorworkplan written)
//      against one GROUP BY jhdm, pmdm, gxdm over jjgzl;
//  (c) 计件工作量查询 opened with a filter on one employee's number, to its
//      first screen and footer, against the bare filtered select of the
//      first 100 rows and its sum.
// The saved records are deleted and the plan line restored afterwards.
//
//   bench_piece_work PROGRAM_FOLDER [--password P] [--runs N]
#include "AppState.h"
#include "BenchSupport.h"
#include "DataGrid.h"
#include "DbError.h"
#include "DbQuery.h"
#include "FileDialogs.h"
#include "FilterDialog.h"
#include "Messages.h"
#include "PieceWorkSave.h"
#include "QueryModel.h"
#include "ReviewCheck.h"
#include "Shell.h"
#include "TDataModule1.h"
#include "TFormJjgzlcx.h"
#include "UiServices.h"
#include "WindowContext.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

using bench::argument;
using bench::best;

void report(const char* what, double ours, double bare) {
    std::printf("%-58s %9.1f ms  bare %9.1f ms  ratio %.2f\n", what, ours, bare, ours / bare);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2 || args.at(1).startsWith(QLatin1Char('-'))) {
        std::fprintf(stderr, "usage: bench_piece_work PROGRAM_FOLDER [--password P] [--runs N]\n");
        return 2;
    }
    const int runs = std::max(1, argument(args, QStringLiteral("--runs"), QStringLiteral("3")).toInt());
    const QDir folder(args.at(1));
    const bench::InstallationFiles installation = bench::readInstallation(folder.path());
    const QString account = installation.accountFile;
    ConsoleMessages messages;
    WidgetFileDialogs fileDialogs;
    DesktopShell shell;
    UiServices services{messages, fileDialogs, shell};
    AppState state;
    state.operatorName = QStringLiteral("测速");
    TDataModule1 dm(messages, argument(args, QStringLiteral("--password"), installation.password));
    try {
        dm.openDatabase(dm.ADOConnection1, account);
        dm.openDatabase(dm.ADOConnection2, folder.filePath(QStringLiteral("db.mdb")));
        WindowContext context{dm, state, services};
        DbConnection& db = dm.ADOConnection1;
        DbQuery q(db);
        OpenSql(QStringLiteral("select count(*) from jjgzl"), q);
        std::printf("books: %s\n  %lld piece-work records\n", qPrintable(account), q.asInt(0));

        // (a) The busiest plan line, its amount raised for the run.
        OpenSql(QStringLiteral("select jhdm, pmdm, gxdm, count(*) from jjgzl group by jhdm, pmdm, gxdm "
                               "order by count(*) desc limit 1"),
                q);
        const QString plan = q.asString(0), product = q.asString(1), process = q.asString(2);
        OpenSql(QStringLiteral("select amount from workplan where id=:id and pmdm=:pmdm"), q,
                {{QStringLiteral(":id"), plan}, {QStringLiteral(":pmdm"), product}});
        const double amount = q.asDouble(0);
        OpenSql(QStringLiteral("select xh, cjdm from zgqk order by xh limit 1"), q);
        const qint32 employee = qint32(q.asInt(0));
        const QString workshop = q.asString(1);
        ExecSql(QStringLiteral("update workplan set amount=1e12 where id=:id and pmdm=:pmdm"), q,
                {{QStringLiteral(":id"), plan}, {QStringLiteral(":pmdm"), product}});
        OpenSql(QStringLiteral("select max(xh) from jjgzl"), q);
        const qint64 before = q.asInt(0);
        PieceWorkEntry entry;
        entry.employeeName = QStringLiteral("测速");
        entry.employeeSerial = employee;
        entry.planCode = plan;
        entry.productCode = product;
        entry.productName = QStringLiteral("测速");
        entry.processCode = process;
        entry.processName = QStringLiteral("测速");
        entry.workshopCode = workshop;
        entry.quantity = QStringLiteral("3");
        entry.unitPrice = QStringLiteral("0.45");
        entry.operatorName = state.operatorName;
        entry.workDate = QDateTime::currentDateTime();
        const double saves = best(1, [&] {
            for (int i = 0; i < 1000; ++i)
                if (SavePieceWork(dm, entry).outcome != PieceWorkSaveResult::Saved)
                    throw DbError(QStringLiteral("save refused"));
        });
        const double inserts = best(1, [&] {
            QSqlQuery insert(db.database());
            insert.prepare(QStringLiteral("insert into jjgzl(zgxh,jhdm,pmdm,gxdm,cjdm,gzrq,sl,dj,czr) "
                                          "values(?,?,?,?,?,?,?,?,?)"));
            for (int i = 0; i < 1000; ++i) {
                Transaction t(db);
                insert.bindValue(0, employee);
                insert.bindValue(1, plan);
                insert.bindValue(2, product);
                insert.bindValue(3, process);
                insert.bindValue(4, workshop);
                insert.bindValue(5, entry.workDate.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
                insert.bindValue(6, 3.0);
                insert.bindValue(7, 0.45);
                insert.bindValue(8, state.operatorName);
                if (!insert.exec())
                    throw DbError(insert.lastError().text());
                t.commit();
            }
        });
        report("(a) 1000 saves through the entry's save", saves, inserts);
        ExecSql(QStringLiteral("delete from jjgzl where xh>:xh"), q, {{QStringLiteral(":xh"), before}});
        ExecSql(QStringLiteral("update workplan set amount=:a where id=:id and pmdm=:pmdm"), q,
                {{QStringLiteral(":a"), amount},
                 {QStringLiteral(":id"), plan},
                 {QStringLiteral(":pmdm"), product}});

        // (b) The review check.
        qsizetype found = 0;
        const double review = best(runs, [&] {
            const auto over = FindOverRecordedProcesses(db);
            WriteErrorWorkPlan(dm.ADOConnection2, over);
            found = over.size();
        });
        const double grouped = best(runs, [&] {
            QSqlQuery g(db.database());
            g.setForwardOnly(true);
            g.exec(QStringLiteral("select jhdm, pmdm, gxdm, sum(sl) from jjgzl group by jhdm, pmdm, gxdm"));
            while (g.next()) {
            }
        });
        std::printf("  review found %lld over-recorded processes\n", static_cast<long long>(found));
        report("(b) review check", review, grouped);

        // (c) The query with one employee's number.
        OpenSql(QStringLiteral("select bh from zgqk order by xh limit 1 offset 1000"), q);
        const QString number = q.asString(0);
        qint64 shown = 0;
        QString footer;
        const auto openQuery = [&](const QString& number) {
            QTimer answer;
            QObject::connect(&answer, &QTimer::timeout, [&answer, number] {
                if (auto* dialog = qobject_cast<FilterDialog*>(QApplication::activeModalWidget())) {
                    answer.stop();
                    dialog->setConditions({{QStringLiteral("职工编号"), number}});
                    dialog->accept();
                }
            });
            answer.start(0);
            TFormJjgzlcx window(context);
            window.open();
            shown = window.grid()->rowCount();
            footer = window.grid()->footerText(QStringLiteral("金额"));
        };
        const double query = best(runs, [&] { openQuery(number); });
        std::printf("  employee %s: %lld rows on the first screen, 金额 %s\n", qPrintable(number),
                    static_cast<long long>(shown), qPrintable(footer));
        // The same window for a number no employee has: what building the
        // window and its filter dialog costs whatever the books hold.
        const double empty = best(runs, [&] { openQuery(QStringLiteral("无此编号")); });
        const double bare = best(runs, [&] {
            QSqlQuery rows(db.database());
            rows.setForwardOnly(true);
            rows.prepare(QStringLiteral("select * from V_jjgzl1 where 职工编号=? limit 100"));
            rows.addBindValue(number);
            rows.exec();
            while (rows.next()) {
            }
            QSqlQuery sum(db.database());
            sum.prepare(
                QStringLiteral("select count(*), sum(数量), sum(金额) from V_jjgzl1 where 职工编号=?"));
            sum.addBindValue(number);
            sum.exec();
            sum.next();
        });
        report("(c) 计件工作量查询 first screen and footer", query, bare);
        std::printf("  the window for a number without records: %.1f ms\n", empty);
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 1;
    }
    return 0;
}
