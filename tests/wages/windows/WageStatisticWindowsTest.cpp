/*
 * Drives the workshop (TFormCjgz) and product (TFormPztj) statistic windows through the main
 * window as a clerk would, over the February 2024 demo data and the fixture's own records. Each
 * test opens a window from its menu action and enters the range, either by keyboard or by setting
 * the pickers. It runs the statistic and compares the grid with sums computed directly by GetJjgz,
 * GetJsgz, GetKkjb and ProductWageStatistic on the same connection. Modal dialogs from double
 * clicks or previews are caught with onNextModal, registered before the click because they block
 * until closed. Printing is checked by rendering to PDF and reading it back with pdftotext, and
 * charts through their StatisticChartData and the saved PNG.
 */
#include "DataGrid.h"
#include "MainClientArea.h"
#include "MainWindowFixture.h"
#include "OnNextModal.h"
#include "QueryPane.h"
#include "StatisticChart.h"
#include "TFormCjgz.h"
#include "TFormMain.h"
#include "TFormPztj.h"
#include "WageRecordsDialog.h"
#include "WorkshopWages.h"

#include "GridPrinter.h"

#include <QAction>
#include <QApplication>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QDateEdit>
#include <QImage>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QSplitter>
#include <QStackedBarSeries>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

// The range covers all of February 2024, a leap year, so the last day is the 29th and the
// fixture's time record at 23:59:59 is the last second inside it.
const QDate kFirst(2024, 2, 1);
const QDate kLast(2024, 2, 29);

// The text of each page of a PDF file, from pdftotext.
QStringList pdfPages(const QString& path) {
    QProcess tool;
    // With -layout columns keep their places, and "-" sends the text to standard output, where
    // pages are separated by form feeds.
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // Waits up to 60 seconds; if the tool cannot start, the output is empty and the function
    // returns an empty list.
    tool.waitForFinished(60000);
    QStringList pages = QString::fromUtf8(tool.readAllStandardOutput()).split(QLatin1Char('\f'));
    // pdftotext also ends the last page with a form feed, so the split leaves an empty trailing
    // piece; dropping it makes the count equal the pages, e.g. "a\fb\f" gives two.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

} // namespace

