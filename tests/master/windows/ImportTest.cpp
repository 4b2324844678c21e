// The product and process imports as the user meets them: opened with the
// "导入" buttons of 产品及其工序工价设置, a workbook chosen, "导入&Imp" pressed.
#include "DataGrid.h"
#include "ExcelWorkbook.h"
#include "ImportWindow.h"
#include "Installation.h"
#include "MasterFixture.h"
#include "MasterImport.h"
#include "MemTable.h"
#include "QueryModel.h"
#include "TFormCpgxsz.h"
#include "TFormGxgjllb.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <xlsxwriter.h>

namespace {

// A sheet's rows from row 1; a double is written as a number, text as text.
using Rows = QList<QVariantList>;

// Builds an .xlsx with libxlsxwriter from `rows`. List entry r becomes zero-based sheet row r, so
// the first entry is the sheet's row 1. A double goes in as a number and any other non-empty value
// as text. Empty strings and empty rows leave their cells absent. For example, `{}` produces a
// wholly blank row. The path is returned so a call can sit inline in `import()`.
QString writeWorkbook(const QString& path, const Rows& rows) {
    lxw_workbook* wb = workbook_new(path.toUtf8().constData());
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    for (qsizetype r = 0; r < rows.size(); ++r)
        for (qsizetype c = 0; c < rows[r].size(); ++c) {
            const QVariant& v = rows[r][c];
            // Only a QVariant that really holds a double becomes a numeric cell. A literal such as
            // "12.5" arrives as a QString and stays text, which the process test uses to feed a
            // price written as text.
            if (v.typeId() == QMetaType::Double)
                worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), v.toDouble(), nullptr);
            else if (!v.toString().isEmpty())
                worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), v.toString().toUtf8().constData(),
                                       nullptr);
        }
    // `workbook_close` is what writes the file to disk. A failure is reported, but the path is
    // still returned, and the import then meets whatever is on disk.
    EXPECT_EQ(workbook_close(wb), LXW_NO_ERROR);
    return path;
}

// Row 1 of every generated sheet. The import is expected to read data from row 2 onwards, in these
// column orders.
const QVariantList kProductHeading = {"产品编码", "产品名称", "计量单位", "备注"};
const QVariantList kProcessHeading = {"产品编码", "工序代码", "工序名称", "单价"};

// One row of the import window's failure list: the value in its 产品编码 column and the reason in its
// 导入情况 column.
struct Failure {
    QString code;
    QString reason;
};

struct Outcome {
    QStringList messages;
    QList<Failure> failures;
    int productsShown = 0; // rows of the products grid after the import
};

// The constructor seeds products P1 and P2. Every case treats these two as the table's baseline
// contents.
class ImportTest : public MasterFixture {
protected:
    ImportTest() {
        exec("insert into pinming(dm,mc,jldw) values('P1','螺栓','个')");
        exec("insert into pinming(dm,mc,jldw) values('P2','螺母','个')");
    }

