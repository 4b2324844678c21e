// Times the process import of 10,000 rows for 500 products from an .xlsx
// (reading the workbook and inserting every row) against openpyxl merely
// loading the same workbook, in one run. The account database is a copy of
// the clean account set of an installation folder.
//
//   bench_import_processes INSTALLATION_FOLDER
#include "BenchSupport.h"
#include "DbQuery.h"
#include "ExcelWorkbook.h"
#include "MasterImport.h"
#include "Messages.h"
#include "Setup.h"
#include "TDataModule1.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <xlsxwriter.h>

namespace {

// Each product code is inserted into pinming before the import. The rows cycle through these
// codes, so 10,000 rows give 500 products with 20 processes each.
constexpr int kProducts = 500;
constexpr int kRows = 10000;

// Pads to four digits, so 7 gives "CP0007". The workbook and the pinming inserts both call this,
// so every row's product code exists in the books.
QString productCode(int i) {
    return QStringLiteral("CP%1").arg(i, 4, 10, QLatin1Char('0'));
}

// Row 0 holds the titles and rows 1 to kRows hold data. i % kProducts picks the product and i /
// kProducts the process, so every (product, process) pair occurs once. For i = 1234 the row is
// CP0234, GX002, 工序2 and price 0.05 + 70 * 0.0125 = 0.925.
void writeWorkbook(const QString& path) {
    lxw_workbook* wb = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet* ws = workbook_add_worksheet(wb, "工序信息");
    const char* titles[] = {"产品编码", "工序代码", "工序名称", "单价"};
    for (lxw_col_t c = 0; c < 4; ++c)
        worksheet_write_string(ws, 0, c, titles[c], nullptr);
    for (int i = 0; i < kRows; ++i) {
        const auto row = lxw_row_t(i + 1);
        worksheet_write_string(ws, row, 0, productCode(i % kProducts).toUtf8().constData(), nullptr);
        worksheet_write_string(
            ws, row, 1,
            QStringLiteral("GX%1").arg(i / kProducts, 3, 10, QLatin1Char('0')).toUtf8().constData(), nullptr);
        worksheet_write_string(ws, row, 2, QStringLiteral("工序%1").arg(i / kProducts).toUtf8().constData(),
                               nullptr);
        worksheet_write_number(ws, row, 3, 0.05 + (i % 97) * 0.0125, nullptr);
    }
    // The file is only written to disk here, so the workbook must be closed before readWorksheet
    // opens it.
    workbook_close(wb);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_import_processes INSTALLATION_FOLDER\n");
        return 2;
    }
    // The account copy and the workbook live in this directory and are removed with it when main
    // returns.
    QTemporaryDir work;
    const QString account = work.filePath(QStringLiteral("bench.mdb"));
    const QString workbook = work.filePath(QStringLiteral("processes.xlsx"));
    // The clean account set is copied and never opened in place, so the benchmark leaves the
    // installation untouched. A failed copy exits with 2, the same as a usage error.
    if (!QFile::copy(
            QDir(QString::fromLocal8Bit(argv[1])).filePath(Setup::kCleanSetName + QStringLiteral(".mdb")),
            account)) {
        std::fprintf(stderr, "no clean account set in %s\n", argv[1]);
        return 2;
    }
    ConsoleMessages messages;
    TDataModule1 dm(messages, bench::readInstallation(QString::fromLocal8Bit(argv[1])).password);
    try {
        dm.openDatabase(dm.ADOConnection1, account);
        {
            // The 500 products are inserted in one transaction and committed before the timer
            // starts, so their cost stays out of the figures.
            Transaction t(dm.ADOConnection1);
            DbQuery q(dm.ADOConnection1);
            for (int i = 0; i < kProducts; ++i)
                ExecSql(QStringLiteral("insert into pinming(dm,mc,jldw) values(:dm,:mc,'件')"), q,
                        {{QStringLiteral(":dm"), productCode(i)}, {QStringLiteral(":mc"), productCode(i)}});
            t.commit();
        }
        writeWorkbook(workbook);

        QElapsedTimer timer;
        // One timer spans both steps. readMs is the workbook read, and totalMs minus readMs is the
        // database work.
        timer.start();
        const Worksheet sheet = ExcelWorkbook::readWorksheet(workbook, 1);
        const qint64 readMs = timer.elapsed();
        const MasterImport::Result result = MasterImport::importProcesses(dm.ADOConnection1, sheet);
        const qint64 totalMs = timer.elapsed();

        QProcess python;
        // The script times load_workbook inside Python, so the interpreter's start-up is excluded.
        // If python3 or openpyxl is missing, stdout is empty and an empty figure is printed.
        python.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import sys, time, openpyxl\n"
                                     "t = time.perf_counter()\n"
                                     "openpyxl.load_workbook(sys.argv[1])\n"
                                     "print(int((time.perf_counter() - t) * 1000))\n"),
                      workbook});
        python.waitForFinished(120000);
        const QString openpyxlMs = QString::fromUtf8(python.readAllStandardOutput()).trimmed();

        std::printf("process import of %d rows for %d products from .xlsx\n", kRows, kProducts);
        std::printf("  inserted %d, failed %lld\n", result.inserted, qint64(result.failures.size()));
        std::printf("  ours: read %lld ms, read + insert %lld ms (database %lld ms)\n", readMs, totalMs,
                    totalMs - readMs);
        std::printf("  openpyxl load_workbook alone: %s ms\n", qPrintable(openpyxlMs));
        // The exit code is 0 only when every one of the kRows rows was inserted.
        return result.inserted == kRows ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
