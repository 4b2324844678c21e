/*
 * Drives the piece-work collection window through its widgets, as a clerk would. Each test opens
 * the window from the main window's action, keys the plan, process and workshop lookups, then keys
 * number and quantity pairs into the line grid. It then exercises check, save, delete-all, paste
 * and close. The fixture's message recorder captures each dialog text and scripts Yes or No
 * answers, so the tests assert on what was said as well as on the rows written to jjgzl. The tests
 * keep the order key, check, save, because Save stays off until a check has passed.
 */
#include "DataGrid.h"
#include "MainClientArea.h"
#include "MainWindowFixture.h"
#include "MemTable.h"
#include "TFormJjgzldrll.h"
#include "TFormJjgzllr1.h"
#include "TFormMain.h"
#include "WidgetTesting.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QColor>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

// Types into the grid's current cell as the clerk does, ending with Enter:
// the first key opens the cell's editor, the rest go to it.
void typeInCell(QTableView* view, const QString& text) {
    // Only the first character goes to the view. That key opens the cell's editor and moves focus
    // into it, so the rest of the text must go to whichever widget now has focus.
    QTest::keyClicks(view, text.left(1));
    QTest::keyClicks(QApplication::focusWidget(), text.mid(1));
    // Return commits the cell, and the grid moves on to the next cell to key. After the last
    // quantity it opens a new line, which is why the first test counts three rows for two keyed
    // lines.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Lets the handlers queued by the commit run before the next key, such as the name lookup
    // after a number or the message for an unknown one.
    QApplication::processEvents();
}

} // namespace

// A workshop, a product of one process at 0.35, a plan line of 100 and two
// employees.
class CollectionSheetWindow : public MainWindowFixture {
protected:
    // Worked amount for this data: 30 keyed at the 0.35 price gives 10.5. The plan line of 100 is
    // used up exactly by 30 + 70.
    CollectionSheetWindow() {
        exec(QStringLiteral("insert into chejian(dm, mc) values('Z9', '试验车间')"));
        exec(QStringLiteral("insert into pinming(dm, mc, jldw) values('TP1', '试验产品', '件')"));
        exec(QStringLiteral("insert into pmgx(pmdm, gxdm, gxmc, dj) values('TP1', 'TG1', '裁剪', 0.35)"));
        exec(QStringLiteral("insert into plan(id, rq, dep_id) values('TPLAN', '20240301', 'Z9')"));
        exec(QStringLiteral("insert into workplan(ID, pmdm, amount) values('TPLAN', 'TP1', 100)"));
        exec(QStringLiteral("insert into zgqk(bh, xm, xb, cjdm) values('T001', '甲一', '男', 'Z9'), "
                            "('T002', '乙二', '女', 'Z9')"));
    }

    // Counts the rows saved against plan TPLAN, which is how each test measures what a save
    // actually wrote.
    qint64 records() { return scalar(QStringLiteral("select count(*) from jjgzl where jhdm='TPLAN'")); }

    // Opens the window from the main window and keys the header and the lines.
    TFormJjgzllr1* openAndKey(TFormMain& main, const QList<QPair<QString, QString>>& lines) {
        main.show();
        main.action(QStringLiteral("ActionJjgzlr1"))->trigger();
        auto* w = qobject_cast<TFormJjgzllr1*>(main.clientArea()->subWindowList().last()->widget());
        EXPECT_NE(w, nullptr);
        if (!w)
            return nullptr;
        // The main window has to be active before typing, or the key clicks would not reach the
        // child window's widgets.
        main.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&main));
        // Each typeAndLeave leaves its field, which commits the lookup, so the product, price,
        // workshop name and plan amount are filled before the grid is keyed.
        typeAndLeave(child<QLineEdit>(w, "wwDBLookupComboDlgPlan"), QStringLiteral("TPLAN"));
        typeAndLeave(child<QLineEdit>(w, "wwDBLookupComboDlgGxdm"), QStringLiteral("TG1"));
        typeAndLeave(child<QLineEdit>(w, "wwDBLookupComboDlgCjdm"), QStringLiteral("Z9"));
        QTableView* view = w->lineGrid()->view();
        view->setFocus();
        // Starting on row 0 in the first editable column makes each pair land as number then
        // quantity.
        w->lineGrid()->setCurrentRow(0);
        w->lineGrid()->moveToFirstEditableColumn();
        for (const auto& [number, quantity] : lines) {
            typeInCell(view, number);
            typeInCell(view, quantity);
        }
        return w;
    }
};

