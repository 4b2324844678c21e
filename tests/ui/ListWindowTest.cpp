/*
 * Tests ListWindow with a department pane linked to a staff pane over a database file in a
 * temporary folder. The fixture creates the tables and sample rows, and makeWindow builds a fresh
 * window for each test: two panes in a splitter, joined by a MasterDetailLink from dept.code to
 * staff.dept. The tests drive the models and grids directly and check results in three places: the
 * database through scalar, the models' state, and the fake message service. A uniqueness rule on
 * (dept, name) is how several tests provoke a refused row.
 */
#include "ListWindow.h"
#include "DataGrid.h"
#include "DbConnection.h"
#include "DbError.h"
#include "DbQuery.h"
#include "FakeFileDialogs.h"
#include "FakeMessages.h"
#include "FakeShell.h"
#include "ListPane.h"
#include "MasterDetailLink.h"
#include "ModelRows.h"
#include "RecordNavigator.h"
#include "StatusPanels.h"
#include "TableModel.h"
#include "TempFolder.h"
#include "UiServices.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Departments and their staff: a staff member belongs to one department and
// a name occurs once per department.
class ListWindowTest : public ::testing::Test {
protected:
    // Seed data: department A holds 张三 and 李四, B holds 王五, and C has no staff. Later tests rely on
    // these counts and names.
    ListWindowTest() {
        db.openForSetup(folder.file(QStringLiteral("kit.db")));
        exec("create table dept(code text primary key not null, name text not null)");
        exec("create table staff(id integer primary key, dept text not null references dept(code),"
             " name text not null, pay real, unique(dept, name))");
        exec("insert into dept values('A', '甲组'), ('B', '乙组'), ('C', '丙组')");
        exec("insert into staff(dept, name, pay) values('A', '张三', 10), ('A', '李四', 20), ('B', '王五', "
             "30)");
    }

    void exec(const char* sql) {
        DbQuery q(db);
        ExecSql(QString::fromUtf8(sql), q);
    }
    // Reads the first column as an integer. The count(*) checks use it to look at what is stored
    // rather than what a model holds.
    qint64 scalar(const char* sql) {
        DbQuery q(db);
        OpenSql(QString::fromUtf8(sql), q);
        return q.value(0).toLongLong();
    }

    // A window of departments beside the staff of the current department.
    struct Window {
        // The window is owned here. The models and panes are handed to it and kept only as plain
        // pointers for the test to reach.
        std::unique_ptr<ListWindow> window;
        TableModel* depts;
        TableModel* staff;
        ListPane* deptPane;
        ListPane* staffPane;
    };
    Window makeWindow() {
        Window w;
        w.window = std::make_unique<ListWindow>(services, QStringLiteral("部门与人员"));
        // With delete-on-close off, close() cannot delete a window the unique_ptr still owns.
        w.window->setAttribute(Qt::WA_DeleteOnClose, false);
        w.depts = new TableModel(db);
        w.depts->setTable(QStringLiteral("dept"));
        w.staff = new TableModel(db);
        w.staff->setTable(QStringLiteral("staff"));
        // Each column is given as field, heading and width.
        w.deptPane = w.window->addPane(w.depts, {{QStringLiteral("code"), QStringLiteral("代码"), 6},
                                                 {QStringLiteral("name"), QStringLiteral("名称"), 12}});
        w.staffPane = w.window->addPane(w.staff, {{QStringLiteral("name"), QStringLiteral("姓名"), 12},
                                                  {QStringLiteral("pay"), QStringLiteral("工资"), 8}});
        // The link is parented to the window and not stored; the tests that need it find it with
        // findChild.
        new MasterDetailLink(w.depts, QStringLiteral("code"), w.staff, QStringLiteral("dept"), messages,
                             w.window.get());
        // Shares 1 and 2 give the staff pane twice the departments' room.
        w.window->splitPanes(Qt::Horizontal, {1, 2});
        return w;
    }

    TempFolder folder;
    FakeMessages messages;
    FakeFileDialogs fileDialogs;
    FakeShell shell;
    UiServices services{messages, fileDialogs, shell};
    DbConnection db{QStringLiteral("kit")};
};

// Sorting makes the comparison independent of the row order the model returns.
QStringList names(TableModel* staff) {
    QStringList all;
    for (int r = 0; r < staff->recordCount(); ++r)
        all << staff->rowValue(r, QStringLiteral("name")).toString();
    all.sort();
    return all;
}

} // namespace

