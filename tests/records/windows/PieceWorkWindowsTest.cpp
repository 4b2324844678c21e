/*
 * Drives the piece-work windows of the main window against a small seeded database and checks what
 * they show, store and refuse. Each test opens a window through its main-window action, types or
 * clicks the way a clerk would, and then checks the widgets and the jjgzl table. Message boxes go
 * to the fixture's `messages` recorder: it collects the texts shown, and the answers a test
 * scripts beforehand let confirmations run without blocking. Modal pick and filter dialogs are
 * handled by short timers that poll for the active modal widget while the dialog's own event loop
 * runs.
 */
#include "DataGrid.h"
#include "FilterDialog.h"
#include "ListPane.h"
#include "MainClientArea.h"
#include "MainWindowFixture.h"
#include "PickDialog.h"
#include "QueryModel.h"
#include "TFormJjgzlcx.h"
#include "TFormJjgzldrll.h"
#include "TFormJjgzllr.h"
#include "TFormJjgzlrsh.h"
#include "TFormMain.h"
#include "TFormXgJjgzl.h"
#include "WidgetTesting.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// Triggers the named action and returns the widget of the last MDI sub-window, cast to W; the
// result is null when no sub-window exists or the last one holds another type.
template <typename W> W* openFrom(TFormMain& main, const char* action) {
    main.action(QString::fromLatin1(action))->trigger();
    const QList<QMdiSubWindow*> frames = main.clientArea()->subWindowList();
    return frames.isEmpty() ? nullptr : qobject_cast<W*>(frames.last()->widget());
}

} // namespace

// A workshop, a product of two processes at 0.35 and 1.2, a plan line of
// 100 and two employees, the second with a job type whose process is TG2.
class PieceWorkWindows : public MainWindowFixture {
protected:
    // One workshop Z9, product TP1 with processes TG1 at 0.35 and TG2 at 1.2, plan TPLAN for 100
    // pieces of TP1, employee T001 with no job type and T002 whose job type Z1 carries process
    // TG2.
    PieceWorkWindows() {
        exec(QStringLiteral("insert into chejian(dm, mc) values('Z9', '试验车间')"));
        exec(QStringLiteral("insert into pinming(dm, mc, jldw) values('TP1', '试验产品', '件')"));
        exec(QStringLiteral("insert into pmgx(pmdm, gxdm, gxmc, dj) values('TP1', 'TG1', '裁剪', 0.35), "
                            "('TP1', 'TG2', '缝合', 1.2)"));
        exec(QStringLiteral("insert into gwgz(id, name, gx) values('Z1', '缝合工', 'TG2')"));
        exec(QStringLiteral("insert into plan(id, rq, dep_id) values('TPLAN', '20240301', 'Z9')"));
        exec(QStringLiteral("insert into workplan(ID, pmdm, amount) values('TPLAN', 'TP1', 100)"));
        exec(QStringLiteral("insert into zgqk(bh, xm, xb, cjdm) values('T001', '甲一', '男', 'Z9')"));
        exec(QStringLiteral(
            "insert into zgqk(bh, xm, xb, cjdm, gwgz) values('T002', '乙二', '女', 'Z9', 'Z1')"));
    }

    // Counts the jjgzl rows of plan TPLAN, narrowed further by a caller's SQL condition that is
    // pasted in as is.
    qint64 records(const QString& where = QStringLiteral("1=1")) {
        return scalar(QStringLiteral("select count(*) from jjgzl where jhdm='TPLAN' and ") + where);
    }
};

