/*
 * Checks pay-slip output in two ways. First, generated sheets are printed to PDF and the text is
 * read back with pdftotext. Second, the main window's print dialog writes a PDF or a workbook for
 * a chosen group of employees. The PDF checks strip all whitespace before searching and compare
 * against the PaySlips helpers that build each strip's texts. The window tests script the file
 * dialog's answer and handle each modal dialog with onNextModal. They read the written file only
 * after the dialog has closed, and an openpyxl script reads the workbook back.
 */
#include "MainWindowFixture.h"
#include "MonthlySheet.h"
#include "OnNextModal.h"
#include "PaySlipPrinter.h"
#include "PaySlips.h"
#include "ShowPaySlips.h"
#include "TFormGzt.h"
#include "TFormMain.h"
#include "TempFolder.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

namespace {

// Makes gtest print a QString in failure messages as quoted UTF-8 text.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

// The text of each page of a PDF as pdftotext lays it out.
QStringList pdfPages(const QString& path) {
    QProcess tool;
    // The output path "-" sends the text to standard output. Pages are separated by form feeds,
    // which the split below relies on.
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // A run longer than 60 s or a non-zero exit records a failure with the tool's error text. It
    // returns no pages, so callers stop at their ASSERT_FALSE on an empty list.
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext: " << tool.readAllStandardError().toStdString();
        return {};
    }
    QStringList pages = QString::fromUtf8(tool.readAllStandardOutput()).split(u'\f');
    // A trailing form feed leaves an empty piece after the last page, and that piece is dropped so
    // the page count stays right.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// pdftotext spaces out the figures of a table; spaces do not count.
QString squeezed(const QString& text) {
    QString out = text;
    // Removes every whitespace character, so "1 234.50" becomes "1234.50".
    out.remove(QRegularExpression(QStringLiteral("\\s")));
    return out;
}

Money yuan(double amount) {
    return Money::fromDouble(amount);
}

// A sheet of `employees` rows and `columns` amount columns; the titles are
// only titles (a space, a quote, "合计").
MonthlySheet::Sheet madeSheet(int employees, int columns) {
    // Column codes are the index padded to two digits, 00, 01 and so on. The first three columns
    // take the special titles and later ones get numbered names. Column 1 holds -(i%7)*10.5, so
    // row 3 has -31.5 and rows 0 and 7 have 0. Other columns hold 100*(c+1)+i+0.25*(i%4): row 3,
    // column 2 gives 300+3+0.75 = 303.75. A row's total is the sum of its amounts.
    MonthlySheet::Sheet sheet;
    sheet.month = *WageMonth::of(2024, 3);
    const QStringList special{QStringLiteral("基本 工资"), QStringLiteral("a'b"), QStringLiteral("合计")};
    for (int c = 0; c < columns; ++c)
        sheet.columns.append({QStringLiteral("%1").arg(c, 2, 10, QChar(u'0')),
                              c < special.size() ? special[c] : QStringLiteral("项目%1津贴").arg(c)});
    static const QStringList surnames{QStringLiteral("张"), QStringLiteral("李"), QStringLiteral("欧阳"),
                                      QStringLiteral("王"), QStringLiteral("陈")};
    for (int i = 0; i < employees; ++i) {
        MonthlySheet::Row row;
        // Numbers run ZG0001, ZG0002 and so on. Names cycle through five surnames with the row
        // number appended, so rows 1 and 6 share a surname.
        row.bh = QStringLiteral("ZG%1").arg(i + 1, 4, 10, QChar(u'0'));
        row.xm = surnames[i % surnames.size()] + QStringLiteral("职工") + QString::number(i + 1);
        for (int c = 0; c < columns; ++c) {
            const Money amount = yuan(c == 1 ? -(i % 7) * 10.5 : 100 * (c + 1) + i + 0.25 * (i % 4));
            row.amounts.append(amount);
            row.total += amount;
        }
        sheet.rows.append(row);
    }
    return sheet;
}

// Every strip in the PDF: its employee's number, name and total (figures and
// words), the column titles, and one cut line each.
void expectSlips(const QString& pdf, const MonthlySheet::Sheet& sheet) {
    const QStringList pages = pdfPages(pdf);
    ASSERT_FALSE(pages.isEmpty());
    // All pages are joined and squeezed, so text that is split over lines or spaced out still
    // matches.
    const QString all = squeezed(pages.join(QString()));
    for (const MonthlySheet::Row& row : sheet.rows) {
        EXPECT_TRUE(all.contains(row.bh)) << row.bh.toStdString();
        EXPECT_TRUE(all.contains(row.xm)) << row.xm.toStdString();
        EXPECT_TRUE(all.contains(squeezed(PaySlips::totalLine(row))))
            << PaySlips::totalLine(row).toStdString();
    }
    for (const QString& title : PaySlips::columnTitles(sheet))
        EXPECT_TRUE(all.contains(squeezed(title))) << title.toStdString();
    // The cut-line text and the month title each appear once per strip, so both counts must equal
    // the number of rows.
    EXPECT_EQ(all.count(QStringLiteral("沿此线剪开")), sheet.rows.size());
    EXPECT_EQ(all.count(PaySlips::title(sheet.month)), sheet.rows.size());
    // Every page must carry its page-of-pages footer, numbered from 1.
    for (qsizetype p = 0; p < pages.size(); ++p)
        EXPECT_TRUE(
            squeezed(pages[p]).contains(QStringLiteral("第%1页，共%2页").arg(p + 1).arg(pages.size())));
}

TEST(PaySlipPdf, HoldsEveryEmployeesStripWithNameAndTotal) {
    TempFolder folder;
    // Forty strips are expected to need more than one page, as the check below asserts.
    const MonthlySheet::Sheet sheet = madeSheet(40, 5);
    const QString path = folder.file(QStringLiteral("工资条.pdf"));
    QString error;
    ASSERT_TRUE(printPaySlipsToPdf(sheet, QStringLiteral("华星服装有限公司"), path, &error))
        << error.toStdString();
    expectSlips(path, sheet);
    const QStringList pages = pdfPages(path);
    EXPECT_GT(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("华星服装有限公司")));
    // The amounts of a strip, the negative one too.
    const QString first = squeezed(pages[0]);
    // Row 3 carries the negative -31.5 in column 1, and every one of its values must show on the
    // first page.
    for (const QString& value : PaySlips::values(sheet.rows[3]))
        EXPECT_TRUE(first.contains(value)) << value.toStdString();
}

