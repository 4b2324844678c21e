/*
 * Exercises the windows that make and query a month's wage sheet, typing into the month field and
 * clicking buttons the way a user would. The fixture seeds one payment batch for every employed
 * person, so there is a month for which a sheet can be made; paidMonth finds it. Tests read the
 * sheet table directly to learn what to expect. They script a yes only when a sheet for the month
 * already exists, because making over an existing sheet asks first.
 */
#include "DataGrid.h"
#include "MainClientArea.h"
#include "MainWindowFixture.h"
#include "QueryPane.h"
#include "RowFilterProxy.h"
#include "TFormGzgc.h"
#include "TFormMain.h"
#include "TFormYgzff.h"
#include "WageRecordsDialog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

// The demo books with a payment batch of November 2026 for every working
// employee.
class MonthlySheetWindows : public MainWindowFixture {
protected:
    // Inserts one paid row per employed person with fixed piece, time and deduction amounts under
    // a single batch and its month. The tests take that month as the largest ny.
    MonthlySheetWindows() {
        exec(QStringLiteral(
            "insert into sfgzb(bh, xm, cjdm, jjgz, jsgz, kkjb, pc, ny) "
            "select bh, xm, cjdm, 100.5, 20, -5, '202611-1', '202611' from zgqk where zt = '在职'"));
    }
    // Triggers the action, lets the sub-window appear, and casts the last listed one to W. The
    // result is null if another form opened.
    template <typename W> W* openFrom(const char* action) {
        main->action(QString::fromLatin1(action))->trigger();
        QApplication::processEvents();
        return qobject_cast<W*>(main->clientArea()->subWindowList().last()->widget());
    }
    // Focuses the month field and selects its text before typing, so the keys replace the old
    // month rather than append to it.
    static void typeMonth(TFormYgzff* w, const QString& month) {
        w->monthEdit()->setFocus();
        w->monthEdit()->selectAll();
        QTest::keyClicks(w->monthEdit(), month);
    }
    // A fatal assertion in a void helper returns only from the helper. A missing button therefore
    // fails the test, but the caller carries on.
    static void click(TFormYgzff* w, const char* button) {
        auto* b = w->findChild<QPushButton*>(QString::fromLatin1(button));
        ASSERT_NE(b, nullptr) << button;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // The month the books paid a batch for.
    QString paidMonth() { return value(QStringLiteral("select max(ny) from sfgzb")).toString(); }
    std::unique_ptr<TFormMain> main = makeWindow();
};

// Making a month's sheet through its buttons: a bad month and a month
// without a payment batch are refused and make nothing; a sheet is made and
// shown with a column per item, the count and sums in the footer.
TEST_F(MonthlySheetWindows, MakeRefusesBadInputThenMakesAndShowsTheSheet) {
    main->show();
    auto* w = openFrom<TFormYgzff>("ActionYgzff");
    ASSERT_NE(w, nullptr);
    // The making form starts with piece wages included.
    EXPECT_TRUE(w->includePieceWages()->isChecked());
    // This row count is taken before the attempts, to show that refused attempts add no rows.
    const qint64 before = scalar(QStringLiteral("select count(*) from ygzffb"));

    // A month numbered 13 is refused with a single message, and focus returns to the month field.
    typeMonth(w, QStringLiteral("202613"));
    messages.clear();
    click(w, "ButtonMake");
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("年月错误!!")});
    EXPECT_TRUE(w->monthEdit()->hasFocus());

    // A month without a payment batch raises two messages, the first naming the piece-wage
    // payment, and the sheet table stays unchanged.
    typeMonth(w, QStringLiteral("199901"));
    messages.clear();
    click(w, "ButtonMake");
    ASSERT_EQ(messages.texts().size(), 2);
    EXPECT_TRUE(messages.texts().at(0).contains(QStringLiteral("计件类工资发放")));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from ygzffb")), before);

    const QString month = paidMonth();
    ASSERT_FALSE(month.isEmpty());
    typeMonth(w, month);
    messages.clear();
    // Remaking an existing sheet asks first, so the yes is scripted only when that question will
    // come.
    if (scalar(QStringLiteral("select count(*) from ygzffb where ny = :ny"),
               {{QStringLiteral(":ny"), month}}) > 0)
        messages.scriptAnswer(true); // the demo books may come with the sheet of that month
    click(w, "ButtonMake");
    messages.verify();
    EXPECT_EQ(messages.texts().last(), QStringLiteral("发放完毕!"));
    ASSERT_TRUE(w->shownMonth().has_value());
    EXPECT_EQ(w->shownMonth()->text(), month);

    DataGrid* grid = w->grid();
    // The grid has one row per distinct employee in the sheet. The footer puts a label under the
    // number column, the row count under the name column, and the sum of je under the total
    // column.
    const qint64 employees = scalar(QStringLiteral("select count(distinct zgbh) from ygzffb where ny = :ny"),
                                    {{QStringLiteral(":ny"), month}});
    EXPECT_GT(employees, 0);
    EXPECT_EQ(grid->rowCount(), employees);
    EXPECT_EQ(grid->footerText(QStringLiteral("职工编号")), QStringLiteral("合计"));
    EXPECT_EQ(grid->footerText(QStringLiteral("姓名")), QString::number(employees));
    // The sum is turned into Money so that it formats to two decimals, like the footer.
    const Money total = Money::fromDouble(
        value(QStringLiteral("select sum(je) from ygzffb where ny = :ny"), {{QStringLiteral(":ny"), month}})
            .toDouble());
    EXPECT_EQ(grid->footerText(QStringLiteral("合计")), total.toString(2));
    QStringList titles;
    for (const GridColumn& c : grid->columns())
        titles << c.title;
    EXPECT_TRUE(titles.contains(QStringLiteral("基本工资")));
    // The last five columns are fixed and follow the item columns.
    EXPECT_EQ(titles.mid(titles.size() - 5),
              (QStringList{QStringLiteral("计件工资"), QStringLiteral("计时工资"), QStringLiteral("扣款加班"),
                           QStringLiteral("合计"), QStringLiteral("领取人")}));

    // Declining the remake shows the sheet as it is.
    messages.clear();
    // Answering no to the remake leaves the grid with the same rows.
    messages.scriptAnswer(false);
    click(w, "ButtonMake");
    messages.verify();
    EXPECT_EQ(grid->rowCount(), employees);
}