// Each entry mode saves one record of 12.5 pieces of TG1 for T001. The cases differ in whether the
// employee field is cleared after saving and where focus lands for the next record.
TEST_F(PieceWorkWindows, EntryModesKeepWhatTheySayAndFocusWhereTheNextRecordStarts) {
    struct Case {
        const char* mode;
        const char* focusAfterSave;
        bool employeeKept;
    };
    // ByEmployee keeps the employee and sends focus back to the plan field; ByProcess clears the
    // employee and focuses it; Mixed keeps the employee but still focuses the employee field.
    const Case cases[] = {{"RadioByEmployee", "wwDBLookupComboDlgPlaID", true},
                          {"RadioByProcess", "wwDBLookupComboDlgZgbh", false},
                          {"RadioMixed", "wwDBLookupComboDlgZgbh", true}};
    auto main = makeWindow();
    main->show();
    auto* w = openFrom<TFormJjgzllr>(*main, "ActionJjgzllr");
    ASSERT_NE(w, nullptr);
    // The focus checks below read QApplication::focusWidget, which follows keyboard focus only in
    // the active window, so the test waits until the main window is active.
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    auto* zgbh = child<QLineEdit>(w, "wwDBLookupComboDlgZgbh");
    auto* plan = child<QLineEdit>(w, "wwDBLookupComboDlgPlaID");
    auto* gxdm = child<QLineEdit>(w, "wwDBLookupComboDlgGxdm");
    auto* sl = child<QLineEdit>(w, "EditSl");
    auto* save = child<QPushButton>(w, "Save");
    int saved = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        child<QRadioButton>(w, c.mode)->setChecked(true);
        // Leaving the plan field looks up its product, leaving the process field fills in its name
        // and unit price, and leaving the employee field fills in the name and workshop.
        typeAndLeave(plan, QStringLiteral("TPLAN"));
        EXPECT_EQ(child<QLineEdit>(w, "EditPmdm")->text(), QStringLiteral("TP1"));
        EXPECT_EQ(child<QLineEdit>(w, "EditPm")->text(), QStringLiteral("试验产品"));
        typeAndLeave(gxdm, QStringLiteral("TG1"));
        EXPECT_EQ(child<QLineEdit>(w, "EditGxmc")->text(), QStringLiteral("裁剪"));
        EXPECT_EQ(child<QLineEdit>(w, "EditDj")->text(), QStringLiteral("0.35"));
        typeAndLeave(zgbh, QStringLiteral("T001"));
        EXPECT_EQ(child<QLineEdit>(w, "EditXm")->text(), QStringLiteral("甲一"));
        EXPECT_EQ(child<QLineEdit>(w, "wwDBLookupComboDlgCjdm")->text(), QStringLiteral("Z9"));
        EXPECT_EQ(child<QLineEdit>(w, "EditCjmc")->text(), QStringLiteral("试验车间"));
        // Only digits and the point get in; Enter leads to the save button,
        // and Enter there saves.
        sl->setFocus();
        // The letter and the minus sign are dropped, leaving 12.5; the amount is 12.5 × 0.35 =
        // 4.375.
        QTest::keyClicks(sl, QStringLiteral("1x2-.5"));
        EXPECT_EQ(sl->text(), QStringLiteral("12.5"));
        EXPECT_EQ(child<QLineEdit>(w, "EditJe")->text(), QStringLiteral("4.375"));
        QTest::keyClick(sl, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), save);
        QTest::keyClick(save, Qt::Key_Return);
        ++saved;
        // No message box may appear on save; the streamed join shows the texts if one does.
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(records(), saved);
        EXPECT_EQ(w->statusText(), QStringLiteral("保存成功!"));
        // The record is saved each pass, so the mode is switched on a form whose quantity is
        // cleared but whose plan and process stay filled.
        EXPECT_TRUE(sl->text().isEmpty());
        EXPECT_EQ(zgbh->text().isEmpty(), !c.employeeKept);
        EXPECT_EQ(gxdm->text(), QStringLiteral("TG1"));
        EXPECT_EQ(QApplication::focusWidget(), child<QWidget>(w, c.focusAfterSave));
        // The finished amount sums every record of this plan and process, so it reads 12.5, 25 and
        // then 37.5 after the three saves.
        EXPECT_EQ(child<QLineEdit>(w, "EditFinishAmount")->text(), QString::number(12.5 * saved));
        EXPECT_TRUE(w->findChild<QStatusBar*>(QStringLiteral("StatusBar1"))
                        ->findChildren<QLabel*>()
                        .last()
                        ->text()
                        .contains(QStringLiteral("已经录入了%1条有效记录,总金额为:").arg(saved)));
    }
    // Today's entries open beside the entry window with the three records.
    QTest::mouseClick(child<QPushButton>(w, "BitBtn1"), Qt::LeftButton);
    // The browse window opened by BitBtn1 becomes the last MDI sub-window.
    auto* browse = qobject_cast<TFormJjgzldrll*>(main->clientArea()->subWindowList().last()->widget());
    ASSERT_NE(browse, nullptr);
    EXPECT_EQ(browse->grid()->rowCount(), 3);
    // Three records of 4.375 give a footer total of 13.125.
    EXPECT_EQ(browse->grid()->footerText(QStringLiteral("金额")), QStringLiteral("13.125"));
}