// Wider than the page: a smaller type, then further rows of titles and
// figures; every title and amount is still printed.
TEST(PaySlipPdf, WideSheetsWrapTheirColumns) {
    TempFolder folder;
    // Both 12 and 30 columns are too wide for a page. Every amount of every row must still appear
    // after the columns wrap, and no company name is given.
    for (int columns : {12, 30}) {
        SCOPED_TRACE(columns);
        const MonthlySheet::Sheet sheet = madeSheet(6, columns);
        const QString path = folder.file(QStringLiteral("wide%1.pdf").arg(columns));
        ASSERT_TRUE(printPaySlipsToPdf(sheet, QString(), path));
        expectSlips(path, sheet);
        const QString all = squeezed(pdfPages(path).join(QString()));
        for (const MonthlySheet::Row& row : sheet.rows)
            for (const Money& amount : row.amounts)
                EXPECT_TRUE(all.contains(amount.toString(2))) << amount.toString(2).toStdString();
    }
}

class PaySlipWindows : public MainWindowFixture {
protected:
    std::unique_ptr<TFormMain> main = makeWindow();
};

// From the main window: a workshop's slips go to the PDF file asked for,
// and the dialog says where; choosing "按车间" without a workshop is refused.
TEST_F(PaySlipWindows, WritesAWorkshopsSlipsAsPdf) {
    // The smallest and largest workshop codes must differ, so two workshops exist. Everyone goes
    // to the first, then one employed person is moved to the other, so the expected slips are all
    // rows but that one.
    const QString workshop = value(QStringLiteral("select min(dm) from chejian")).toString();
    const QString other = value(QStringLiteral("select max(dm) from chejian")).toString();
    ASSERT_NE(workshop, other);
    exec(QStringLiteral("update zgqk set cjdm = :cj"), {{QStringLiteral(":cj"), workshop}});
    const QString leaver = value(QStringLiteral("select min(bh) from zgqk where zt = '在职'")).toString();
    exec(QStringLiteral("update zgqk set cjdm = :cj where bh = :bh"),
         {{QStringLiteral(":cj"), other}, {QStringLiteral(":bh"), leaver}});
    const WageMonth month = WageMonth::containing(QDate::currentDate());
    // The sheet is made and read with the same false flag and the same columns that the dialog
    // will print.
    MonthlySheet::make(dm.ADOConnection1, month, false, QDateTime::currentDateTime());
    const MonthlySheet::Sheet sheet =
        MonthlySheet::read(dm.ADOConnection1, month, MonthlySheet::columns(dm.ADOConnection1, month, false));
    MonthlySheet::Sheet expected = sheet;
    expected.rows.clear();
    for (const MonthlySheet::Row& row : sheet.rows)
        if (row.bh != leaver)
            expected.rows.append(row);
    ASSERT_GE(expected.rows.size(), 2);
    // Exactly one row must be left out.
    ASSERT_EQ(expected.rows.size() + 1, sheet.rows.size());

    main->show();
    // No suffix is given, and both the written file and the message carry .pdf.
    const QString path = folder.file(QStringLiteral("车间工资条")); // ".pdf" is added
    fileDialogs.scriptAnswer(path);
    bool ran = false;
    // The lambda runs when the print dialog goes modal. A fatal assertion inside it returns only
    // from the lambda, so ran is checked afterwards to catch that.
    onNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<TFormGzt*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("打印工资条"));
        EXPECT_EQ(dialog->parentWidget(), main.get());
        auto* pdf = dialog->findChild<QPushButton*>(QStringLiteral("ButtonPdf"));
        // Choosing the workshop option without picking a workshop only raises the message.
        QTest::mouseClick(dialog->findChild<QRadioButton*>(QStringLiteral("RadioWorkshop")), Qt::LeftButton);
        messages.clear();
        QTest::mouseClick(pdf, Qt::LeftButton);
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("请选择车间！")});

        auto* box = dialog->findChild<QComboBox*>(QStringLiteral("ComboBoxCj"));
        box->setCurrentIndex(box->findData(workshop));
        messages.clear();
        QTest::mouseClick(pdf, Qt::LeftButton);
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("已输出到 ") +
                                                QDir::toNativeSeparators(path + QStringLiteral(".pdf"))});
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("ButtonClose")), Qt::LeftButton);
        ran = true;
    });
    showPaySlips(context, sheet, main.get());
    ASSERT_TRUE(ran);
    fileDialogs.verify();
    ASSERT_EQ(fileDialogs.proposals().size(), 1);
    // The file dialog was offered exactly one name, ending in the month's slip title and .pdf.
    EXPECT_TRUE(fileDialogs.proposals()[0].endsWith(PaySlips::title(month) + QStringLiteral(".pdf")));
    expectSlips(path + QStringLiteral(".pdf"), expected);
    const QString all = squeezed(pdfPages(path + QStringLiteral(".pdf")).join(QString()));
    // The company line is only checked when the books hold a company name.
    EXPECT_TRUE(state.company.name.isEmpty() || all.contains(squeezed(state.company.name)));
}

