// Times the monthly wage sheet on a copy of large books, against bare
// statements in the same run:
//
//   bench_monthly_sheet PROGRAM_FOLDER [--runs N]
//
// The copy is given ten fixed items per working employee (eight typed in,
// one a deduction, the seniority and attendance items), a month of
// attendance records and two payment batches of that month. Then:
// - making the sheet (MonthlySheet::make: clearing the month, seniority and
//   attendance wages for every employee, fixed items, item names, the
//   batches' sums) against the bare set-based statements that write the same
//   ygzffb rows from the amounts already stored (the same clearing, the
//   attendance marks, one INSERT ... SELECT for the fixed items, one for the
//   names, one per piece-class column), each in one transaction;
// - showing it (月工资发放查询's 查询: columns, the cross-tab's first page and
//   its footer, painted) against reading the whole cross-tab once;
// - the pay slips of every employee to PDF against printing the sheet itself
//   to PDF (what 打印&P prints).
#include "AppState.h"
#include "BenchSupport.h"
#include "DataGrid.h"
#include "DbConnection.h"
#include "DbError.h"
#include "DbQuery.h"
#include "FileDialogs.h"
#include "GridPrinter.h"
#include "Messages.h"
#include "MonthlySheet.h"
#include "PaySlipPrinter.h"
#include "PreparedStatement.h"
#include "Shell.h"
#include "TDataModule1.h"
#include "TFormYgzff.h"
#include "UiServices.h"
#include "WindowContext.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

using bench::argument;

