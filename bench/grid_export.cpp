// Times the grid export to .xlsx headlessly, through the same code as the
// export button (without its file dialog and the opening of the file), for
// 50,000 rows of 20 columns, against libxlsxwriter writing the same cells
// itself in constant-memory mode, in the same run; and the memory the
// export takes on top of the list it exports.
//
//   bench_grid_export [--rows N] [--runs N]
#include "BenchSupport.h"
#include "GridExport.h"
#include "GridSnapshot.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/resource.h>
#include <xlsxwriter.h>

namespace {

// The largest resident size of this process so far, in megabytes.
double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// A list as a wage office keeps it: numbers, codes, names, dates, money.
GridSnapshot makeList(int rows) {
    GridSnapshot grid;
    for (int c = 0; c < 20; ++c)
        grid.columns.append({QStringLiteral("栏目%1").arg(c + 1), 10, c % 3 == 2});
    grid.rows.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        QStringList row;
        row.reserve(20);
        for (int c = 0; c < 20; ++c) {
            switch (c % 3) {
            case 0:
                row << QStringLiteral("E%1").arg(r % 2000, 4, 10, QLatin1Char('0'));
                break;
            case 1:
                row << QStringLiteral("车间%1 工序%2").arg(r % 7).arg(c);
                break;
            default:
                row << QString::number((r * 37 + c) % 100000 / 100.0, 'f', 2);
            }
        }
        grid.rows << row;
    }
    grid.footer = QStringList(20, QString());
    grid.footer[0] = QStringLiteral("合计");
    return grid;
}

// The same cells written by libxlsxwriter alone, in constant-memory mode.
bool writeDirect(const GridSnapshot& grid, const QByteArray& path, const QByteArray& tmp) {
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = const_cast<char*>(tmp.constData());
    lxw_workbook* book = workbook_new_opt(path.constData(), &options);
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    for (qsizetype c = 0; c < grid.columns.size(); ++c)
        worksheet_write_string(sheet, 0, lxw_col_t(c), grid.columns[c].title.toUtf8().constData(), nullptr);
    for (qsizetype r = 0; r < grid.rows.size(); ++r)
        for (qsizetype c = 0; c < grid.columns.size(); ++c) {
            const QString& text = grid.rows[r][c];
            if (grid.columns[c].numeric)
                worksheet_write_number(sheet, lxw_row_t(r + 1), lxw_col_t(c), text.toDouble(), nullptr);
            else
                worksheet_write_string(sheet, lxw_row_t(r + 1), lxw_col_t(c), text.toUtf8().constData(),
                                       nullptr);
        }
    return workbook_close(book) == LXW_NO_ERROR;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int rows = bench::argument(args, QStringLiteral("--rows"), QStringLiteral("50000")).toInt();
    const int runs = bench::argument(args, QStringLiteral("--runs"), QStringLiteral("3")).toInt();
    QTemporaryDir folder;
    const QByteArray tmp = QFile::encodeName(QDir::tempPath());

    const GridSnapshot grid = makeList(rows);
    const double listMb = peakMegabytes();
    QString error;
    const double program = bench::best(runs, [&] {
        if (!writeGridXlsx(grid, QStringLiteral("计件工资查询"),
                           folder.filePath(QStringLiteral("program.xlsx")), &error))
            std::fprintf(stderr, "export failed: %s\n", qPrintable(error));
    });
    const double exportMb = peakMegabytes();
    const double direct = bench::best(runs, [&] {
        if (!writeDirect(grid, QFile::encodeName(folder.filePath(QStringLiteral("direct.xlsx"))), tmp))
            std::fprintf(stderr, "direct write failed\n");
    });
    std::printf("%d rows x %zu columns\n", rows, size_t(grid.columns.size()));
    std::printf("  export (the button's code)   %9.1f ms\n", program);
    std::printf("  libxlsxwriter direct          %9.1f ms   ratio %.2f (target at most 1.5)\n", direct,
                direct > 0 ? program / direct : 0.0);
    std::printf("  memory: the list %.1f MB, the export on top of it %.1f MB (target under 100 MB)\n", listMb,
                exportMb - listMb);
    return 0;
}