TEST_F(CollectionSheetWindow, APageKeyedInTheGridIsCheckedSavedAndLeavesTheGrid) {
    auto main = makeWindow();
    TFormJjgzllr1* w = openAndKey(*main, {{"T001", "30"}, {"T002", "70"}});
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(child<QLineEdit>(w, "EditPm")->text(), QStringLiteral("试验产品"));
    EXPECT_EQ(child<QLineEdit>(w, "EditDj")->text(), QStringLiteral("0.35"));
    EXPECT_EQ(child<QLineEdit>(w, "EditCjmc")->text(), QStringLiteral("试验车间"));
    EXPECT_EQ(child<QLineEdit>(w, "EditPlanAmount")->text(), QStringLiteral("100"));
    MemTable* lines = w->lines();
    ASSERT_EQ(lines->rowCount(), 3); // Enter after the last quantity opened a new line
    EXPECT_EQ(lines->value(0, QStringLiteral("姓名")).toString(), QStringLiteral("甲一"));
    EXPECT_EQ(lines->value(0, QStringLiteral("金额")).toDouble(), 10.5);
    EXPECT_EQ(lines->value(1, QStringLiteral("数量")).toDouble(), 70);

    auto* save = child<QPushButton>(w, "BitBtnSave");
    EXPECT_FALSE(save->isEnabled());
    // These match the keyed lines (30 + 70 = 100 over two lines), so the check that follows has
    // nothing to report.
    typeAndLeave(child<QLineEdit>(w, "EditPageTotal"), QStringLiteral("100"));
    typeAndLeave(child<QLineEdit>(w, "EditPageCount"), QStringLiteral("2"));
    QTest::mouseClick(child<QPushButton>(w, "BitBtnCheck"), Qt::LeftButton);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(child<QPlainTextEdit>(w, "Memo1")->toPlainText(), QStringLiteral("可以保存"));
    ASSERT_TRUE(save->isEnabled());

    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("保存成功!")});
    EXPECT_EQ(records(), 2);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from jjgzl where cjdm='Z9' and dj=0.35")), 2);
    // The plan line is marked finished because the 100 now recorded equals its amount.
    EXPECT_EQ(scalar(QStringLiteral("select finished from workplan where id='TPLAN'")), 1);
    // Saved lines leave the grid, and only a fresh empty line remains.
    EXPECT_EQ(lines->rowCount(), 1); // the empty line for the next page
    EXPECT_EQ(child<QLineEdit>(w, "EditPageTotal")->text(), QStringLiteral("0"));
    EXPECT_EQ(child<QLineEdit>(w, "EditRecorded")->text(), QStringLiteral("100"));
    EXPECT_FALSE(save->isEnabled());

    // Today's entries show modally from the menu.
    messages.clear();
    // The N1 menu action opens today's entries as a modal child of the window, and findChild finds
    // it there.
    w->findChild<QAction*>(QStringLiteral("N1"))->trigger();
    auto* browse = w->findChild<TFormJjgzldrll*>();
    ASSERT_NE(browse, nullptr);
    EXPECT_TRUE(browse->isModal());
    EXPECT_EQ(browse->grid()->rowCount(), 2);
    browse->close();
}

TEST_F(CollectionSheetWindow, AFailedLineStaysRedAndTheWindowClosesOnlyWhenTheGridIsEmpty) {
    // Aborts any insert for T002's employee number, so the second line fails while T001's line is
    // written.
    exec(QStringLiteral("create temp trigger refuse_t002 before insert on jjgzl "
                        "when new.zgxh = (select xh from zgqk where bh = 'T002') "
                        "begin select raise(abort, '拒绝'); end"));
    auto main = makeWindow();
    TFormJjgzllr1* w = openAndKey(*main, {{"T001", "30"}, {"T002", "20"}});
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(child<QPushButton>(w, "BitBtnCheck"), Qt::LeftButton);
    messages.clear();
    QTest::mouseClick(child<QPushButton>(w, "BitBtnSave"), Qt::LeftButton);
    EXPECT_EQ(records(), 1);
    MemTable* lines = w->lines();
    // The saved T001 line has left the grid, and the failed T002 line now heads it with the reason
    // in 操作人.
    ASSERT_EQ(lines->rowCount(), 2);
    EXPECT_EQ(lines->value(0, QStringLiteral("职工编号")).toString(), QStringLiteral("T002"));
    EXPECT_EQ(lines->value(0, QStringLiteral("操作人")).toString(), QStringLiteral("保存失败"));
    EXPECT_EQ(w->lineGrid()->rowTextColour(0), QColor(Qt::red));
    EXPECT_FALSE(messages.texts().contains(QStringLiteral("保存成功!")));

    messages.clear();
    QMdiSubWindow* frame = main->clientArea()->subWindowList().last();
    // Closing is refused while lines remain; the message is shown and the frame stays open.
    frame->close();
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral(
                  "还存在没有保存的数据,不能退出!如果不想保存，请先删除录入的数据，然后再退出。")});
    ASSERT_EQ(main->clientArea()->subWindowList().size(), 1);

    // Answers Yes to delete-all's confirmation. Once the grid is empty, the same close succeeds.
    messages.scriptAnswer(true);
    QTest::mouseClick(child<QPushButton>(w, "ButtonDeleteAll"), Qt::LeftButton);
    frame->close();
    QApplication::processEvents();
    EXPECT_TRUE(main->clientArea()->subWindowList().isEmpty());
    // Delete-all only clears the grid, so the record saved earlier stays in jjgzl.
    EXPECT_EQ(records(), 1);
}