// The query form: Enter in the month field shows the sheet and locks the
// month; 清屏 empties the list and unlocks it; a month without a sheet shows
// nothing.
TEST_F(MonthlySheetWindows, QueryShowsByEnterAndClearUnlocksTheMonth) {
    main->show();
    const QString month = paidMonth();
    // The query form needs a sheet to show. If the paid month has none, it is made first through
    // the making form; no question comes, so no answer is scripted.
    if (scalar(QStringLiteral("select count(*) from ygzffb where ny = :ny"),
               {{QStringLiteral(":ny"), month}}) == 0) {
        auto* make = openFrom<TFormYgzff>("ActionYgzff");
        typeMonth(make, month);
        click(make, "ButtonMake");
        make->close();
    }
    auto* w = openFrom<TFormYgzffcx>("ActionYgzffcx");
    ASSERT_NE(w, nullptr);
    // The query form is the making form without the Make button and with the piece-wage check
    // hidden.
    EXPECT_EQ(w->findChild<QPushButton*>(QStringLiteral("ButtonMake")), nullptr);
    EXPECT_FALSE(w->includePieceWages()->isVisible());
    // It opens on the latest sheet, the month locked.
    ASSERT_TRUE(w->shownMonth().has_value());
    EXPECT_EQ(w->shownMonth()->text(), month);
    const int rows = w->grid()->rowCount();
    EXPECT_GT(rows, 0);
    EXPECT_FALSE(w->monthEdit()->isEnabled());

    // Clearing empties the grid and unlocks the month field. Typing the month again and pressing
    // Return brings back the same rows.
    click(w, "ButtonClear");
    EXPECT_EQ(w->grid()->rowCount(), 0);
    EXPECT_TRUE(w->monthEdit()->isEnabled());
    typeMonth(w, month);
    QTest::keyClick(w->monthEdit(), Qt::Key_Return);
    EXPECT_EQ(w->grid()->rowCount(), rows);
    click(w, "ButtonClear");

    // Asking to see a month that has no sheet shows no rows, clears the shown month and leaves the
    // field unlocked.
    typeMonth(w, QStringLiteral("199901"));
    click(w, "ButtonSee");
    EXPECT_EQ(w->grid()->rowCount(), 0);
    EXPECT_FALSE(w->shownMonth().has_value());
    EXPECT_TRUE(w->monthEdit()->isEnabled());
}