TEST_F(ListWindowTest, PanesAreBuiltWithTheWindowAndLaidOutInASplitter) {
    Window w = makeWindow();
    // Before anything is read every pane has its grid and navigator.
    for (ListPane* pane : w.window->panes()) {
        ASSERT_NE(pane->navigator(), nullptr);
        EXPECT_EQ(pane->grid()->model(), pane->tableModel());
    }
    auto* splitter = w.window->findChild<QSplitter*>(QStringLiteral("PaneSplitter"));
    ASSERT_TRUE(splitter);
    EXPECT_EQ(splitter->orientation(), Qt::Horizontal);
    EXPECT_EQ(splitter->count(), 2);
    // The heading stays hidden until it is given text.
    EXPECT_FALSE(w.staffPane->heading()->isVisibleTo(w.window.get()));
    w.staffPane->setHeading(QStringLiteral("人员"));
    EXPECT_TRUE(w.staffPane->heading()->isVisibleTo(w.window.get()));

    w.window->setStatusText(QStringLiteral("左边"));
    w.window->addStatusPanel(QStringLiteral("右边"));
    QStringList panels;
    // The status bar's labels come back in order, so the status text comes before the added panel.
    for (QLabel* label : w.window->statusBar()->findChildren<QLabel*>())
        panels << label->text();
    EXPECT_EQ(panels, (QStringList{QStringLiteral("左边"), QStringLiteral("右边")}));

    // A table that cannot be read leaves its pane empty but usable.
    exec("drop table staff");
    ASSERT_TRUE(w.deptPane->open());
    EXPECT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(w.staffPane->grid()->rowCount(), 0);
    EXPECT_NE(w.staffPane->navigator()->action(RecordNavigator::Insert), nullptr);
}

TEST_F(ListWindowTest, NestedArrangementBuildsSplittersWithTheirSharesAndNames) {
    ListWindow window(services, QStringLiteral("排列"));
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    auto* depts = new TableModel(db);
    depts->setTable(QStringLiteral("dept"));
    auto* staff = new TableModel(db);
    staff->setTable(QStringLiteral("staff"));
    ListPane* left = window.addPane(depts, {{QStringLiteral("code"), QStringLiteral("代码"), 6}});
    ListPane* top = window.addPane(staff, {{QStringLiteral("name"), QStringLiteral("姓名"), 12}});
    auto* note = new QLabel(QStringLiteral("说明"));
    // Departments on the left; on the right the staff over a note.
    window.arrangePanes(PaneArrangement::sideBySide(
        {{left, 2}, PaneArrangement::stacked({{top, 3}, {note, 1}}, 5).named(QStringLiteral("Right"))}));
    window.resize(800, 600);
    // Showing the window lets the splitters hand out real sizes for the share check.
    window.show();

    auto* outer = window.findChild<QSplitter*>(QStringLiteral("PaneSplitter"));
    ASSERT_TRUE(outer);
    EXPECT_EQ(outer->orientation(), Qt::Horizontal);
    ASSERT_EQ(outer->count(), 2);
    EXPECT_EQ(outer->widget(0), left);
    auto* right = qobject_cast<QSplitter*>(outer->widget(1));
    ASSERT_TRUE(right);
    EXPECT_EQ(right->objectName(), QStringLiteral("Right"));
    EXPECT_EQ(right->orientation(), Qt::Vertical);
    ASSERT_EQ(right->count(), 2);
    EXPECT_EQ(right->widget(0), top);
    EXPECT_EQ(right->widget(1), note);
    EXPECT_EQ(left->sizePolicy().horizontalStretch(), 2);
    EXPECT_EQ(right->sizePolicy().horizontalStretch(), 5);
    EXPECT_EQ(top->sizePolicy().verticalStretch(), 3);
    EXPECT_EQ(note->sizePolicy().verticalStretch(), 1);
    // The room is shared as declared.
    const QList<int> across = outer->sizes();
    // With stretches 2 and 5 the right side gets about 5/7 of the width and the left 2/7, so the
    // right is more than twice the left (5 > 4).
    EXPECT_GT(across[1], across[0] * 2);
    EXPECT_EQ(window.panes(), (QList<ListPane*>{left, top}));
}