TEST_F(CollectionSheetWindow, AHeaderChangedAfterTheCheckToAnUnknownProcessIsRefusedAtTheSave) {
    auto main = makeWindow();
    TFormJjgzllr1* w = openAndKey(*main, {{"T001", "30"}});
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(child<QPushButton>(w, "BitBtnCheck"), Qt::LeftButton);
    auto* save = child<QPushButton>(w, "BitBtnSave");
    ASSERT_TRUE(save->isEnabled());
    // TG9 is not one of TP1's processes. The save checks the header again, writes nothing, turns
    // itself off and leaves the line unmarked.
    typeAndLeave(child<QLineEdit>(w, "wwDBLookupComboDlgGxdm"), QStringLiteral("TG9"));
    messages.clear();
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral(
                  "表头的工序代码不是本产品的工序，没有保存任何记录。请重新选择工序并校验。")});
    EXPECT_EQ(records(), 0);
    EXPECT_FALSE(save->isEnabled());
    EXPECT_EQ(w->lines()->value(0, QStringLiteral("职工编号")).toString(), QStringLiteral("T001"));
    EXPECT_TRUE(w->lines()->value(0, QStringLiteral("操作人")).toString().isEmpty());
    // Empties the grid, since a window with lines left refuses to close.
    messages.scriptAnswer(true);
    QTest::mouseClick(child<QPushButton>(w, "ButtonDeleteAll"), Qt::LeftButton);
}

TEST_F(CollectionSheetWindow, AnUnknownNumberIsSaidWhenItsCellClosesAndFailsTheCheckInRed) {
    auto main = makeWindow();
    // T009 is not in zgqk, so closing its cell reports the error at once, before any check.
    TFormJjgzllr1* w = openAndKey(*main, {{"T009", "1"}});
    ASSERT_NE(w, nullptr);
    // Lets the queued message from the closed cell arrive before the messages are read.
    QApplication::processEvents();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("无此职工!")});
    EXPECT_TRUE(w->lines()->value(0, QStringLiteral("姓名")).isNull());
    messages.clear();
    QTest::mouseClick(child<QPushButton>(w, "BitBtnCheck"), Qt::LeftButton);
    EXPECT_TRUE(
        child<QPlainTextEdit>(w, "Memo1")->toPlainText().endsWith(QStringLiteral("职工编号T009:无此职工;")));
    EXPECT_EQ(w->lineGrid()->rowTextColour(0), QColor(Qt::red));
    EXPECT_FALSE(child<QPushButton>(w, "BitBtnSave")->isEnabled());
    messages.scriptAnswer(true);
    QTest::mouseClick(child<QPushButton>(w, "ButtonDeleteAll"), Qt::LeftButton);
}

TEST_F(CollectionSheetWindow, RowsPastedFromASpreadsheetBecomeLinesAndWrongOnesShowWhy) {
    auto main = makeWindow();
    TFormJjgzllr1* w = openAndKey(*main, {{"T001", "10"}});
    ASSERT_NE(w, nullptr);
    // As Excel or WPS copy them: a title row, tabs between the cells, CR LF
    // after each row, the two optional columns on one row.
    QApplication::clipboard()->setText(QStringLiteral("职工编号\t数量\r\nT002\t40\t2\t50\r\nNOBODY\t3\r\n"
                                                      "T001\tabc\r\n\r\n\t5\r\n"));
    QTableView* view = w->lineGrid()->view();
    view->setFocus();
    QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
    MemTable* lines = w->lines();
    const auto at = [&](int row, const char* field) {
        return lines->value(row, QString::fromUtf8(field)).toString();
    };
    // The title row and the empty row give no lines. T002's amount is 40 × 0.35 = 14, and its 操作人
    // stays empty because nothing is wrong with it.
    ASSERT_EQ(lines->rowCount(), 5); // the keyed line and four pasted in place of the empty one
    EXPECT_EQ(at(0, "职工编号"), QStringLiteral("T001"));
    EXPECT_EQ(at(1, "姓名"), QStringLiteral("乙二"));
    EXPECT_EQ(lines->value(1, QStringLiteral("金额")).toDouble(), 14);
    EXPECT_EQ(at(1, "操作人"), QString());
    EXPECT_EQ(at(2, "操作人"), QStringLiteral("无此职工"));
    EXPECT_EQ(at(3, "操作人"), QStringLiteral("数量不是数字"));
    EXPECT_EQ(at(4, "操作人"), QStringLiteral("缺少职工编号"));
    EXPECT_EQ(w->lineGrid()->rowTextColour(2), QColor(Qt::red));

    // Nothing to paste is said.
    QApplication::clipboard()->setText(QStringLiteral("\r\n"));
    QTest::mouseClick(child<QPushButton>(w, "ButtonPaste"), Qt::LeftButton);
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].startsWith(QStringLiteral("剪贴板中没有可以粘贴的行")));
    messages.clear();
}