namespace {

// The month is parsed once and dereferenced unchecked. Its text serves as the ny key, as the batch
// prefix and as the date range for attendance.
const WageMonth kMonth = *WageMonth::fromText(QStringLiteral("202610"));

// Items, attendance and batches as the header describes; returns the number
// of working employees.
qint64 prepare(DbConnection& db) {
    // All preparation runs in one immediate transaction and is committed at the end, so the timed
    // runs start from complete data.
    Transaction t(db, DbConnection::Lock::Immediate);
    DbQuery q(db);
    QStringList numbers;
    // Employees are read in bh order, so the seeded generator hands each employee the same amounts
    // on every run over the same books.
    OpenSql(QStringLiteral("select bh from zgqk where zt = '在职' order by bh"), q);
    for (; !q.eof(); q.next())
        numbers << q.asString(0);
    QStringList items;
    // B1 to B8 are deleted and re-created each time so the preparation can be repeated. Only B8
    // has kk = 1, which makes it the deduction; all eight have autocal 0.
    for (int i = 1; i <= 8; ++i) {
        items << QStringLiteral("B%1").arg(i);
        ExecSql(QStringLiteral("delete from gzdmb where dm = :dm"), q,
                {{QStringLiteral(":dm"), items.last()}});
        ExecSql(QStringLiteral("insert into gzdmb(dm, mc, kk, autocal) values(:dm, :mc, :kk, 0)"), q,
                {{QStringLiteral(":dm"), items.last()},
                 {QStringLiteral(":mc"), QStringLiteral("项目%1").arg(i)},
                 {QStringLiteral(":kk"), i == 8 ? 1 : 0}});
    }
    // GL and KQ are added after the gzdmb loop. They get fixed amounts like the others, but their
    // gzdmb rows are the books' own.
    items << QStringLiteral("GL") << QStringLiteral("KQ");
    // These deletes clear every month, not just kMonth, so the sheet is made from exactly the data
    // prepared here.
    ExecSql(QStringLiteral("delete from gdgz"), q);
    ExecSql(QStringLiteral("delete from cqb"), q);
    ExecSql(QStringLiteral("delete from sfgzb"), q);
    ExecSql(QStringLiteral("delete from ygzffb"), q);
    ExecSql(QStringLiteral("delete from nygzdmb"), q);
    PreparedStatement fixed(db, QStringLiteral("insert into gdgz(zgbh, gzxmdm, je) values(:bh, :dm, :je)"));
    PreparedStatement absence(db,
                              QStringLiteral("insert into cqb(zgbh, rq, lx, ts) values(:bh, :rq, :lx, :ts)"));
    PreparedStatement paid(db, QStringLiteral("insert into sfgzb(bh, xm, jjgz, jsgz, kkjb, pc, ny) "
                                              "values(:bh, 'x', :j, :s, :k, :pc, :ny)"));
    // The fixed seed makes the generated data repeat from run to run.
    QRandomGenerator random(7);
    const QStringList kinds{QStringLiteral("请假"), QStringLiteral("旷工"), QStringLiteral("迟到"),
                            QStringLiteral("早退")};
    for (const QString& bh : std::as_const(numbers)) {
        // Each employee gets one amount per item, 100 to 899 whole yuan, for ten gdgz rows.
        for (const QString& item : std::as_const(items))
            fixed.exec({{QStringLiteral(":bh"), bh},
                        {QStringLiteral(":dm"), item},
                        {QStringLiteral(":je"), double(random.bounded(100, 900))}});
        // Each employee gets zero to three attendance records on days 1 to 28, so every date falls
        // inside October.
        for (int k = random.bounded(0, 4); k > 0; --k)
            absence.exec(
                {{QStringLiteral(":bh"), bh},
                 {QStringLiteral(":rq"),
                  QStringLiteral("2026-10-%1 08:00:00").arg(random.bounded(1, 29), 2, 10, QLatin1Char('0'))},
                 {QStringLiteral(":lx"), kinds[random.bounded(0, 4)]},
                 {QStringLiteral(":ts"), 1}});
        // Each employee gets two batches, "202610-1" and "202610-2". Piece pay runs up to 999.99,
        // time pay up to 199.99 and the deduction column 0 to -49.99.
        for (int batch = 1; batch <= 2; ++batch)
            paid.exec({{QStringLiteral(":bh"), bh},
                       {QStringLiteral(":j"), random.bounded(100000) / 100.0},
                       {QStringLiteral(":s"), random.bounded(20000) / 100.0},
                       {QStringLiteral(":k"), -random.bounded(5000) / 100.0},
                       {QStringLiteral(":pc"), QStringLiteral("%1-%2").arg(kMonth.text()).arg(batch)},
                       {QStringLiteral(":ny"), kMonth.text()}});
    }
    t.commit();
    return numbers.size();
}

// The same ygzffb rows from the amounts stored, set-based.
void bareMake(DbConnection& db) {
    // The whole bare sheet is written in one immediate transaction, matching how the program's
    // make is measured.
    Transaction t(db, DbConnection::Lock::Immediate);
    DbQuery q(db);
    const SqlParams ny{{QStringLiteral(":ny"), kMonth.text()}};
    // The month's sheet rows and item names are cleared, and attendance marked with the month is
    // unmarked. The marking below then starts from the same state as a first run.
    ExecSql(QStringLiteral("delete from ygzffb where ny = :ny"), q, ny);
    ExecSql(QStringLiteral("delete from nygzdmb where ny = :ny"), q, ny);
    ExecSql(QStringLiteral("update cqb set pc = null where pc = :ny"), q, ny);
    // Only unmarked attendance within the month is marked, and only for employees who have the KQ
    // fixed item.
    ExecSql(QStringLiteral("update cqb set pc = :ny where pc is null and rq >= :from and rq <= :to "
                           "and zgbh in (select zgbh from gdgz where gzxmdm = 'KQ')"),
            q,
            ny + SqlParams{{QStringLiteral(":from"), kMonth.firstInstant()},
                           {QStringLiteral(":to"), kMonth.lastInstant()}});
    // The fixed items go in with one statement, and deduction items have their sign flipped, so B8
    // stored as 500 is written as -500. The inner joins drop gdgz rows whose item has no gzdmb row
    // and employees not working.
    ExecSql(
        QStringLiteral("insert into ygzffb(zgbh, xm, gzxmdm, je, ny) "
                       "select g.zgbh, z.xm, g.gzxmdm, case when d.kk = 1 then -g.je else g.je end, :ny "
                       "from gdgz as g join zgqk as z on g.zgbh = z.bh join gzdmb as d on g.gzxmdm = d.dm "
                       "where z.zt = '在职'"),
        q, ny);
    // The names of all items are copied for the month.
    ExecSql(QStringLiteral("insert into nygzdmb(dm, mc, ny) select dm, mc, :ny from gzdmb"), q, ny);
    // Each piece-class code gets its own sfgzb column and one grouped insert. An employee with
    // jjgz 120.50 and 300.00 in the month gets a J00 row of 420.50. Employees without sfgzb rows
    // in the month get no J rows.
    const std::pair<const char*, const char*> columns[] = {{"J00", "jjgz"}, {"J01", "jsgz"}, {"J02", "kkjb"}};
    for (const auto& [code, column] : columns)
        ExecSql(QStringLiteral("insert into ygzffb(zgbh, xm, gzxmdm, je, ny) "
                               "select s.bh, z.xm, '%1', coalesce(sum(s.%2), 0), :ny "
                               "from sfgzb as s join zgqk as z on s.bh = z.bh "
                               "where z.zt = '在职' and s.ny = :ny group by s.bh, z.xm")
                    .arg(QLatin1String(code), QLatin1String(column)),
                q, ny);
    t.commit();
}

// The row count and total of the month's sheet, used to check that the program and the bare
// statements wrote the same sheet.
QString sheetFigures(DbConnection& db) {
    DbQuery q(db);
    OpenSql(QStringLiteral("select count(*), sum(je) from ygzffb where ny = :ny"), q,
            {{QStringLiteral(":ny"), kMonth.text()}});
    return QStringLiteral("%1 rows, %2 yuan").arg(q.asInt(0)).arg(q.asCurrency(1).toString(2));
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The first argument must be the folder, not an option.
    if (args.size() < 2 || args.at(1).startsWith(QLatin1Char('-'))) {
        std::fprintf(stderr, "usage: bench_monthly_sheet PROGRAM_FOLDER [--runs N]\n");
        return 2;
    }
    // A missing, zero or non-numeric --runs still gives one run; the default is five.
    const int runs = std::max(1, argument(args, QStringLiteral("--runs"), QStringLiteral("5")).toInt());
    const bench::InstallationFiles installation = bench::readInstallation(args.at(1));
    QTemporaryDir scratch;
    // All work happens on a copy in the scratch directory. An empty path means the copy failed.
    const QString copy = bench::copyAccountSet(installation.accountFile, scratch);
    if (copy.isEmpty())
        return 1;
    ConsoleMessages messages;
    WidgetFileDialogs fileDialogs;
    DesktopShell shell;
    UiServices services{messages, fileDialogs, shell};
    TDataModule1 dm(messages, installation.password);
    AppState state;
    state.operatorName = QStringLiteral("bench");
    WindowContext context{dm, state, services};
    try {
        dm.openDatabase(dm.ADOConnection1, copy);
        DbConnection& db = dm.ADOConnection1;
        // Preparation runs before any timing and is never part of a measured figure.
        const qint64 employees = prepare(db);
        std::printf(
            "books: %s (copied)\n  %lld working employees, 10 fixed items each, a month of attendance, "
            "2 batches of %s\n",
            qPrintable(installation.accountFile), employees, qPrintable(kMonth.text()));
        // One timestamp is shared by every make, so repeated runs differ only in timing.
        const QDateTime now = QDateTime::currentDateTime();

        std::vector<double> program, bare;
        QString programFigures, bareFigures;
        // The program and the bare statements take turns, and each rewrites the month's rows that
        // the other left. The figures printed are from the last pair.
        for (int run = 0; run < runs; ++run) {
            program.push_back(bench::best(1, [&] { MonthlySheet::make(db, kMonth, true, now); }));
            programFigures = sheetFigures(db);
            bare.push_back(bench::best(1, [&] { bareMake(db); }));
            bareFigures = sheetFigures(db);
        }
        std::printf("  the program's sheet: %s; the bare statements': %s\n", qPrintable(programFigures),
                    qPrintable(bareFigures));
        // The ratio compares the medians, so one slow run does not move it.
        const double p = bench::median(program), b = bench::median(bare);
        std::printf("making the sheet (the program)  median %8.2f ms (min %.2f, max %.2f)\n", p,
                    *std::min_element(program.begin(), program.end()),
                    *std::max_element(program.begin(), program.end()));
        std::printf("bare set-based statements       median %8.2f ms (min %.2f, max %.2f)\n", b,
                    *std::min_element(bare.begin(), bare.end()), *std::max_element(bare.begin(), bare.end()));
        std::printf("ratio %.2f (target: at most 3)\n", p / b);

        // The program's sheet is remade so the window shows the program's rows, not those the bare
        // statements wrote last.
        MonthlySheet::make(db, kMonth, true, now);
        TFormYgzffcx window(context);
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        window.resize(1200, 800);
        window.show();
        // The first paint of the empty window happens before any timing.
        window.grab();
        // The bare cross-tab statement is built from the same columns the window uses.
        const MonthlySheet::CrossTab tab =
            MonthlySheet::crossTab(kMonth, MonthlySheet::columns(db, kMonth, true));
        std::vector<double> shown, crossTab;
        // One extra run is made because the first is dropped.
        for (int run = 0; run < runs + 1; ++run) {
            // The screen is cleared and the month re-entered before each see, so every run repeats
            // the full query and paint.
            window.clearScreen();
            window.monthEdit()->setText(kMonth.text());
            QElapsedTimer timer;
            timer.start();
            // The timed span covers the query and the paint that follows.
            window.see();
            window.grab();
            const double ms = timer.nsecsElapsed() / 1e6;
            timer.restart();
            DbQuery q(db);
            OpenSql(tab.select, q, tab.params);
            const double bareMs = timer.nsecsElapsed() / 1e6;
            if (run > 0) { // the first meets cold caches
                shown.push_back(ms);
                crossTab.push_back(bareMs);
            }
        }
        std::printf("  the window shows %d rows\n", window.grid()->rowCount());
        const double s = bench::median(shown), c = bench::median(crossTab);
        std::printf("showing the sheet (查询, painted) median %8.2f ms\n", s);
        std::printf("the whole cross-tab read once     median %8.2f ms\n", c);
        std::printf("ratio %.2f (target: at most 3)\n", s / c);

        // Pay slips of every employee against printing the sheet itself.
        const GridSnapshot grid = window.grid()->snapshot();
        GridPrintOptions options;
        options.heading =
            kMonth.yearText() + QStringLiteral("年") + kMonth.monthText() + QStringLiteral("月工资表");
        options.orientation = QPageLayout::Landscape;
        // The sheet read here supplies one pay slip per row.
        const MonthlySheet::Sheet sheet =
            MonthlySheet::read(db, kMonth, MonthlySheet::columns(db, kMonth, true));
        std::vector<double> slips, printed;
        for (int run = 0; run < runs; ++run) {
            // A failed print throws DbError with the printer's message, which ends the benchmark
            // through the catch below.
            QString error;
            slips.push_back(bench::best(1, [&] {
                if (!printPaySlipsToPdf(sheet, QStringLiteral("基准测试公司"),
                                        scratch.filePath(QStringLiteral("slips.pdf")), &error))
                    throw DbError(error);
            }));
            printed.push_back(bench::best(1, [&] {
                if (!printGridToPdf(grid, options, scratch.filePath(QStringLiteral("sheet.pdf")), &error))
                    throw DbError(error);
            }));
        }
        std::printf("  %lld employees' pay slips and the sheet of %lld rows, both to PDF\n",
                    static_cast<long long>(sheet.rows.size()), static_cast<long long>(grid.rows.size()));
        const double ps = bench::median(slips), pp = bench::median(printed);
        std::printf("pay slips to PDF                 median %8.2f ms\n", ps);
        std::printf("the sheet printed to PDF         median %8.2f ms\n", pp);
        std::printf("ratio %.2f (target: under 3)\n", ps / pp);
        // WA_DeleteOnClose was turned off, so closing does not delete this stack object.
        window.close();
        return 0;
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 1;
    }
}
