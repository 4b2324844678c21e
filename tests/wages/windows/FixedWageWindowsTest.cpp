/*
 * Drives the fixed-wage windows of the main window through their menu actions, models and buttons,
 * then checks both what the windows show and what reached the database. Each test opens its form
 * with openFrom and acts on the form's table models or widgets. It scripts the answers to the
 * fixture's message boxes and reads the books back with value and exec. Message texts are cleared
 * just before the step under test, so a comparison sees only that step's messages. A scripted
 * answer is checked with verify after the close or click that asks the question.
 */
#include "DataGrid.h"
#include "DbError.h"
#include "EmployeeSelectionPanel.h"
#include "FixedWages.h"
#include "ListPane.h"
#include "MainClientArea.h"
#include "MainWindowFixture.h"
#include "RecordNavigator.h"
#include "TFormGzjsbf.h"
#include "TFormGzxmsz.h"
#include "TFormMain.h"
#include "TFormPlgdgzwh.h"
#include "TFormZggzwh.h"
#include "TableModel.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

// Each test gets a fresh main window from makeWindow, held in a unique_ptr member and so destroyed
// with the fixture.
class FixedWageWindows : public MainWindowFixture {
protected:
    // Triggers the named action and lets queued events run so the new sub-window exists. It then
    // casts the widget of the last listed sub-window to W. A null result means some other form
    // came up, which callers stop on with ASSERT_NE.
    template <typename W> W* openFrom(const char* action) {
        main->action(QString::fromLatin1(action))->trigger();
        QApplication::processEvents();
        return qobject_cast<W*>(main->clientArea()->subWindowList().last()->widget());
    }
    std::unique_ptr<TFormMain> main = makeWindow();
};

// The plus opens the parameters of the current predefined item; a step
// length of 0 is refused where it is typed; closing with a changed item asks
// before saving it.
TEST_F(FixedWageWindows, ItemSettingsOpenParametersRefuseAZeroStepAndAskOnClosing) {
    main->show();
    auto* w = openFrom<TFormGzxmsz>("ActionGzxmsz");
    ASSERT_NE(w, nullptr);
    TableModel* predefined = w->predefinedItems();
    // Makes the GL row current. If several rows match, the last one stays current; if none does,
    // the assertion below stops the test.
    for (int row = 0; row < predefined->recordCount(); ++row)
        if (predefined->rowValue(row, QStringLiteral("dm")) == QStringLiteral("GL"))
            predefined->setCurrentRow(row);
    ASSERT_EQ(predefined->value(QStringLiteral("dm")).toString(), QStringLiteral("GL"));
    // The plus button acts on the current predefined row, which is why that row is chosen first.
    QTest::mouseClick(w->plusButton(), Qt::LeftButton);
    TableModel* seniority = w->seniorityParameters();
    ASSERT_GE(seniority->recordCount(), 1);
    seniority->setCurrentRow(0);
    seniority->setValue(QStringLiteral("csz"), QStringLiteral("0"));
    messages.clear();
    // A zero step is refused when the record is posted: post throws DbError, and the stored value
    // stays non-zero.
    EXPECT_THROW(seniority->post(), DbError);
    EXPECT_NE(value(QStringLiteral("select csz from glgzjsbf where id = 1")).toInt(), 0);
    // Cancel discards the refused edit still held in the model.
    seniority->cancel();

    TableModel* own = w->ownItems();
    own->setCurrentRow(0);
    own->setValue(QStringLiteral("mc"), QStringLiteral("改过的名称"));
    // Answers no to the save question asked on closing, so the count of 0 shows the new name was
    // dropped.
    messages.scriptAnswer(false);
    EXPECT_TRUE(w->close());
    messages.verify();
    EXPECT_EQ(value(QStringLiteral("select count(*) from gzdmb where mc = '改过的名称'")).toInt(), 0);

    // The form is opened again and the same edit is made. This time the answer is yes, which
    // stores the name exactly once.
    w = openFrom<TFormGzxmsz>("ActionGzxmsz");
    w->ownItems()->setCurrentRow(0);
    w->ownItems()->setValue(QStringLiteral("mc"), QStringLiteral("改过的名称"));
    messages.scriptAnswer(true);
    EXPECT_TRUE(w->close());
    messages.verify();
    EXPECT_EQ(value(QStringLiteral("select count(*) from gzdmb where mc = '改过的名称'")).toInt(), 1);
}

TEST_F(FixedWageWindows, CalculationMethodsShowThreeTabsAndRefuseAZeroStep) {
    main->show();
    auto* w = openFrom<TFormGzjsbf>("ActionGzjsffdy");
    ASSERT_NE(w, nullptr);
    QStringList titles;
    for (int i = 0; i < w->tabs()->count(); ++i)
        titles << w->tabs()->tabText(i);
    EXPECT_EQ(titles, (QStringList{QStringLiteral("工龄工资计算办法"), QStringLiteral("考勤工资计算办法"),
                                   QStringLiteral("计件工资计算办法")}));
    w->seniorityParameters()->setCurrentRow(0);
    // A negative step is used here, so the check covers more than zero.
    w->seniorityParameters()->setValue(QStringLiteral("csz"), QStringLiteral("-3"));
    messages.scriptAnswer(true); // save? the refused step is dropped and the window closes
    EXPECT_TRUE(w->close());
    messages.verify();
    // The step keeps the 12 the books hold, and the refusal message is among the texts raised
    // while closing.
    EXPECT_EQ(value(QStringLiteral("select csz from glgzjsbf where id = 1")).toInt(), 12);
    EXPECT_TRUE(messages.texts().contains(QStringLiteral("参数值必须大于0")));
}