// The demo books (February 2024, four workshops) with records of our own:
// one stamped at midnight of the first day, paid records that a statistic
// of unpaid wages leaves out, and a time record at the last second.
class WageStatisticWindows : public MainWindowFixture {
protected:
    // Uses the lowest employee xh and product code so the records attach to existing rows. The
    // midnight piece record is unpaid (3 × 1.25 = 3.75), and the noon one is paid (10 × 2 = 20).
    WageStatisticWindows() {
        employee = value(QStringLiteral("select min(xh) from zgqk")).toInt();
        product = value(QStringLiteral("select min(dm) from pinming")).toString();
        piece(QStringLiteral("2024-02-01 00:00:00"), 3, 1.25, QStringLiteral("01"), false);
        piece(QStringLiteral("2024-02-01 12:00:00"), 10, 2, QStringLiteral("01"), true);
        // The time record lies in workshop 03 at the last second of the range; 2.5 at 10.01 gives
        // the 25.025 expected in that workshop's time-wage cell.
        exec(QStringLiteral("insert into jsgzl(zgxh, cjdm, gzrq, gzsj, xsgz) values(:xh, '03', "
                            "'2024-02-29 23:59:59', 2.5, 10.01)"),
             {{QStringLiteral(":xh"), employee}});
        exec(QStringLiteral("insert into kkjb(zgxh, cjdm, gzrq, je, bz) values(:xh, '01', "
                            "'2024-02-01 00:00:00', -3.3333, '迟到')"),
             {{QStringLiteral(":xh"), employee}});
    }
    // A piece-work record of the test's product and process T9.
    void piece(const QString& gzrq, double sl, double dj, const QString& cjdm, bool paid) {
        // yxbz is 1 for unpaid and 0 for paid, and only a paid record carries batch pc 202402; an
        // unpaid one gets NULL.
        exec(QStringLiteral("insert into jjgzl(zgxh, cjdm, pmdm, gxdm, gzrq, sl, dj, yxbz, pc) "
                            "values(:xh, :cjdm, :pmdm, 'T9', :gzrq, :sl, :dj, :yxbz, :pc)"),
             {{QStringLiteral(":xh"), employee},
              {QStringLiteral(":cjdm"), cjdm},
              {QStringLiteral(":pmdm"), product},
              {QStringLiteral(":gzrq"), gzrq},
              {QStringLiteral(":sl"), sl},
              {QStringLiteral(":dj"), dj},
              {QStringLiteral(":yxbz"), paid ? 0 : 1},
              {QStringLiteral(":pc"), paid ? QVariant(QStringLiteral("202402")) : QVariant()}});
    }
    // Triggers the action by object name and processes events so the new MDI sub-window is in
    // place, the newest being last in the list; returns null when its widget is not a W.
    template <typename W> W* openFrom(const char* action) {
        main->action(QString::fromLatin1(action))->trigger();
        QApplication::processEvents();
        return qobject_cast<W*>(main->clientArea()->subWindowList().last()->widget());
    }
    // Types a day into a picker as the clerk does: the year, "年", the month,
    // "月" and the day, from the year on.
    static void typeDate(QDateEdit* picker, const QDate& day) {
        picker->setFocus();
        // Selecting the year section first makes typing start at the year, e.g. 29 February 2024
        // is typed as "2024年2月29", with month and day unpadded.
        picker->setSelectedSection(QDateTimeEdit::YearSection);
        const QString text = QStringLiteral("%1年%2月%3").arg(day.year()).arg(day.month()).arg(day.day());
        for (QChar c : text) {
            // ASCII digits go through keyClick; the Chinese separators have no key code, so they
            // are sent as Key_unknown events carrying only their text.
            if (c.unicode() < 128)
                QTest::keyClick(picker, char(c.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, picker, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
    // Enters both days by keyboard and runs the statistic with Enter, which
    // moves from picker to picker and on to the statistic button.
    static void runByKeyboard(WageStatisticWindow* w, const QDate& first, const QDate& last) {
        typeDate(w->startPicker(), first);
        QTest::keyClick(w->startPicker(), Qt::Key_Return);
        // Enter in the start picker must move focus on, otherwise the end date would be typed into
        // the start picker.
        EXPECT_TRUE(w->endPicker()->hasFocus());
        typeDate(w->endPicker(), last);
        EXPECT_EQ(w->startPicker()->date(), first);
        EXPECT_EQ(w->endPicker()->date(), last);
        QTest::keyClick(w->endPicker(), Qt::Key_Return);
        QWidget* next = QApplication::focusWidget();
        // When focus lands on a check box between the pickers and the button, one more Enter moves
        // past it.
        if (auto* box = qobject_cast<QCheckBox*>(next)) {
            QTest::keyClick(box, Qt::Key_Return);
            next = QApplication::focusWidget();
        }
        EXPECT_EQ(next, w->runButton());
        QTest::keyClick(next, Qt::Key_Return);
    }
    // Reads the displayed text of the model cell, so figures are compared as formatted, e.g.
    // "3.75"; rowOf instead reads grid values.
    static QString cell(WageStatisticWindow* w, int row, const QString& field) {
        return w->grid()->view()->model()->index(row, w->grid()->modelColumn(field)).data().toString();
    }
    static int rowOf(WageStatisticWindow* w, const QString& field, const QString& value) {
        for (int row = 0; row < w->grid()->rowCount(); ++row)
            if (w->grid()->value(row, field).toString() == value)
                return row;
        // Returns -1 when no row holds the value.
        return -1;
    }
    // Double-clicks a cell; the records dialog it opens is checked by
    // `check` and closed.
    static void doubleClickCell(WageStatisticWindow* w, int row, const QString& field,
                                const std::function<void(WageRecordsDialog*)>& check) {
        QTableView* view = w->grid()->view();
        const QModelIndex index = view->model()->index(row, w->grid()->modelColumn(field));
        view->scrollTo(index);
        // A double click follows the press of its first click.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
        bool opened = false;
        // Registered before the double click because the records dialog is modal and holds
        // mouseDClick until closed; the handler checks and closes it inside that loop.
        onNextModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<WageRecordsDialog*>(modal);
            opened = true;
            EXPECT_NE(dialog, nullptr);
            if (dialog)
                check(dialog);
            modal->close();
        });
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
        // opened stays false when the double click opened no modal window, and the failure names
        // the field.
        EXPECT_TRUE(opened) << field.toStdString();
    }
    qint64 systemCount(const QString& sql) {
        // Counts on ADOConnection2, the shared system database, unlike the statistic sums read on
        // ADOConnection1.
        DbQuery q(dm.ADOConnection2);
        OpenSql(sql, q);
        return q.asInt(0);
    }

    int employee = 0;
    QString product;
    std::unique_ptr<TFormMain> main = makeWindow();
};

// The workshop statistic entered by keyboard counts a record stamped at
// midnight of the first day and one at the last second, also when it is
// repeated after "重新输入条件"; its figures are those of the per-workshop
// totals and nothing is written to the shared system database. A reversed
// range is refused.
TEST_F(WageStatisticWindows, WorkshopStatisticCountsMidnightRecordsAgainWhenRepeated) {
    main->show();
    // Counted before any run, so the final comparison shows two statistics leave the cjgz row
    // count unchanged.
    const qint64 sharedRows = systemCount(QStringLiteral("select count(*) from cjgz"));
    auto* w = openFrom<TFormCjgz>("ActionCjgztj");
    ASSERT_NE(w, nullptr);
    // A new window starts at today's date in both pickers, with an empty grid.
    EXPECT_EQ(w->startPicker()->date(), QDate::currentDate());
    EXPECT_EQ(w->endPicker()->date(), QDate::currentDate());
    EXPECT_EQ(w->grid()->rowCount(), 0);

    const WageRange february = WageRange::days(kFirst, kLast);
    // Two runs: the second follows "重新输入条件" and must count the same records again.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        runByKeyboard(w, kFirst, kLast);
        ASSERT_TRUE(w->showsResult());
        EXPECT_FALSE(w->startPicker()->isEnabled());
        EXPECT_FALSE(w->endPicker()->isEnabled());
        // The grid holds one row per workshop of chejian.
        const int workshops = int(value(QStringLiteral("select count(*) from chejian")).toInt());
        ASSERT_EQ(w->grid()->rowCount(), workshops);
        Money sums[3];
        for (int row = 0; row < workshops; ++row) {
            const QString code = w->grid()->value(row, QStringLiteral("车间代码")).toString();
            // Each cell is compared with the library's sum for that workshop and kind over the
            // same range; the sums also feed the footer checks.
            const Money expected[] = {GetJjgz(dm.ADOConnection1, code, february),
                                      GetJsgz(dm.ADOConnection1, code, february),
                                      GetKkjb(dm.ADOConnection1, code, february)};
            const char* fields[] = {"计件工资", "计时工资", "扣款加班"};
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(Money::fromString(cell(w, row, QString::fromUtf8(fields[i]))), expected[i])
                    << code.toStdString() << fields[i];
                sums[i] += expected[i];
            }
        }
        const int cutting = rowOf(w, QStringLiteral("车间代码"), QStringLiteral("01"));
        ASSERT_GE(cutting, 0);
        EXPECT_EQ(cell(w, cutting, QStringLiteral("计件工资")),
                  QStringLiteral("3.75")); // midnight, unpaid only
        EXPECT_EQ(cell(w, cutting, QStringLiteral("扣款加班")), QStringLiteral("-3.3333"));
        // 3.75 piece wages plus -3.3333 deductions give 0.4167, kept to four decimals.
        EXPECT_EQ(cell(w, cutting, QStringLiteral("合计")), QStringLiteral("0.4167"));
        EXPECT_EQ(
            cell(w, rowOf(w, QStringLiteral("车间代码"), QStringLiteral("03")), QStringLiteral("计时工资")),
            QStringLiteral("25.025"));
        EXPECT_EQ(w->grid()->footerText(QStringLiteral("车间代码")), QStringLiteral("合计"));
        // The name column's footer shows the number of workshops.
        EXPECT_EQ(w->grid()->footerText(QStringLiteral("车间名称")), QString::number(workshops));
        EXPECT_EQ(Money::fromString(w->grid()->footerText(QStringLiteral("计件工资"))), sums[0]);
        EXPECT_EQ(Money::fromString(w->grid()->footerText(QStringLiteral("合计"))),
                  sums[0] + sums[1] + sums[2]);

        // Cleared so the reversed-range check at the end sees only its own message.
        messages.clear();
        QTest::mouseClick(w->reenterButton(), Qt::LeftButton);
        EXPECT_FALSE(w->showsResult());
        EXPECT_EQ(w->grid()->rowCount(), 0);
        EXPECT_TRUE(w->chart()->data().isEmpty());
        EXPECT_TRUE(w->startPicker()->isEnabled());
        EXPECT_TRUE(w->startPicker()->hasFocus());
    }
    EXPECT_EQ(systemCount(QStringLiteral("select count(*) from cjgz")), sharedRows);