// Choosing T002 replaces the TG1 just typed with TG2, the process of T002's job type, along with
// its price of 1.2.
TEST_F(PieceWorkWindows, EntryPresetsTheJobTypesProcessAndRefusesOverThePlan) {
    auto main = makeWindow();
    main->show();
    auto* w = openFrom<TFormJjgzllr>(*main, "ActionJjgzllr");
    ASSERT_NE(w, nullptr);
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    child<QRadioButton>(w, "RadioByProcess")->setChecked(true);
    auto* gxdm = child<QLineEdit>(w, "wwDBLookupComboDlgGxdm");
    typeAndLeave(child<QLineEdit>(w, "wwDBLookupComboDlgPlaID"), QStringLiteral("TPLAN"));
    typeAndLeave(gxdm, QStringLiteral("TG1"));
    typeAndLeave(child<QLineEdit>(w, "wwDBLookupComboDlgZgbh"), QStringLiteral("T002"));
    EXPECT_EQ(gxdm->text(), QStringLiteral("TG2"));
    EXPECT_EQ(child<QLineEdit>(w, "EditDj")->text(), QStringLiteral("1.2"));

    auto* sl = child<QLineEdit>(w, "EditSl");
    // 101 pieces against a plan of 100 is refused with a message; the status line reports nothing
    // saved and focus returns to the quantity.
    sl->setText(QStringLiteral("101"));
    QTest::mouseClick(child<QPushButton>(w, "Save"), Qt::LeftButton);
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral(
                  "您录入的数量已经超过了当前生产计划数量，不能保存，请检查是否数量录入有误！")});
    EXPECT_EQ(w->statusText(), QStringLiteral("没有保存!"));
    EXPECT_EQ(QApplication::focusWidget(), sl);
    EXPECT_EQ(records(), 0);
    messages.clear();

    // Exactly the plan amount is accepted, and the remaining quantity shown drops to 0.
    sl->setText(QStringLiteral("100"));
    QTest::mouseClick(child<QPushButton>(w, "Save"), Qt::LeftButton);
    EXPECT_EQ(records(QStringLiteral("gxdm='TG2' and sl=100 and dj=1.2")), 1);
    EXPECT_EQ(child<QLineEdit>(w, "EditSysl")->text(), QStringLiteral("0"));
}

// Seeds 110 pieces of TG1 against the plan of 100: a valid record of 60 and an invalid record of
// 50.
TEST_F(PieceWorkWindows, ReviewListsTheOverRecordedProcessAndDeletesOnlyValidRecords) {
    const qint64 employee = scalar(QStringLiteral("select xh from zgqk where bh='T001'"));
    for (const auto& [sl, valid] : {std::pair{60.0, true}, std::pair{50.0, false}})
        exec(
            QStringLiteral("insert into jjgzl(zgxh, jhdm, pmdm, gxdm, cjdm, gzrq, sl, dj, yxbz) "
                           "values(:zg, 'TPLAN', 'TP1', 'TG1', 'Z9', '2024-03-02 08:00:00', :sl, 0.35, :yx)"),
            {{QStringLiteral(":zg"), employee}, {QStringLiteral(":sl"), sl}, {QStringLiteral(":yx"), valid}});
    auto main = makeWindow();
    main->show();
    auto* w = openFrom<TFormJjgzlrsh>(*main, "ActionJjgzlrsh");
    ASSERT_NE(w, nullptr);
    // Gives the review time to run after the window opens, so both panes are filled before they
    // are read.
    QTest::qWait(50);
    DataGrid* lines = w->linesPane()->grid();
    ASSERT_EQ(lines->rowCount(), 1);
    EXPECT_EQ(lines->value(0, QStringLiteral("gxdm")).toString(), QStringLiteral("TG1"));
    // The over-recorded line shows the total entered, 60 + 50 = 110.
    EXPECT_EQ(lines->value(0, QStringLiteral("lrsl")).toDouble(), 110);
    DataGrid* details = w->recordsPane()->grid();
    ASSERT_EQ(details->rowCount(), 2);

    details->view()->selectAll();
    // Scripts a yes for the deletion question so the click does not block.
    messages.scriptAnswer(true);
    QTest::mouseClick(child<QToolButton>(w, "BitBtnDel"), Qt::LeftButton);
    // Both records are selected, but only the valid one is deleted; the invalid one is refused
    // with a message naming the employee.
    EXPECT_EQ(messages.texts(), (QStringList{QStringLiteral("您选择了2条记录要被删除,确认吗?"),
                                             QStringLiteral("甲一已经参与工资计算，不能删除了！")}));
    // The 50-piece record remains.
    EXPECT_EQ(records(), 1);
    // The change is reviewed again at once: 50 of 100 is no longer over plan.
    EXPECT_EQ(lines->rowCount(), 0);

    messages.clear();
    QTest::mouseClick(child<QToolButton>(w, "BitBtnReview"), Qt::LeftButton);
    // Running the review by hand now finds nothing, and the first tab keeps its review title.
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("没有发现录入数量超出计划数量的生产计划。")});
    EXPECT_EQ(child<QTabBar>(w, "PageTitle")->tabText(0), QStringLiteral("生产计划录入数量审核"));
}