TEST_F(ListWindowTest, DetailFollowsTheMasterRowAndKeepsItsEditWhenTheMasterCannotMove) {
    Window w = makeWindow();
    ASSERT_TRUE(w.deptPane->open());
    EXPECT_EQ(names(w.staff), (QStringList{QStringLiteral("张三"), QStringLiteral("李四")}));

    // Moving to B re-reads the detail, which then holds only 王五.
    w.deptPane->grid()->setCurrentRow(rowOf(w.depts, QStringLiteral("code"), QStringLiteral("B")));
    EXPECT_EQ(names(w.staff), QStringList{QStringLiteral("王五")});

    // A new detail row takes the master's key and is stored before the
    // master moves on.
    w.staff->insert();
    w.staff->setValue(QStringLiteral("name"), QStringLiteral("赵六"));
    w.deptPane->grid()->setCurrentRow(rowOf(w.depts, QStringLiteral("code"), QStringLiteral("A")));
    EXPECT_EQ(scalar("select count(*) from staff where dept='B' and name='赵六'"), 1);
    EXPECT_EQ(w.depts->value(QStringLiteral("code")).toString(), QStringLiteral("A"));

    // A detail row that is refused keeps the master where it is, with the edit.
    w.staff->insert();
    w.staff->setValue(QStringLiteral("name"), QStringLiteral("张三"));
    QTableView* view = w.deptPane->grid()->view();
    // The move goes through the view's current index, as a user's click would, and processEvents
    // lets the link react before the checks.
    view->setCurrentIndex(
        view->model()->index(rowOf(w.depts, QStringLiteral("code"), QStringLiteral("C")), 0));
    QApplication::processEvents();
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(DbErrorText::isDuplicateValue(messages.texts().first()));
    EXPECT_EQ(w.depts->value(QStringLiteral("code")).toString(), QStringLiteral("A"));
    EXPECT_EQ(w.staff->state(), TableModel::State::Insert);
    EXPECT_EQ(w.staff->value(QStringLiteral("name")).toString(), QStringLiteral("张三"));
    // Cancelling leaves no pending row behind when the fixture is torn down.
    w.staff->cancel();
}

TEST_F(ListWindowTest, DetailIsClosedWhileTheMasterRowIsEditedAndSurvivesRereadsAndSorts) {
    Window w = makeWindow();
    ASSERT_TRUE(w.deptPane->open());
    int followed = 0;
    // Counts how often the link re-reads the detail for its master row.
    QObject::connect(w.window->findChild<MasterDetailLink*>(), &MasterDetailLink::followed,
                     [&] { ++followed; });

    // Editing or inserting a master row closes the detail, dropping its edit.
    w.staff->setValue(QStringLiteral("pay"), 99);
    w.depts->setValue(QStringLiteral("name"), QStringLiteral("甲组二"));
    EXPECT_FALSE(w.staff->isOpen());
    EXPECT_EQ(w.staffPane->grid()->rowCount(), 0);
    EXPECT_EQ(scalar("select count(*) from staff where pay=99"), 0);
    w.depts->post();
    // Posting the master reopens the detail with A's two staff rows.
    EXPECT_EQ(w.staff->recordCount(), 2);
    EXPECT_GE(followed, 1);
    w.depts->insert();
    EXPECT_FALSE(w.staff->isOpen());
    w.depts->cancel();
    EXPECT_EQ(w.staff->recordCount(), 2);

    // Re-reading or sorting the master keeps the detail of the same master
    // row and the edit in it.
    w.staff->setValue(QStringLiteral("pay"), 11);
    // Each step runs with a staff edit pending, and each must keep master row A and the detail
    // edit of pay 11.
    for (const auto& step : std::vector<std::function<void()>>{
             [&] { w.depts->sortBy(QStringLiteral("code"), true); }, [&] { w.depts->refresh(); }}) {
        step();
        EXPECT_EQ(w.depts->value(QStringLiteral("code")).toString(), QStringLiteral("A"));
        ASSERT_TRUE(w.staff->isEditing());
        EXPECT_EQ(w.staff->value(QStringLiteral("pay")).toInt(), 11);
    }

    // After a post the detail is read again, but a row begun meanwhile stays.
    w.staff->insert();
    QApplication::processEvents();
    EXPECT_EQ(scalar("select count(*) from staff where pay=11"), 1);
    EXPECT_EQ(w.staff->state(), TableModel::State::Insert);
    w.staff->cancel();
}