    // Start after end is refused even with focus on the end picker; focus returns to the start
    // picker and no result shows.
    w->startPicker()->setDate(kLast);
    w->endPicker()->setDate(kFirst);
    w->endPicker()->setFocus();
    QTest::mouseClick(w->runButton(), Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("起始日期不能大于截止日期，请重新录入日期!")});
    EXPECT_TRUE(w->startPicker()->hasFocus());
    EXPECT_FALSE(w->showsResult());
    EXPECT_TRUE(w->startPicker()->isEnabled());
}

// A kind whose sums cannot be read shows -1 in its column; workshops that
// cannot be read stop the statistic with its message and leave the
// conditions open.
TEST_F(WageStatisticWindows, WorkshopStatisticShowsWhatFailed) {
    main->show();
    auto* w = openFrom<TFormCjgz>("ActionCjgztj");
    ASSERT_NE(w, nullptr);
    w->startPicker()->setDate(kFirst);
    w->endPicker()->setDate(kLast);
    // Without jsgzl the time sums fail: every workshop's time cell shows -1.00 with no message,
    // while piece wages still come through.
    exec(QStringLiteral("alter table jsgzl rename to jsgzl_moved"));
    messages.clear();
    QTest::mouseClick(w->runButton(), Qt::LeftButton);
    ASSERT_TRUE(w->showsResult());
    EXPECT_TRUE(messages.texts().isEmpty());
    for (int row = 0; row < w->grid()->rowCount(); ++row)
        EXPECT_EQ(cell(w, row, QStringLiteral("计时工资")), QStringLiteral("-1.00"));
    EXPECT_EQ(cell(w, rowOf(w, QStringLiteral("车间代码"), QStringLiteral("01")), QStringLiteral("计件工资")),
              QStringLiteral("3.75"));
    QTest::mouseClick(w->reenterButton(), Qt::LeftButton);

    exec(QStringLiteral("alter table jsgzl_moved rename to jsgzl"));
    // Renaming chejian makes the workshop list unreadable, which stops the whole statistic instead
    // of one column.
    exec(QStringLiteral("pragma foreign_keys = off"));
    exec(QStringLiteral("alter table chejian rename to chejian_moved"));
    QTest::mouseClick(w->runButton(), Qt::LeftButton);
    // messages was cleared before the first run, which said nothing, so exactly one message here
    // is this run's system error.
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].startsWith(QStringLiteral("统计时发生系统错误：")));
    EXPECT_FALSE(w->showsResult());
    EXPECT_EQ(w->grid()->rowCount(), 0);
    EXPECT_TRUE(w->startPicker()->isEnabled());
}

