#include "AttendanceRecord.h"
#include "DataGrid.h"
#include "MainClientArea.h"
#include "MainWindowFixture.h"
#include "RecordNavigator.h"
#include "TFormCqxxwh.h"
#include "TFormMain.h"
#include "TableModel.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMdiSubWindow>
#include <QTableView>
#include <QTest>

namespace {

// Types into the grid's current cell as the clerk does: F2 opens the cell's
// editor, the text goes to it, Tab leaves it.
void typeInCell(QTableView* view, const QString& text) {
    QTest::keyClick(view, Qt::Key_F2);
    QApplication::processEvents();
    QTest::keyClicks(QApplication::focusWidget(), text);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
}

} // namespace

class AttendanceWindow : public MainWindowFixture {
protected:
    AttendanceWindow() {
        exec(QStringLiteral(
            "insert into zgqk(bh, xm, zt) values('E001', '张三', '在职'), ('E002', '李四', '在职')"));
        exec(QStringLiteral("delete from cqb")); // the demo's own records
        main = makeWindow();
        main->show();
        main->action(QStringLiteral("ActionKqqklr"))->trigger();
        window = qobject_cast<TFormCqxxwh*>(main->clientArea()->subWindowList().last()->widget());
    }
    void press(RecordNavigator::Button button) {
        window->navigator()->action(button)->trigger();
        QApplication::processEvents();
    }
    // Puts the grid's cursor on a field of the current row.
    void go(const char* field) {
        QTableView* view = window->grid()->view();
        const int column = window->grid()->modelColumn(QString::fromLatin1(field));
        view->setCurrentIndex(view->model()->index(window->table()->currentRow(), column));
        view->setFocus();
    }
    QVariant stored(const QString& sql) { return value(sql); }

    std::unique_ptr<TFormMain> main;
    TFormCqxxwh* window = nullptr;
};

// A record keyed through the grid: the name follows the number at once, the
// typed date is stored as that day, and the record shows as current.
TEST_F(AttendanceWindow, KeyedRecordIsStoredAndNamesFollowTheNumber) {
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(
        window->statusText().startsWith(QStringLiteral("说明：只需要录入请假、旷工、迟到、早退情况")));
    QTableView* view = window->grid()->view();
    press(RecordNavigator::Insert);
    go("zgbh");
    typeInCell(view, QStringLiteral("E002"));
    EXPECT_EQ(window->table()->value(QStringLiteral("xm")).toString(), QStringLiteral("李四"));
    go("rq");
    typeInCell(view, QStringLiteral("20260603"));
    window->table()->setValue(QStringLiteral("lx"), QStringLiteral("请假"));
    go("ts");
    typeInCell(view, QStringLiteral("2"));
    press(RecordNavigator::Post);
    EXPECT_EQ(messages.texts().join(QLatin1Char('\n')).toStdString(), "");
    EXPECT_EQ(stored(QStringLiteral("select zgbh || '|' || rq || '|' || lx || '|' || ts || '|' || "
                                    "coalesce(pc, '-') from cqb"))
                  .toString(),
              QStringLiteral("E002|2026-06-03 00:00:00|请假|2|-"));
    EXPECT_EQ(window->table()->recordCount(), 1);
}

// Bad rows are refused with a message and stay in edit; a record a monthly
// sheet counted after the list was read is refused, and shows as history.
TEST_F(AttendanceWindow, RefusesBadRowsAndNeverWritesHistory) {
    ASSERT_NE(window, nullptr);
    TableModel* records = window->table();
    struct Case {
        const char* zgbh;
        int ts;
        const char* message;
    };
    for (const Case& c : {Case{"E999", 1, "不存在"}, Case{"E001", 0, "大于0"}}) {
        press(RecordNavigator::Insert);
        records->setValue(QStringLiteral("zgbh"), QString::fromLatin1(c.zgbh));
        records->setValue(QStringLiteral("lx"), QStringLiteral("迟到"));
        records->setValue(QStringLiteral("ts"), c.ts);
        messages.clear();
        press(RecordNavigator::Post);
        ASSERT_EQ(messages.texts().size(), 1) << c.zgbh;
        EXPECT_TRUE(messages.texts().first().contains(QString::fromUtf8(c.message)))
            << qPrintable(messages.texts().first());
        EXPECT_TRUE(records->isEditing());
        press(RecordNavigator::Cancel);
    }
    EXPECT_EQ(stored(QStringLiteral("select count(*) from cqb")).toInt(), 0);

    exec(
        QStringLiteral("insert into cqb(zgbh, rq, lx, ts) values('E001', '2026-06-02 00:00:00', '旷工', 1)"));
    press(RecordNavigator::Refresh);
    ASSERT_EQ(records->recordCount(), 1);
    exec(QStringLiteral("update cqb set pc = '202606'")); // the sheet counts it meanwhile
    records->setValue(QStringLiteral("ts"), 3);
    messages.clear();
    press(RecordNavigator::Post);
    EXPECT_EQ(messages.texts(), QStringList{AttendanceRecord::kHistoryRefusal});
    EXPECT_EQ(stored(QStringLiteral("select ts from cqb")).toInt(), 1);
    press(RecordNavigator::Cancel);

    window->viewSwitch()->setCurrentText(QStringLiteral("历史考勤情况"));
    ASSERT_EQ(records->recordCount(), 1);
    EXPECT_EQ(records->value(QStringLiteral("pc")).toString(), QStringLiteral("202606"));
    EXPECT_TRUE(records->isReadOnly());
    window->viewSwitch()->setCurrentText(QStringLiteral("当前考勤情况"));
    EXPECT_EQ(records->recordCount(), 0);
}