// The filter chosen at opening narrows the query in SQL, and the amount footer totals the rows: 3
// × 0.35 + 2 × 1.2 = 3.45.
TEST_F(PieceWorkWindows, QueryNarrowsByTheOpeningFilterInSqlAndTotalsTheRows) {
    const qint64 employee = scalar(QStringLiteral("select xh from zgqk where bh='T001'"));
    exec(QStringLiteral("insert into jjgzl(zgxh, jhdm, pmdm, gxdm, cjdm, gzrq, sl, dj) "
                        "values(:zg, 'TPLAN', 'TP1', 'TG1', 'Z9', '2024-03-02 08:00:00', 3, 0.35), "
                        "(:zg, 'TPLAN', 'TP1', 'TG2', 'Z9', '2024-03-02 08:00:00', 2, 1.2)"),
         {{QStringLiteral(":zg"), employee}});
    auto main = makeWindow();
    main->show();
    // The clerk answers the filter dialog once it shows.
    QTimer answer;
    // The filter dialog is modal and shows while the action runs, so this polling timer acts from
    // inside the dialog's event loop; it stops first so it answers only once.
    QObject::connect(&answer, &QTimer::timeout, [&answer] {
        if (auto* dialog = qobject_cast<FilterDialog*>(QApplication::activeModalWidget())) {
            answer.stop();
            dialog->setConditions({{QStringLiteral("职工编号"), QStringLiteral("T001")}});
            dialog->accept();
        }
    });
    answer.start(10);
    auto* w = openFrom<TFormJjgzlcx>(*main, "ActionJjgzlcx");
    ASSERT_NE(w, nullptr);
    QTest::qWait(100);
    EXPECT_EQ(w->grid()->rowCount(), 2);
    // Exactly one condition fragment, the one set in the filter dialog, reaches the SQL.
    EXPECT_EQ(w->conditions().fragments().size(), 1); // narrowed in SQL
    EXPECT_EQ(w->grid()->footerText(QStringLiteral("金额")), QStringLiteral("3.45"));
}

// A record of 100 pieces uses up the whole plan of 100, yet lowering it to 90 passes without any
// question.
TEST_F(PieceWorkWindows, CorrectionLowersAFullLineWithoutAskingAndRefusesARecordPaidMeanwhile) {
    const qint64 employee = scalar(QStringLiteral("select xh from zgqk where bh='T001'"));
    exec(QStringLiteral("insert into jjgzl(zgxh, jhdm, pmdm, gxdm, cjdm, gzrq, sl, dj) "
                        "values(:zg, 'TPLAN', 'TP1', 'TG1', 'Z9', '2024-03-02 08:05:09', 100, 0.35)"),
         {{QStringLiteral(":zg"), employee}});
    const qint64 xh = scalar(QStringLiteral("select max(xh) from jjgzl"));
    auto main = makeWindow();
    main->show();
    {
        TFormXgJjgzl dialog(context, xh, main.get());
        dialog.show();
        EXPECT_EQ(child<QLineEdit>(&dialog, "EditGxmc")->text(), QStringLiteral("裁剪"));
        // The amount 100 × 0.35 shows as 35.00 here, with two decimals.
        EXPECT_EQ(child<QLineEdit>(&dialog, "EditJe")->text(), QStringLiteral("35.00"));
        child<QLineEdit>(&dialog, "EditSl")->setText(QStringLiteral("90"));
        QTest::mouseClick(child<QPushButton>(&dialog, "BitBtnOk"), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_TRUE(messages.texts().isEmpty());
        // The stored work date, seconds included, is unchanged by the correction.
        EXPECT_EQ(records(QStringLiteral("sl=90 and gzrq='2024-03-02 08:05:09'")), 1);
    }
    {
        TFormXgJjgzl dialog(context, xh, main.get());
        dialog.show();
        // The record is marked paid after the dialog has loaded it, so the refusal must come from
        // a check made when OK is pressed.
        exec(QStringLiteral("update jjgzl set yxbz=0, pc='202403' where xh=:xh"),
             {{QStringLiteral(":xh"), xh}});
        child<QLineEdit>(&dialog, "EditSl")->setText(QStringLiteral("80"));
        QTest::mouseClick(child<QPushButton>(&dialog, "BitBtnOk"), Qt::LeftButton);
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("已经参与了工资计算，无法修改!")});
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        // The quantity stays at 90 from the first correction.
        EXPECT_EQ(records(QStringLiteral("sl=90")), 1);
    }
}