// Through the window's buttons: dividing by 0 is refused before anything
// runs; "+" 100 on all employees gives the item to those lacking it and
// raises everybody's amount, after the question.
TEST_F(FixedWageWindows, BatchWindowAdjustsTheSelectedEmployees) {
    // Item T1 is created and given 50 for one employed person only. The batch run then meets both
    // an employee who holds the item and employees who lack it.
    exec(QStringLiteral("insert into gzdmb(dm, mc, kk, autocal) values('T1', '测试津贴', 0, 0)"));
    const QString someone = value(QStringLiteral("select min(bh) from zgqk where zt = '在职'")).toString();
    exec(QStringLiteral("insert into gdgz(zgbh, gzxmdm, je) values(:bh, 'T1', 50)"),
         {{QStringLiteral(":bh"), someone}});
    main->show();
    auto* w = openFrom<TFormPlgdgzwh>("ActionPltzgdgz");
    ASSERT_NE(w, nullptr);
    // Selecting all employees in the panel makes the adjustment cover everyone.
    QTest::mouseClick(w->panel()->button(EmployeeSelectionPanel::SelectAll), Qt::LeftButton);
    // The item is chosen by its code, stored as the combo's item data; the name field follows the
    // choice.
    w->itemBox()->setCurrentIndex(w->itemBox()->findData(QStringLiteral("T1")));
    EXPECT_EQ(w->itemName()->text(), QStringLiteral("测试津贴"));

    w->operatorBox()->setCurrentText(QStringLiteral("/"));
    w->amountBox()->setText(QStringLiteral("0"));
    // With / and 0, the click only raises the refusal. No question is asked, so no answer is
    // scripted.
    messages.clear();
    QTest::mouseClick(w->okButton(), Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("除数不能够为零!")});

    w->operatorBox()->setCurrentText(QStringLiteral("+"));
    w->amountBox()->setText(QStringLiteral("100"));
    messages.clear();
    // The yes answers the confirmation asked before the adjustment runs.
    messages.scriptAnswer(true);
    QTest::mouseClick(w->okButton(), Qt::LeftButton);
    messages.verify();
    EXPECT_EQ(messages.texts().last(), QStringLiteral("批量调整固定工资完成!"));
    const int employed = value(QStringLiteral("select count(*) from zgqk where zt = '在职'")).toInt();
    // Every employed person now has T1. The holder's 50 plus 100 gives 150. The other employed
    // minus 1 rows are new, so each holds exactly 100.
    EXPECT_EQ(value(QStringLiteral("select count(*) from gdgz where gzxmdm = 'T1'")).toInt(), employed);
    EXPECT_EQ(value(QStringLiteral("select je from gdgz where gzxmdm = 'T1' and zgbh = :bh"),
                    {{QStringLiteral(":bh"), someone}})
                  .toDouble(),
              150);
    EXPECT_EQ(value(QStringLiteral("select count(*) from gdgz where gzxmdm = 'T1' and je = 100")).toInt(),
              employed - 1);
}

// The employee's items with what each counts for, the total under them, and
// a new item (the look-up never offers the piece-class columns).
TEST_F(FixedWageWindows, EmployeeFixedWagesShowComputedAmountsAndTheTotal) {
    main->show();
    auto* w = openFrom<TFormZggzwh>("ActionZggdgzwh");
    ASSERT_NE(w, nullptr);
    ASSERT_GE(w->employees()->recordCount(), 1);
    // The number shown in the form's fields must be that of the employees model's current record.
    const QString bh = w->shownValue(QStringLiteral("职工编号"));
    EXPECT_EQ(bh, w->employees()->value(QStringLiteral("职工编号")).toString());
    // The expected total comes from FixedWages::CalSalary for the same employee at the current
    // time. It is compared with the grid footer formatted to two decimals.
    const Money total = FixedWages::CalSalary(dm.ADOConnection1, bh, QDateTime::currentDateTime());
    DataGrid* grid = w->wagePane()->grid();
    EXPECT_EQ(grid->footerText(QStringLiteral("jsje")), total.toString(2));

    QStringList offered;
    // The first column's look-up lists item codes in its first model column, and the piece-class
    // codes must be missing from it.
    const GridLookup& lookup = grid->columns().at(0).lookup;
    for (int r = 0; r < lookup.model->rowCount(); ++r)
        offered << lookup.model->index(r, 0).data().toString();
    EXPECT_FALSE(offered.contains(QStringLiteral("J00")) || offered.contains(QStringLiteral("J01")) ||
                 offered.contains(QStringLiteral("J02")));

    // T2 has kk set to 1, so a 200 entry counts as -200 and the footer falls by 200. The form is
    // reopened after the insert so that it reads the new item.
    exec(QStringLiteral("insert into gzdmb(dm, mc, kk, autocal) values('T2', '测试扣款', 1, 0)"));
    w->close();
    w = openFrom<TFormZggzwh>("ActionZggdgzwh");
    TableModel* wages = w->wages();
    wages->append();
    wages->setValue(QStringLiteral("gzxmdm"), QStringLiteral("T2"));
    wages->setValue(QStringLiteral("je"), QStringLiteral("200"));
    EXPECT_EQ(wages->value(QStringLiteral("jsje")).toDouble(), -200);
    wages->post();
    EXPECT_EQ(value(QStringLiteral("select count(*) from gdgz where zgbh = :bh and gzxmdm = 'T2'"),
                    {{QStringLiteral(":bh"), bh}})
                  .toInt(),
              1);
    EXPECT_EQ(w->wagePane()->grid()->footerText(QStringLiteral("jsje")),
              (total - Money::fromDouble(200)).toString(2));
}