    // Opens the import through the products window's button, chooses the
    // workbook and imports it; the messages shown and the failure list.
    Outcome import(const char* button, const QString& workbook) {
        TFormCpgxsz window(context);
        window.show();
        // Queues the path that the next file dialog returns, so the ButtonChoose click receives it
        // without a real dialog.
        fileDialogs.scriptAnswer(workbook);
        Outcome outcome;
        bool ran = false;
        // The import window is modal, so the tool-button click at the end blocks inside its event
        // loop. This zero timer fires within that loop and drives the dialog. If no ImportWindow
        // is the active modal widget, it returns and leaves `ran` false, and the check after the
        // click reports that.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<ImportWindow*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            ran = true;
            dialog->findChild<QPushButton*>(QStringLiteral("ButtonChoose"))->click();
            EXPECT_EQ(dialog->fileEdit()->text(), workbook);
            dialog->findChild<QPushButton*>(QStringLiteral("ButtonImport"))->click();
            // The failure list is copied while the dialog is still open; `reject()` below ends the
            // modal loop.
            MemTable* failures = dialog->failures();
            for (int r = 0; r < failures->rowCount(); ++r)
                outcome.failures.append({failures->value(r, QStringLiteral("产品编码")).toString(),
                                         failures->value(r, QStringLiteral("导入情况")).toString()});
            dialog->reject();
        });
        // Returns only after the timer's `dialog->reject()`, so everything below sees the finished
        // import.
        window.findChild<QToolButton*>(QString::fromLatin1(button))->click();
        EXPECT_TRUE(ran) << "no import window was opened";
        // Read after the dialog has closed, so the count reflects whatever refresh the import
        // triggered in the products window.
        outcome.productsShown = window.productGrid()->rowCount();
        // Cleared so that a later `import()` call in the same test sees only its own messages.
        outcome.messages = messages.texts();
        messages.clear();
        // The last recorded filter belongs to the most recent file dialog, the one ButtonChoose
        // opened.
        EXPECT_EQ(fileDialogs.filters().last(), QStringLiteral("Excel文件 (*.xlsx *.xls)"));
        return outcome;
    }

    // Runs `sql` and returns the first column of every row as text, in the query's order. It
    // returns an empty list when there are no rows.
    QStringList column(const char* sql) {
        DbQuery q(dm.ADOConnection1);
        OpenSql(QString::fromUtf8(sql), q);
        QStringList values;
        for (q.first(); !q.eof(); q.next())
            values << q.asString(0);
        return values;
    }
};

