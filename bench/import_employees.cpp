// Times the employee import of 10,000 rows from an .xlsx in the template's
// layout (reading the workbook, checking and inserting every row) against
// openpyxl merely loading the same workbook, in one run. The account
// database is a copy of the clean account set of an installation folder.
//
//   bench_import_employees INSTALLATION_FOLDER
#include "BenchSupport.h"
#include "DbQuery.h"
#include "EmployeeImport.h"
#include "ExcelWorkbook.h"
#include "IdentityNumber.h"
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

// This is both the number of rows written and the count the import must report as imported for the
// run to exit with 0.
constexpr int kRows = 10000;
constexpr int kWorkshops = 8;

// Codes are two digits, zero-padded: i = 0 gives "01" and i = 7 gives "08". The same function
// feeds the workbook rows and the inserts into chejian, so the two always agree.
QString workshopCode(int i) {
    return QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0'));
}

void writeWorkbook(const QString& path) {
    lxw_workbook* wb = workbook_new(QFile::encodeName(path).constData());
    // The header goes in row 0 and the employees in rows 1 to kRows, one employee per row, in
    // twelve columns.
    lxw_worksheet* ws = workbook_add_worksheet(wb, "职工基本信息");
    lxw_format* date = workbook_add_format(wb);
    format_set_num_format(date, "yyyy-mm-dd");
    const char* titles[] = {"编号", "姓名",     "性别", "车间代码", "出生日期", "身份证号",
                            "住址", "移动电话", "邮编", "入厂时间", "民族代码", "备注"};
    for (lxw_col_t c = 0; c < 12; ++c)
        worksheet_write_string(ws, 0, c, titles[c], nullptr);
    const char* surnames[] = {"王", "李", "张", "刘", "陈", "杨", "黄", "赵", "吴", "周"};
    const char* given[] = {"伟", "芳", "娜", "敏", "静", "丽", "强", "磊", "军", "洋", "勇", "艳"};
    for (int i = 0; i < kRows; ++i) {
        const auto row = lxw_row_t(i + 1);
        // Every third row is female. The identity sequence is even on female rows and odd on male
        // rows. For example, i = 3 gives 6 and i = 4 gives 9.
        const bool female = i % 3 == 0;
        // Birth dates step seven days per row from 1970-01-01 and wrap every 12000 days. For
        // example, i = 2000 gives 14000 % 12000 = 2000 days.
        const QDate birth = QDate(1970, 1, 1).addDays(i * 7 % 12000);
        // The three name parts cycle by 10, 12 and 144 rows, so names repeat across the 10,000
        // rows.
        const QString name = QString::fromUtf8(surnames[i % 10]) + QString::fromUtf8(given[i % 12]) +
                             QString::fromUtf8(given[(i / 12) % 12]);
        const QString identity =
            IdentityNumber::make(QStringLiteral("330302"), birth, (i % 500) * 2 + (female ? 0 : 1));
        // Employee numbers are five digits, zero-padded: row i = 0 gets "00001".
        worksheet_write_string(ws, row, 0,
                               QStringLiteral("%1").arg(i + 1, 5, 10, QLatin1Char('0')).toUtf8().constData(),
                               nullptr);
        worksheet_write_string(ws, row, 1, name.toUtf8().constData(), nullptr);
        worksheet_write_string(ws, row, 2, female ? "女" : "男", nullptr);
        worksheet_write_string(ws, row, 3, workshopCode(i % kWorkshops).toUtf8().constData(), nullptr);
        lxw_datetime born = {birth.year(), birth.month(), birth.day(), 0, 0, 0};
        worksheet_write_datetime(ws, row, 4, &born, date);
        worksheet_write_string(ws, row, 5, identity.toUtf8().constData(), nullptr);
        worksheet_write_string(ws, row, 6, "浙江省温州市鹿城区五马街道东村3组18号", nullptr);
        // For example, i = 42 gives 13800000042.
        worksheet_write_string(ws, row, 7,
                               QStringLiteral("138%1").arg(i, 8, 10, QLatin1Char('0')).toUtf8().constData(),
                               nullptr);
        worksheet_write_string(ws, row, 8, "325000", nullptr);
        // Hire years run from 2010 to 2023. Days stop at 28, so every month gives a valid date.
        lxw_datetime hired = {2010 + i % 14, 1 + i % 12, 1 + i % 28, 0, 0, 0};
        worksheet_write_datetime(ws, row, 9, &hired, date);
        worksheet_write_string(ws, row, 10, "01", nullptr);
        // Only every tenth row carries a note; the rest leave column 11 empty.
        if (i % 10 == 0)
            worksheet_write_string(ws, row, 11, "班组长", nullptr);
    }
    workbook_close(wb);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Exactly one argument is accepted, the installation folder; anything else exits with 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_import_employees INSTALLATION_FOLDER\n");
        return 2;
    }
    QTemporaryDir work;
    const QString account = work.filePath(QStringLiteral("bench.mdb"));
    const QString workbook = work.filePath(QStringLiteral("employees.xlsx"));
    // The import writes into a copy of the clean account set in a temporary folder. If that set is
    // missing from the installation folder, the run stops with 2 before anything is written.
    if (!QFile::copy(
            QDir(QString::fromLocal8Bit(argv[1])).filePath(Setup::kCleanSetName + QStringLiteral(".mdb")),
            account)) {
        std::fprintf(stderr, "no clean account set in %s\n", argv[1]);
        return 2;
    }
    ConsoleMessages messages;
    // The database password comes from the installation folder's own files. The copy is opened
    // with the same password as the books.
    TDataModule1 dm(messages, bench::readInstallation(QString::fromLocal8Bit(argv[1])).password);
    try {
        dm.openDatabase(dm.ADOConnection1, account);
        {
            // All workshops go in within one transaction, before the workbook is written or read.
            // This way every row's workshop code already exists when the import checks it.
            Transaction t(dm.ADOConnection1);
            DbQuery q(dm.ADOConnection1);
            for (int i = 0; i < kWorkshops; ++i)
                ExecSql(QStringLiteral("insert into chejian(dm,mc) values(:dm,:mc)"), q,
                        {{QStringLiteral(":dm"), workshopCode(i)},
                         {QStringLiteral(":mc"), QStringLiteral("车间%1").arg(i + 1)}});
            t.commit();
        }
        writeWorkbook(workbook);

        // One timer spans both the read and the import. Taking the read time from the total gives
        // the checking and inserting part.
        QElapsedTimer timer;
        timer.start();
        const Worksheet sheet = ExcelWorkbook::readWorksheet(workbook, 1);
        const qint64 readMs = timer.elapsed();
        const EmployeeImport::Result result =
            EmployeeImport::importEmployees(dm.ADOConnection1, sheet, EmployeeImport::Layout{});
        const qint64 totalMs = timer.elapsed();

        // The child process times only load_workbook itself, so Python's start-up is not counted.
        // Its figure is printed as the text it wrote, within a two-minute wait.
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import sys, time, openpyxl\n"
                                     "t = time.perf_counter()\n"
                                     "openpyxl.load_workbook(sys.argv[1])\n"
                                     "print(int((time.perf_counter() - t) * 1000))\n"),
                      workbook});
        python.waitForFinished(120000);
        const QString openpyxlMs = QString::fromUtf8(python.readAllStandardOutput()).trimmed();

        std::printf("employee import of %d rows from .xlsx\n", kRows);
        std::printf("  imported %d, refused %d, notes %lld\n", result.imported, result.refused,
                    qint64(result.notes.size()));
        std::printf("  ours: read %lld ms, read + check + insert %lld ms (database %lld ms)\n", readMs,
                    totalMs, totalMs - readMs);
        std::printf("  openpyxl load_workbook alone: %s ms\n", qPrintable(openpyxlMs));
        // A single refused row makes the run fail with 1, whatever the timings.
        return result.imported == kRows ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