// The product statistic over a single day counts the record stamped at its
// midnight; paid records count only with "只统计未开工资" off, which is
// locked while a result shows; the print title says which.
TEST_F(WageStatisticWindows, ProductStatisticCountsPaidRecordsOnlyWhenAsked) {
    main->show();
    auto* w = openFrom<TFormPztj>("ActionPztj");
    ASSERT_NE(w, nullptr);
    // Focus starts in the start picker, and only unpaid records are counted by default.
    EXPECT_TRUE(w->startPicker()->hasFocus());
    EXPECT_TRUE(w->unpaidOnlyBox()->isChecked());

    // Over 1 February alone, the unpaid-only case counts the midnight record, 3 at 1.25 = 3.75.
    // Including paid records adds the noon one, 10 at 2, giving 13 and 23.75.
    const struct {
        bool unpaidOnly;
        const char* quantity;
        const char* amount;
        const char* title;
    } cases[] = {
        {true, "3", "3.75", "20240201-20240201加工品种统计表(仅含未开资数据)"},
        {false, "13", "23.75", "20240201-20240201加工品种统计表(含开资和未开资数据)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unpaidOnly);
        w->unpaidOnlyBox()->setChecked(c.unpaidOnly);
        runByKeyboard(w, kFirst, kFirst);
        ASSERT_TRUE(w->showsResult());
        // The option is locked while a result shows.
        EXPECT_FALSE(w->unpaidOnlyBox()->isEnabled());
        EXPECT_FALSE(w->startPicker()->isEnabled());
        const QList<ProductWages> lines =
            ProductWageStatistic(dm.ADOConnection1, WageRange::days(kFirst, kFirst), c.unpaidOnly);
        ASSERT_EQ(w->grid()->rowCount(), lines.size());
        const int row = rowOf(w, QStringLiteral("工序代码"), QStringLiteral("T9"));
        ASSERT_GE(row, 0);
        EXPECT_EQ(cell(w, row, QStringLiteral("品名代码")), product);
        EXPECT_EQ(
            cell(w, row, QStringLiteral("品名")),
            value(QStringLiteral("select mc from pinming where dm = :dm"), {{QStringLiteral(":dm"), product}})
                .toString());
        EXPECT_EQ(cell(w, row, QStringLiteral("数量")), QString::fromLatin1(c.quantity));
        EXPECT_EQ(cell(w, row, QStringLiteral("金额")), QString::fromLatin1(c.amount));
        Money total;
        for (const ProductWages& line : lines)
            total += line.amount;
        EXPECT_EQ(w->grid()->footerText(QStringLiteral("品名代码")), QStringLiteral("合计"));
        EXPECT_EQ(Money::fromString(w->grid()->footerText(QStringLiteral("金额"))), total);
        EXPECT_EQ(w->printOptions().heading, QString::fromUtf8(c.title));

        // "重新输入条件" unlocks the option and clears the grid for the next case.
        QTest::mouseClick(w->reenterButton(), Qt::LeftButton);
        EXPECT_TRUE(w->unpaidOnlyBox()->isEnabled());
        EXPECT_TRUE(w->startPicker()->hasFocus());
        EXPECT_EQ(w->grid()->rowCount(), 0);
    }

    // Printing checks the range first.
    w->startPicker()->setDate(kLast);
    w->endPicker()->setDate(kFirst);
    // Cleared so the refusal is the only text expected from the print button.
    messages.clear();
    QTest::mouseClick(w->printButton(), Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("起始日期不能大于截止日期，请重新录入日期!")});
    EXPECT_TRUE(w->startPicker()->hasFocus());
}