// Every case starts from P1 and P2 alone and writes its own numbered workbook. In the first case
// the code in sheet row 2 is empty, so the import stops before reading anything: P9 is not stored
// and no failure is listed. In the third case the second P5 is reported as a duplicate even though
// it also lacks a unit.
TEST_F(ImportTest, ProductsStopAtTheFirstEmptyCodeAndListDuplicates) {
    const struct {
        const char* name;
        Rows rows;
        QStringList products; // in the table afterwards, by code
        QList<Failure> failures;
    } cases[] = {
        {"empty row 2 imports nothing",
         {kProductHeading, {"", "无代码", "个", ""}, {"P9", "后面", "个", ""}},
         {"P1", "P2"},
         {}},
        {"a blank row ends the import",
         {kProductHeading, {"P3", "垫圈", "个", ""}, {}, {"P4", "不读", "个", ""}},
         {"P1", "P2", "P3"},
         {}},
        {"a code given twice, the second without a unit",
         {kProductHeading, {"P5", "弹簧", "根", ""}, {"P5", "弹簧二", "", ""}},
         {"P1", "P2", "P5"},
         {{"P5", MasterImport::kDuplicateProduct}}},
        {"a code already in the system",
         {kProductHeading, {"P1", "重复", "个", ""}},
         {"P1", "P2"},
         {{"P1", MasterImport::kDuplicateProduct}}},
        {"a code the column cannot hold",
         {kProductHeading, {QString(21, QLatin1Char('X')), "过长", "个", ""}},
         {"P1", "P2"},
         {{QString(21, QLatin1Char('X')),
           "字段 'dm' 太小而不能接受所要添加的数据的数量。试着插入或粘贴较少的数据。"}}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes what earlier cases imported, so each case's expected product list starts again
        // from P1 and P2.
        exec("delete from pinming where dm not in ('P1','P2')");
        const QString path = writeWorkbook(folder.file(QStringLiteral("p%1.xlsx").arg(++n)), c.rows);
        const Outcome outcome = import("ImportProducts", path);
        EXPECT_EQ(column("select dm from pinming order by dm"), c.products);
        ASSERT_EQ(outcome.failures.size(), c.failures.size());
        for (qsizetype i = 0; i < c.failures.size(); ++i) {
            EXPECT_EQ(outcome.failures[i].code, c.failures[i].code);
            EXPECT_EQ(outcome.failures[i].reason, c.failures[i].reason);
        }
        // With no failures the single message is 导入成功!. Otherwise it gives the count; for example,
        // one failure gives 有1条记录导入失败.
        const QString expected = c.failures.isEmpty()
                                     ? QStringLiteral("导入成功!")
                                     : QStringLiteral("有%1条记录导入失败").arg(c.failures.size());
        EXPECT_EQ(outcome.messages, QStringList{expected});
    }
}

// Apostrophes in every cell must reach the table verbatim. The products grid shows 3 rows: the two
// seeded products plus 001, without a reopen.
TEST_F(ImportTest, ProductCellsAreStoredAsWritten) {
    const QString path = writeWorkbook(folder.file(QStringLiteral("quote.xlsx")),
                                       {kProductHeading, {"001", "O'Brien 扳手", "把", "it's 'quoted'"}});
    const Outcome outcome = import("ImportProducts", path);
    EXPECT_EQ(outcome.messages, QStringList{QStringLiteral("导入成功!")});
    EXPECT_EQ(outcome.productsShown, 3) << "the list shows the imported product at once";
    // The three columns are joined with `||` so that one string compares them all.
    EXPECT_EQ(column("select mc || '|' || jldw || '|' || bz from pinming where dm='001'"),
              QStringList{QStringLiteral("O'Brien 扳手|把|it's 'quoted'")});
}

// Failures are listed in sheet order, one per refused row. PX is not a product. The second P1/G01
// repeats a pair already imported. "abc" and the empty price cell both count as not a number.
// 1.23456 has more than four decimals. 1e15 is out of range. The text "12.5" is read as a number
// and stored. That leaves six failures and two stored rows.
TEST_F(ImportTest, ProcessesListUnknownProductsDuplicatesAndPricesThatAreNoNumbers) {
    const Rows rows = {kProcessHeading,
                       {"P1", "G01", "下料", 0.1},
                       {"PX", "G01", "下料", 0.2},
                       {"P1", "G01", "下料二", 0.3},
                       {"P2", "G02", "抛光", "abc"},
                       {"P2", "G03", "包装", ""},
                       {"P2", "G04", "打孔", 1.23456},
                       {"P2", "G05", "装配", "12.5"},
                       {"P2", "G06", "检验", 1e15}};
    const Outcome outcome =
        import("ImportProcesses", writeWorkbook(folder.file(QStringLiteral("gx.xlsx")), rows));
    EXPECT_EQ(outcome.messages, QStringList{QStringLiteral("有6条记录导入失败")});
    const QList<Failure> expected = {
        {"PX", MasterImport::kUnknownProduct},  {"P1", MasterImport::kDuplicateProcess},
        {"P2", MasterImport::kPriceNotANumber}, {"P2", MasterImport::kPriceNotANumber},
        {"P2", MasterImport::kPriceTooPrecise}, {"P2", MasterImport::kPriceOutOfRange}};
    ASSERT_EQ(outcome.failures.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(outcome.failures[i].code, expected[i].code) << i;
        EXPECT_EQ(outcome.failures[i].reason, expected[i].reason) << i;
    }
    // `printf('%.4f')` fixes four decimals, so the stored 0.1 compares as 0.1000 whatever its
    // binary form.
    EXPECT_EQ(column("select pmdm || gxdm || ':' || printf('%.4f', dj) from pmgx order by pmdm, gxdm"),
              (QStringList{"P1G01:0.1000", "P2G05:12.5000"}));
}

// A comma-separated text file saved under an .xls name. The import must refuse it with the reason
// and leave the two seeded products as the only rows.
TEST_F(ImportTest, AnUnreadableWorkbookSaysWhyAndKeepsTheList) {
    const QString path = folder.file(QStringLiteral("renamed.xls"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("产品编码,产品名称\nP7,螺钉\n");
    file.close();
    const Outcome outcome = import("ImportProducts", path);
    EXPECT_EQ(outcome.messages, QStringList{QStringLiteral("打开Excel失败：文件不是Excel工作簿")});
    EXPECT_EQ(column("select count(*) from pinming"), QStringList{"2"});
}

// With the program folder pointed at the test folder, the product and process template files are
// expected to be there already, with the same headings the import reads.
TEST_F(ImportTest, TemplatesAreCopiedFromTheProgramFolder) {
    state.programFolder = folder.path();
    const QString productTemplate = folder.file(Installation::kProductTemplateFileName);
    ASSERT_TRUE(QFileInfo::exists(productTemplate));
    const Worksheet heading = ExcelWorkbook::readWorksheet(productTemplate, 1);
    EXPECT_EQ(heading.cell(1, 1), QStringLiteral("产品编码"));
    EXPECT_EQ(heading.cell(1, 4), QStringLiteral("备注"));
    EXPECT_EQ(ExcelWorkbook::readWorksheet(folder.file(Installation::kProcessTemplateFileName), 1).cell(1, 4),
              QStringLiteral("单价"));

    TFormCpgxsz window(context);
    window.show();
    const QString target = folder.file(QStringLiteral("我的产品.xlsx"));
    // Two answers are queued, one for each of the first two ButtonTemplate clicks. The third is
    // queued inside the timer, after the files are removed.
    fileDialogs.scriptAnswer(target);
    fileDialogs.scriptAnswer(target);
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<ImportWindow*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("导入产品信息"));
        auto* make = dialog->findChild<QPushButton*>(QStringLiteral("ButtonTemplate"));
        make->click();
        // The save dialog again returns `target`, which now exists. The file is left as it is and
        // a message names it.
        make->click(); // the second time the file exists and is kept
        // With the product template gone, the third click fails for lack of the template. Removing
        // `target` makes sure an existing file is not the cause.
        QFile::remove(productTemplate);
        QFile::remove(target);
        fileDialogs.scriptAnswer(target);
        make->click();
        dialog->reject();
    });
    window.findChild<QToolButton*>(QStringLiteral("ImportProducts"))->click();
    // The first save dialog proposed the template's name as the default file name.
    EXPECT_EQ(fileDialogs.proposals().first(), QStringLiteral("产品信息导入.xlsx"));
    // Only the first click, which created the copy, opened a file. The refused clicks opened
    // nothing.
    EXPECT_EQ(shell.openedFiles(), QStringList{target});
    EXPECT_EQ(messages.texts(), (QStringList{QStringLiteral("文件已经存在，没有覆盖：") + target,
                                             QStringLiteral("没有发现模板文件，请确认程序的完整性!")}));
}