TEST_F(ListWindowTest, WithoutAMasterRowTheDetailTakesNoRows) {
    exec("delete from staff");
    exec("delete from dept");
    Window w = makeWindow();
    ASSERT_TRUE(w.deptPane->open());
    EXPECT_TRUE(w.staff->isOpen());
    // With no master row there is no key for a new staff row, so insert throws and nothing is
    // stored.
    EXPECT_THROW(w.staff->insert(), DbError);
    EXPECT_EQ(scalar("select count(*) from staff"), 0);
}

TEST_F(ListWindowTest, ClosingPostsEveryPaneOrFollowsTheClosePolicy) {
    struct Case {
        ListWindow::ClosePolicy policy;
        bool closes;
    };
    // PostOrStay keeps the window open with the refused edit. PostOrDrop closes it and drops the
    // edit.
    const Case cases[] = {{ListWindow::ClosePolicy::PostOrStay, false},
                          {ListWindow::ClosePolicy::PostOrDrop, true}};
    for (const Case& c : cases) {
        messages.clear();
        Window w = makeWindow();
        w.window->setClosePolicy(c.policy);
        ASSERT_TRUE(w.deptPane->open());
        w.staff->insert();
        w.staff->setValue(QStringLiteral("name"), QStringLiteral("李四")); // already in 甲组
        EXPECT_EQ(w.window->close(), c.closes);
        // In both cases the duplicate is reported exactly once.
        ASSERT_EQ(messages.shown().size(), 1) << "a refused edit is always reported";
        EXPECT_TRUE(DbErrorText::isDuplicateValue(messages.texts().first()));
        EXPECT_EQ(w.staff->isEditing(), !c.closes);
        w.staff->cancel();
    }

    // Both panes' pending rows are stored.
    messages.clear();
    Window w = makeWindow();
    ASSERT_TRUE(w.deptPane->open());
    // A pending edit of A's current staff row, with no error, is posted on close without any
    // message.
    w.staff->setValue(QStringLiteral("pay"), 12);
    EXPECT_TRUE(w.window->close());
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(scalar("select count(*) from staff where pay=12"), 1);
}

TEST_F(ListWindowTest, LeavingAGridPostsItsRowWhereThePaneAsksForIt) {
    Window w = makeWindow();
    ASSERT_TRUE(w.deptPane->open());
    w.deptPane->setPostOnLeave(true);
    w.window->show();
    // The window must be active for the focus changes below to reach the grids.
    QApplication::setActiveWindow(w.window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.window.get()));

    w.deptPane->grid()->view()->setFocus();
    w.depts->setValue(QStringLiteral("name"), QStringLiteral("新名"));
    // Moving focus away from the department grid posts its edit, because that pane asked to post
    // on leave.
    w.staffPane->grid()->view()->setFocus();
    EXPECT_FALSE(w.depts->isEditing());
    EXPECT_EQ(scalar("select count(*) from dept where name='新名'"), 1);

    // The staff pane was not asked to: leaving it keeps the edit pending.
    w.staff->setValue(QStringLiteral("pay"), 77);
    w.deptPane->grid()->view()->setFocus();
    EXPECT_TRUE(w.staff->isEditing());
    w.staff->cancel();
}

// After 增加 the typing goes into the first column that takes it, whatever
// column was current before.
TEST_F(ListWindowTest, ANewRowStartsInItsFirstEditableColumn) {
    Window w = makeWindow();
    // The fourth value, true on 代码, makes the new row's typing skip that column, as the expected
    // 名称 shows.
    w.deptPane->grid()->setColumns({{QStringLiteral("code"), QStringLiteral("代码"), 6, true},
                                    {QStringLiteral("name"), QStringLiteral("名称"), 12}});
    ASSERT_TRUE(w.deptPane->open());
    w.window->show();
    DataGrid* grid = w.deptPane->grid();
    QTableView* view = grid->view();
    view->setCurrentIndex(view->model()->index(0, 0));
    // The action is found by its object name and triggered the way a click on 增加 would trigger it.
    w.deptPane->navigator()->findChild<QAction*>(QStringLiteral("NavInsert"))->trigger();
    ASSERT_TRUE(w.depts->isEditing());
    EXPECT_EQ(view->model()->headerData(view->currentIndex().column(), Qt::Horizontal).toString(),
              QStringLiteral("名称"));
    w.depts->cancel();
}