// A double click on an amount opens the records that make it up, their sum
// shown equal to the cell, for each kind of cell of both statistics.
TEST_F(WageStatisticWindows, EachAmountOpensTheRecordsThatAddUpToIt) {
    main->show();
    // Both windows hold results at once: workshops unpaid only over February, and products
    // including paid records.
    auto* workshops = openFrom<TFormCjgz>("ActionCjgztj");
    workshops->startPicker()->setDate(kFirst);
    workshops->endPicker()->setDate(kLast);
    QTest::mouseClick(workshops->runButton(), Qt::LeftButton);
    auto* products = openFrom<TFormPztj>("ActionPztj");
    products->unpaidOnlyBox()->setChecked(false);
    products->startPicker()->setDate(kFirst);
    products->endPicker()->setDate(kLast);
    QTest::mouseClick(products->runButton(), Qt::LeftButton);

    // records is the exact count behind the cell, or -1 where the demo data decides and only a
    // non-empty list is required. Workshop 01's 计件工资 holds only the unpaid midnight record, and
    // its 合计 adds the deduction for 2. T9 counts both piece records.
    const struct {
        WageStatisticWindow* window;
        const char* keyField;
        QString key;
        const char* field;
        int records;
    } cases[] = {
        {workshops, "车间代码", QStringLiteral("01"), "计件工资", 1},
        {workshops, "车间代码", QStringLiteral("02"), "计件工资", 40},
        {workshops, "车间代码", QStringLiteral("03"), "计时工资", -1},
        {workshops, "车间代码", QStringLiteral("01"), "扣款加班", -1},
        {workshops, "车间代码", QStringLiteral("01"), "合计", 2},
        {products, "工序代码", QStringLiteral("T9"), "金额", 2},
        {products, "工序代码", QStringLiteral("T9"), "数量", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.key.toStdString());
        // Brings the case's window to the front before clicking into its grid.
        main->clientArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(c.window->parentWidget()));
        const int row = rowOf(c.window, QString::fromUtf8(c.keyField), c.key);
        ASSERT_GE(row, 0);
        // The records dialog sums 金额, so in the product window even a 数量 cell is checked against
        // the row's 金额 cell.
        const QString amountField =
            c.window == products ? QStringLiteral("金额") : QString::fromUtf8(c.field);
        const QString shown = cell(c.window, row, amountField);
        ASSERT_FALSE(shown.isEmpty());
        doubleClickCell(c.window, row, QString::fromUtf8(c.field), [&](WageRecordsDialog* dialog) {
            const QueryTotals& totals = dialog->pane()->totals();
            if (c.records >= 0) {
                EXPECT_EQ(totals.rows, c.records);
            } else {
                EXPECT_GT(totals.rows, 0);
            }
            ASSERT_NE(totals.sum(QStringLiteral("金额")), nullptr);
            EXPECT_EQ(totals.sum(QStringLiteral("金额"))->total, Money::fromString(shown));
            // The dialog's check line states the amount with two decimals, e.g. "3.75".
            EXPECT_TRUE(dialog->checkText().contains(
                QStringLiteral("与所选金额 %1 元相符").arg(Money::fromString(shown).toString(2))))
                << dialog->checkText().toStdString();
        });
    }
    // The codes and names are no figures: nothing opens.
    bool opened = false;
    // A zero timer fires inside a modal loop if one opens, and otherwise on the processEvents
    // below, so opened is set only when a modal window appeared.
    QTimer::singleShot(0, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            opened = true;
            modal->close();
        }
    });
    main->clientArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(workshops->parentWidget()));
    QTableView* view = workshops->grid()->view();
    // Column 0 holds codes; a single click comes first, as in doubleClickCell.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(view->model()->index(0, 0)).center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {},
                       view->visualRect(view->model()->index(0, 0)).center());
    QApplication::processEvents();
    EXPECT_FALSE(opened);
}