// Ticked employees go to the workbook asked for; the preview shows the
// same choice.
TEST_F(PaySlipWindows, WritesTheTickedEmployeesSlipsToAWorkbookAndPreviewsThem) {
    const WageMonth month = WageMonth::containing(QDate::currentDate());
    MonthlySheet::make(dm.ADOConnection1, month, false, QDateTime::currentDateTime());
    const MonthlySheet::Sheet sheet =
        MonthlySheet::read(dm.ADOConnection1, month, MonthlySheet::columns(dm.ADOConnection1, month, false));
    ASSERT_GE(sheet.rows.size(), 3);
    // Rows 0 and 2 are ticked, skipping row 1, so the output must leave a row out.
    const QStringList ticked{sheet.rows[0].bh, sheet.rows[2].bh};

    main->show();
    const QString path = folder.file(QStringLiteral("选定职工工资条.xlsx"));
    fileDialogs.scriptAnswer(path);
    bool previewed = false;
    onNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<TFormGzt*>(modal);
        ASSERT_NE(dialog, nullptr);
        // Switches to choosing employees by ticks. Pressing Excel with nothing ticked is refused
        // with a message.
        QTest::mouseClick(dialog->chosenButton(), Qt::LeftButton);
        messages.clear();
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("ButtonExcel")), Qt::LeftButton);
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("请在列表中勾选要打印工资条的职工！")});
        for (int i = 0; i < dialog->employeeList()->count(); ++i) {
            QListWidgetItem* item = dialog->employeeList()->item(i);
            // List items hold the employee number under Qt::UserRole, and the matching items are
            // ticked.
            if (ticked.contains(item->data(Qt::UserRole).toString()))
                item->setCheckState(Qt::Checked);
        }
        messages.clear();
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("ButtonExcel")), Qt::LeftButton);
        EXPECT_EQ(messages.texts(),
                  QStringList{QStringLiteral("已输出到 ") + QDir::toNativeSeparators(path)});

        // The preview is modal too, so its handler is set before the preview button is clicked.
        // Rejecting the preview lets the click return, and then the print dialog is rejected.
        onNextModal([&](QWidget* preview) {
            EXPECT_TRUE(qobject_cast<QPrintPreviewDialog*>(preview) != nullptr);
            EXPECT_EQ(preview->windowTitle(), QStringLiteral("打印工资条"));
            previewed = true;
            qobject_cast<QDialog*>(preview)->reject();
        });
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("ButtonPreview")), Qt::LeftButton);
        dialog->reject();
    });
    showPaySlips(context, sheet, main.get());
    EXPECT_TRUE(previewed);
    fileDialogs.verify();

    // The workbook's title rows, read back: one per ticked employee.
    QProcess python;
    // The script starts at row 2 and skips rows whose first cell is the header. For each other
    // non-empty row it prints the first cell, the second and the last.
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys, openpyxl\n"
                                 "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                                 "for r in ws.iter_rows(min_row=2, values_only=True):\n"
                                 "    if r[0] == '职工编号': continue\n"
                                 "    if r[0] is not None: print(r[0], r[1], r[-1])\n"),
                  path});
    ASSERT_TRUE(python.waitForFinished(30000));
    // One expected line per ticked employee, in sheet order, as number, name and total.
    QStringList expected;
    for (const MonthlySheet::Row& row : sheet.rows)
        if (ticked.contains(row.bh))
            expected << QStringLiteral("%1 %2 %3").arg(row.bh, row.xm, QString::number(row.total.toDouble()));
    EXPECT_EQ(QString::fromUtf8(python.readAllStandardOutput()).trimmed().split(u'\n'), expected)
        << python.readAllStandardError().toStdString();
}

} // namespace