// Both pmgx rows appear in the price list. Its export writes 工序工价一览表.xlsx in the test folder,
// opens it, and puts the title in cell A1.
TEST_F(ImportTest, PriceListShowsEveryProcessAndExportsUnderItsName) {
    exec("insert into pmgx(pmdm,gxdm,gxmc,dj) values('P1','G01','下料',0.35)");
    exec("insert into pmgx(pmdm,gxdm,gxmc,dj) values('P2','G02','抛光',1.2)");
    TFormCpgxsz window(context);
    window.show();
    QAction* priceList = window.findChild<QAction*>(QStringLiteral("ActionPriceList"));
    ASSERT_TRUE(priceList && priceList->isEnabled());
    QTimer::singleShot(0, [&] {
        auto* list = qobject_cast<TFormGxgjllb*>(QApplication::activeModalWidget());
        ASSERT_TRUE(list);
        EXPECT_EQ(list->windowTitle(), QStringLiteral("产品工序工价一览表"));
        EXPECT_EQ(list->list()->rowCount(), 2);
        list->findChild<QToolButton*>(QStringLiteral("ExportButton"))->click();
        list->reject();
    });
    priceList->trigger();
    const QString exported = folder.file(QStringLiteral("工序工价一览表.xlsx"));
    EXPECT_EQ(shell.openedFiles(), QStringList{exported});
    const Worksheet sheet = ExcelWorkbook::readWorksheet(exported, 1);
    EXPECT_EQ(sheet.cell(1, 1), QStringLiteral("工序工价一览表"));
}

} // namespace