// A double click on an amount tells where it came from: the attendance wage
// lists the records the sheet counted, the piece wage opens the month's pay
// composition.
TEST_F(MonthlySheetWindows, AmountsExplainThemselves) {
    main->show();
    const QString month = paidMonth();
    // Adds one attendance record per employed person on the second day of the paid month. The date
    // is built from the ny text as its first four characters, a dash, and the rest.
    exec(QStringLiteral(
             "insert into cqb(zgbh, rq, lx, ts) select bh, :rq, '迟到', 1 from zgqk where zt = '在职'"),
         {{QStringLiteral(":rq"),
           month.left(4) + QLatin1Char('-') + month.mid(4) + QStringLiteral("-02 08:00:00")}});
    auto* w = openFrom<TFormYgzff>("ActionYgzff");
    typeMonth(w, month);
    if (scalar(QStringLiteral("select count(*) from ygzffb where ny = :ny"),
               {{QStringLiteral(":ny"), month}}) > 0)
        messages.scriptAnswer(true);
    // After the sheet is made, the counted records carry the month in pc, which the count below
    // relies on.
    click(w, "ButtonMake");
    DataGrid* grid = w->grid();
    ASSERT_GT(grid->rowCount(), 0);
    // Finds the column by title and maps its row-0 source index through the proxy. It makes that
    // cell current, since the double click acts on the current cell, and returns false if no
    // column has the title.
    const auto pointAt = [&](const QString& title) {
        for (const GridColumn& c : grid->columns())
            if (c.title == title) {
                const int column = grid->modelColumn(c.field);
                grid->view()->setCurrentIndex(grid->proxy()->mapFromSource(grid->model()->index(0, column)));
                return true;
            }
        return false;
    };
    const QString bh = grid->value(0, QStringLiteral("职工编号")).toString();
    const qint64 counted = scalar(QStringLiteral("select count(*) from cqb where zgbh = :bh and pc = :ny"),
                                  {{QStringLiteral(":bh"), bh}, {QStringLiteral(":ny"), month}});
    ASSERT_GT(counted, 0);

    ASSERT_TRUE(pointAt(QStringLiteral("考勤工资")));
    int listed = -1;
    QString note;
    // The double click opens a modal dialog, so the inspection is queued with a zero timer that
    // fires inside the dialog's event loop. Rejecting the dialog lets the emit return.
    QTimer::singleShot(0, w, [&] {
        if (auto* d = qobject_cast<WageRecordsDialog*>(QApplication::activeModalWidget())) {
            listed = d->pane()->grid()->rowCount();
            note = d->checkText();
            d->reject();
        }
    });
    emit grid->doubleClicked(0);
    // listed stays -1 if no records dialog appeared, which fails this comparison.
    EXPECT_EQ(listed, counted);
    EXPECT_TRUE(note.contains(QStringLiteral("迟到 1 次"))) << qPrintable(note);

    // The piece-wage cell opens the composition instead, and its caption must name both the
    // employee and the month.
    ASSERT_TRUE(pointAt(QStringLiteral("计件工资")));
    QString caption;
    QTimer::singleShot(0, w, [&] {
        if (auto* d = qobject_cast<TFormGzgc*>(QApplication::activeModalWidget())) {
            caption = d->windowTitle();
            d->reject();
        }
    });
    emit grid->doubleClicked(0);
    EXPECT_TRUE(caption.contains(bh) && caption.contains(month)) << qPrintable(caption);
}