// Each chart follows its table's result, prints on the same page as the
// table and is saved as a PNG picture.
TEST_F(WageStatisticWindows, ChartsFollowTheResultPrintWithTheTableAndSaveAsPng) {
    main->show();
    auto* w = openFrom<TFormCjgz>("ActionCjgztj");
    ASSERT_NE(w, nullptr);
    // Grid and chart share one splitter.
    EXPECT_TRUE(w->splitter()->indexOf(w->grid()) >= 0 && w->splitter()->indexOf(w->chart()) >= 0);
    messages.clear();
    // Saving before any result only shows a message.
    QTest::mouseClick(w->saveChartButton(), Qt::LeftButton);
    EXPECT_EQ(messages.texts().size(), 1);

    w->startPicker()->setDate(kFirst);
    w->endPicker()->setDate(kLast);
    QTest::mouseClick(w->runButton(), Qt::LeftButton);
    const StatisticChartData& data = w->chart()->data();
    // One series per kind of amount, with one category per grid row, named after its workshop.
    ASSERT_EQ(data.series.size(), 3);
    EXPECT_EQ(data.series[0].name, QStringLiteral("计件工资"));
    EXPECT_EQ(data.categories.size(), w->grid()->rowCount());
    EXPECT_EQ(data.categories.value(0), w->grid()->value(0, QStringLiteral("车间名称")).toString());
    const int cutting = rowOf(w, QStringLiteral("车间代码"), QStringLiteral("01"));
    // Workshop 01: 3.75 piece wages and -3.3333 deductions, matching its grid row.
    EXPECT_DOUBLE_EQ(data.series[0].values.value(cutting), 3.75);
    EXPECT_DOUBLE_EQ(data.series[2].values.value(cutting), -3.3333);
    // The chart widget draws all three kinds through a single QChart series.
    EXPECT_EQ(w->chart()->chart()->series().size(), 1);

    // Printed: the table and the chart (its title and legend) on one page.
    const GridPrintOptions options = w->printOptions();
    EXPECT_EQ(options.heading, QStringLiteral("20240201-20240229车间未开工资统计表"));
    // The print options carry the chart as a picture printed with the table.
    ASSERT_TRUE(bool(options.picture));
    const QString pdf = folder.file(QStringLiteral("print.pdf"));
    ASSERT_TRUE(printGridToPdf(w->grid()->snapshot(), options, pdf));
    const QStringList pages = pdfPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    // The heading appears twice: once as the table heading and once as the chart title.
    EXPECT_EQ(pages[0].count(QStringLiteral("车间未开工资统计表")), 2) << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains(QStringLiteral("应发计件工资")));
    EXPECT_EQ(pages[0].count(QStringLiteral("计时工资")), 2) << "the column title and the chart's legend";

    // The preview opens under the window's caption.
    QString previewTitle;
    onNextModal([&](QWidget* modal) {
        previewTitle = modal->windowTitle();
        modal->close();
    });
    QTest::mouseClick(w->printButton(), Qt::LeftButton);
    EXPECT_EQ(previewTitle, QStringLiteral("车间未开工资情况统计表"));

    const QString png = folder.file(QStringLiteral("车间图表"));
    // The file dialog is answered with a name without extension; the saved file gets ".png" added,
    // and the proposed name ends with the print heading.
    fileDialogs.scriptAnswer(png);
    QTest::mouseClick(w->saveChartButton(), Qt::LeftButton);
    fileDialogs.verify();
    EXPECT_TRUE(
        fileDialogs.proposals().value(0).endsWith(QStringLiteral("20240201-20240229车间未开工资统计表.png")));
    QImage saved(png + QStringLiteral(".png"));
    ASSERT_FALSE(saved.isNull());
    // The picture is saved at a fixed 1800 × 1050 pixels.
    EXPECT_EQ(saved.size(), QSize(1800, 1050));

    // The product chart: bars per product, processes stacked.
    auto* p = openFrom<TFormPztj>("ActionPztj");
    p->startPicker()->setDate(kFirst);
    p->endPicker()->setDate(kLast);
    QTest::mouseClick(p->runButton(), Qt::LeftButton);
    ASSERT_GT(p->grid()->rowCount(), 1);
    const StatisticChartData& stacked = p->chart()->data();
    // Processes are stacked per product, so adding every value of every series gives the 金额
    // footer, within 1e-6 for floating rounding.
    EXPECT_TRUE(stacked.stacked);
    EXPECT_TRUE(stacked.series.size() > 1);
    double charted = 0;
    for (const StatisticChartData::Series& s : stacked.series)
        for (double v : s.values)
            charted += v;
    EXPECT_NEAR(charted, Money::fromString(p->grid()->footerText(QStringLiteral("金额"))).toDouble(), 1e-6);
    ASSERT_EQ(p->chart()->chart()->series().size(), 1);
    EXPECT_NE(qobject_cast<QStackedBarSeries*>(p->chart()->chart()->series().first()), nullptr);
    // Keeps a picture of the product window in the test folder.
    p->grab().save(folder.file(QStringLiteral("product.png")));
    // After "重新输入条件" both the chart data and the QChart's series are empty.
    QTest::mouseClick(p->reenterButton(), Qt::LeftButton);
    EXPECT_TRUE(p->chart()->data().isEmpty());
    EXPECT_TRUE(p->chart()->chart()->series().isEmpty());
}