// Both pick lists are reached through the tool buttons beside their lookup fields in the entry
// window.
TEST_F(PieceWorkWindows, PickListsReportTheirFailuresAndDeleteAnEmployeeOnlyAfterTheWarning) {
    auto main = makeWindow();
    main->show();
    auto* w = openFrom<TFormJjgzllr>(*main, "ActionJjgzllr");
    ASSERT_NE(w, nullptr);
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    // Works on the pick list once it shows, then closes it.
    const auto inPickList = [&main](const std::function<void(PickDialog&)>& step) {
        auto* timer = new QTimer(main.get());
        QObject::connect(timer, &QTimer::timeout, [timer, step] {
            if (auto* dialog = qobject_cast<PickDialog*>(QApplication::activeModalWidget())) {
                timer->stop();
                step(*dialog);
                dialog->reject();
            }
        });
        timer->start(10);
    };
    // Returns the first grid row whose field holds the value, or -1 when there is none.
    const auto rowOf = [](PickDialog& dialog, const QString& field, const QString& value) {
        for (int r = 0; r < dialog.grid()->rowCount(); ++r)
            if (dialog.grid()->value(r, field).toString() == value)
                return r;
        return -1;
    };

    // A workshop that employees belong to cannot go: the refusal is shown.
    inPickList([&](PickDialog& dialog) {
        dialog.grid()->setCurrentRow(rowOf(dialog, QStringLiteral("dm"), QStringLiteral("Z9")));
        dialog.findChild<QPushButton*>(QStringLiteral("PickDelete"))->click();
    });
    child<QToolButton>(w, "PickwwDBLookupComboDlgCjdm")->click();
    // Z9 has employees, so the deletion is refused with a single message and the workshop row
    // remains.
    EXPECT_EQ(messages.texts().size(), 1);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from chejian where dm='Z9'")), 1);
    messages.clear();

    // Deleting an employee warns, asks, and takes his records with him.
    const qint64 employee = scalar(QStringLiteral("select xh from zgqk where bh='T002'"));
    // Gives T002 a record of plan TPLAN so that deleting him must also take that record.
    exec(QStringLiteral("insert into jjgzl(zgxh, jhdm, pmdm, gxdm, cjdm, gzrq, sl, dj) "
                        "values(:zg, 'TPLAN', 'TP1', 'TG1', 'Z9', '2024-03-02 08:00:00', 3, 0.35)"),
         {{QStringLiteral(":zg"), employee}});
    // Scripts the answer to the warning that the deletion shows.
    messages.scriptChoice(1);
    inPickList([&](PickDialog& dialog) {
        dialog.grid()->setCurrentRow(rowOf(dialog, QStringLiteral("bh"), QStringLiteral("T002")));
        dialog.findChild<QPushButton*>(QStringLiteral("PickDelete"))->click();
        // The deleted employee is gone from the open pick list at once.
        EXPECT_EQ(rowOf(dialog, QStringLiteral("bh"), QStringLiteral("T002")), -1);
    });
    child<QToolButton>(w, "PickwwDBLookupComboDlgZgbh")->click();
    // The first message is the warning shown before an employee is deleted.
    EXPECT_EQ(messages.texts().value(0).left(7), QStringLiteral("删除职工后，该"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from zgqk where bh='T002'")), 0);
    // With T002 deleted, no record of plan TPLAN is left.
    EXPECT_EQ(records(), 0);
}
