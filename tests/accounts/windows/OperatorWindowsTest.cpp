/*
 * Exercises the operator-related windows of the main window through their own widgets, then checks
 * the tables behind them directly. The OperatorWindows fixture signs an operator in once per test
 * and keeps that main window in m_main. It opens child windows by triggering named actions, and
 * its helpers read the permission and modules tables back through dm. Other helpers click, double
 * click and type as a user would. The tests cover the permission window's department tree, single,
 * role and all grants, the department and operator record windows with their save, cancel and
 * delete prompts, and Enter moving through the grid. PasswordWindow derives from it and scripts
 * the modal password window before triggering the action that opens it.
 */
#include "MainWindowFixture.h"

#include "DataGrid.h"
#include "ModelRows.h"
#include "OnNextModal.h"
#include "OperatorDirectory.h"
#include "PermissionBook.h"
#include "Setup.h"
#include "StatusPanels.h"
#include "TFormDepartment.h"
#include "TFormEmp.h"
#include "TFormMain.h"
#include "TFormPass.h"
#include "TFormPermission1.h"
#include "TableModel.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

namespace {

// The actions the rows of a module list stand for.
QStringList actionsOf(const QTreeWidget* list) {
    QStringList out;
    // Reads Qt::UserRole + 1 rather than text(0), because the rows show captions while the tables
    // store action names; only top-level rows are read.
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->data(0, Qt::UserRole + 1).toString();
    return out;
}

// Captions of the direct children only, in tree order; a department node not yet chosen gives an
// empty list here, because its operator nodes are loaded only once it becomes current.
QStringList childTexts(const QTreeWidgetItem* node) {
    QStringList out;
    for (int i = 0; i < node->childCount(); ++i)
        out << node->child(i)->text(0);
    return out;
}

// Exact caption match on direct children; nullptr when none matches, so callers assert before
// using the result.
QTreeWidgetItem* child(QTreeWidgetItem* node, const QString& text) {
    for (int i = 0; i < node->childCount(); ++i)
        if (node->child(i)->text(0) == text)
            return node->child(i);
    return nullptr;
}

// Matches the stored action name, not the caption; nullptr when the action is not in this list,
// which the tests use to see a row move between the granted and not-granted lists.
QTreeWidgetItem* rowOf(QTreeWidget* list, const QString& actionName) {
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->data(0, Qt::UserRole + 1).toString() == actionName)
            return list->topLevelItem(i);
    return nullptr;
}

// The whole message a record window shows when a save is refused, compared as one string in the
// department tests.
const QString kSaveRefused = QStringLiteral("数据错误,无法保存,请检查编号是否重复或其他数据是否存在问题");

} // namespace

class OperatorWindows : public MainWindowFixture {
protected:
    // The main window of the signed-in operator, shown, and a window opened
    // from it through its action.
    template <typename W> W* open(const char* actionName, int operatorNumber = 1) {
        // A no-op once m_main exists, so a second open in the same test reuses the first
        // operator's window whatever operatorNumber is passed.
        signIn(operatorNumber);
        m_main->action(QString::fromLatin1(actionName))->trigger();
        // Windows opened by an action are children of the main window, so findChildren finds them;
        // nullptr when the action opened no window of type W, and callers assert on it.
        const QList<W*> windows = m_main->findChildren<W*>();
        return windows.isEmpty() ? nullptr : windows.last();
    }

    // The main window as it shows after the operator signed in.
    void signIn(int operatorNumber) {
        // Keeps one main window per test, so windows opened later share the same signed-in
        // operator.
        if (m_main)
            return;
        m_main = makeWindow(operatorNumber);
        // Sets the window up for the operator before it is shown, which is the state the tests
        // expect after signing in.
        m_main->applySignedInOperator();
        m_main->show();
    }

    int addOperator(const QString& name, const QVariant& department) {
        // The password is stored empty and department may be a null QVariant, giving a NULL bumen,
        // or a number no bumen row has.
        exec(QStringLiteral("insert into czy(xm, kl, bumen) values(:xm, '', :bumen)"),
             {{QStringLiteral(":xm"), name}, {QStringLiteral(":bumen"), department}});
        // Takes max(bm) as the new operator's number, which holds while the test adds operators
        // one at a time.
        return int(scalar(QStringLiteral("select max(bm) from czy")));
    }

    QStringList permissionsOf(int operatorNumber) {
        DbQuery q(dm.ADOConnection1);
        // Sorted by action name so the result compares directly with a sorted actionsOf list or
        // with modulesOfRole.
        OpenSql(QStringLiteral("select actionname from permission where empid = :e order by actionname"), q,
                {{QStringLiteral(":e"), operatorNumber}});
        QStringList names;
        for (q.first(); !q.eof(); q.next())
            names << q.asString(0);
        return names;
    }

    QStringList modulesOfRole(int role) {
        DbQuery q(dm.ADOConnection1);
        // The actor column ties each module to a role; the same ordering lets a role grant be
        // compared list to list.
        OpenSql(QStringLiteral("select actionname from modules where actor = :r order by actionname"), q,
                {{QStringLiteral(":r"), role}});
        QStringList names;
        for (q.first(); !q.eof(); q.next())
            names << q.asString(0);
        return names;
    }

    // Chooses an operator node in the permission window as a click would.
    void chooseOperator(TFormPermission1* w, const QString& department, const QString& node) {
        // The department is made current first because its operator nodes appear only then; the
        // operator node made current afterwards is what selectedOperator reports.
        QTreeWidgetItem* dep = child(w->tree()->topLevelItem(0), department);
        // An ASSERT in a void helper returns from the helper only, so the calling test carries on
        // after this failure.
        ASSERT_NE(dep, nullptr) << department.toStdString();
        w->tree()->setCurrentItem(dep);
        QTreeWidgetItem* op = child(dep, node);
        ASSERT_NE(op, nullptr) << node.toStdString();
        w->tree()->setCurrentItem(op);
    }

    // Types into a field as the user would, replacing its text; Chinese text
    // comes in as an input method commits it.
    void typeInto(QLineEdit* field, const QString& text) {
        field->setFocus();
        // Selecting all first makes the committed string replace the whole text instead of being
        // inserted into it.
        field->selectAll();
        // A commit string delivers whole characters at once, Chinese ones included, without a key
        // event per character.
        QInputMethodEvent typed;
        typed.setCommitString(text);
        QApplication::sendEvent(field, &typed);
    }

    void doubleClick(QTreeWidget* list, QTreeWidgetItem* item) {
        ASSERT_NE(item, nullptr);
        const QPoint at = list->visualItemRect(item).center();
        // A single click first makes the row current, then the double click lands on the same
        // point of the viewport, which is the widget that receives the mouse events.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }

    // Owned by the fixture and destroyed with it, taking the windows opened from it along.
    std::unique_ptr<TFormMain> m_main;
};

// ---------------------------------------------------------------------------
// Permission window

TEST_F(OperatorWindows, PermissionTreeEndsWithOtherListingOperatorsNoDepartmentShows) {
    // A department named like the catch-all node and one with an empty name are added; neither
    // gets a node of its own in the tree checked below.
    exec(QStringLiteral("insert into bumen(bm, mc) values(9, '其他')"));
    exec(QStringLiteral("insert into bumen(bm, mc) values(10, '')"));
    const int other = addOperator(QStringLiteral("钱其"), 9);
    const int lost = addOperator(QStringLiteral("孙失"), 77); // no such department
    const int none = addOperator(QStringLiteral("李无"), QVariant());
    const int unnamed = addOperator(QStringLiteral("周空"), 10);

    // Opened as operator 1, the default.
    auto* w = open<TFormPermission1>("ActionPermission");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isWindow());
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(w->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("权限管理"));
    EXPECT_EQ(
        w->statusText(),
        QStringLiteral(
            "提示:首先选择操作员，然后选择功能名称点相关按钮或者双击鼠标。注意通过角色可以简化您的工作。"));

    // The single root holds one node per department.
    QTreeWidgetItem* root = w->tree()->topLevelItem(0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->text(0), QStringLiteral("部门"));
    EXPECT_TRUE(root->isExpanded());
    // One node per department in entry order, "其他" once and last.
    EXPECT_EQ(childTexts(root), (QStringList{QStringLiteral("管理部"), QStringLiteral("财务部"),
                                             QStringLiteral("生产部"), QStringLiteral("其他")}));
    // No operator nodes before the department is chosen.
    EXPECT_EQ(childTexts(child(root, QStringLiteral("财务部"))), QStringList());

    w->tree()->setCurrentItem(child(root, QStringLiteral("其他")));
    // Nodes read "number-name"; the expected order puts the operator with a NULL department first,
    // then the others in number order.
    EXPECT_EQ(childTexts(child(root, QStringLiteral("其他"))),
              (QStringList{QString::number(none) + QStringLiteral("-李无"),
                           QString::number(other) + QStringLiteral("-钱其"),
                           QString::number(lost) + QStringLiteral("-孙失"),
                           QString::number(unnamed) + QStringLiteral("-周空")}));
    w->tree()->setCurrentItem(child(root, QStringLiteral("财务部")));
    EXPECT_EQ(childTexts(child(root, QStringLiteral("财务部"))), QStringList{QStringLiteral("2-王丽")});
    // Choosing a department picks no operator.
    EXPECT_FALSE(w->selectedOperator().has_value());

    // Each of them can be chosen and given permissions.
    chooseOperator(w, QStringLiteral("其他"), QString::number(lost) + QStringLiteral("-孙失"));
    // An operator whose department does not exist still yields its number.
    EXPECT_EQ(w->selectedOperator(), lost);
    // A fresh operator holds nothing, so the granted list starts empty.
    EXPECT_TRUE(w->grantedList()->topLevelItemCount() == 0);
    // GrantAll gives every row of modules, so the granted list grows to the modules count.
    w->button(QStringLiteral("GrantAll"))->click();
    EXPECT_EQ(w->grantedList()->topLevelItemCount(),
              int(scalar(QStringLiteral("select count(*) from modules"))));
    // messages collects the boxes the windows raised; their joined texts are printed if the check
    // fails.
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(OperatorWindows, SingleGrantsNeedAChosenActionAndNeverDoubleARow) {
    const int clerk = clerkNumber();
    auto* w = open<TFormPermission1>("ActionPermission");
    ASSERT_NE(w, nullptr);
    // Without an operator the buttons do nothing.
    w->button(QStringLiteral("GrantAll"))->click();
    w->button(QStringLiteral("Grant"))->click();
    // With no operator chosen the buttons neither change anything nor show a message.
    EXPECT_TRUE(messages.shown().isEmpty());
    const QStringList before = permissionsOf(clerk);

    chooseOperator(w, QStringLiteral("财务部"), QStringLiteral("2-王丽"));
    // List order need not follow action names, hence the sort before comparing with the stored
    // permissions.
    QStringList shown = actionsOf(w->grantedList());
    shown.sort();
    EXPECT_EQ(shown, before);
    // Every module shows in exactly one of the two lists, so together they hold as many rows as
    // modules has.
    EXPECT_EQ(w->grantedList()->topLevelItemCount() + w->notGrantedList()->topLevelItemCount(),
              int(scalar(QStringLiteral("select count(*) from modules"))));
    QTreeWidgetItem* attendance = rowOf(w->grantedList(), QStringLiteral("ActionKqqklr"));
    ASSERT_NE(attendance, nullptr);
    EXPECT_EQ(attendance->text(0), QStringLiteral("考勤情况录入"));
    // The clerk sees captions only, never the program's action names.
    EXPECT_EQ(w->grantedList()->columnCount(), 1);
    for (QTreeWidget* list : {w->grantedList(), w->notGrantedList()})
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            EXPECT_FALSE(list->topLevelItem(i)->text(0).startsWith(QStringLiteral("Action")));

    // An operator is chosen but no row is current, so each button reports instead of acting.
    w->button(QStringLiteral("Grant"))->click();
    w->button(QStringLiteral("Revoke"))->click();
    EXPECT_EQ(messages.texts(), (QStringList{QStringLiteral("请选择一个要授权的功能"),
                                             QStringLiteral("请选择一个要去掉的功能")}));
    EXPECT_EQ(permissionsOf(clerk), before);
    // Cleared so the later message checks start from nothing.
    messages.clear();

    // "<" grants the chosen action; the lists follow.
    w->notGrantedList()->setCurrentItem(rowOf(w->notGrantedList(), QStringLiteral("ActionBumen")));
    w->button(QStringLiteral("Grant"))->click();
    EXPECT_TRUE(permissionsOf(clerk).contains(QStringLiteral("ActionBumen")));
    EXPECT_NE(rowOf(w->grantedList(), QStringLiteral("ActionBumen")), nullptr);
    EXPECT_EQ(rowOf(w->notGrantedList(), QStringLiteral("ActionBumen")), nullptr);
    // A grant of an action held already stores no second row.
    PermissionBook(dm).grant(clerk, QStringLiteral("ActionBumen"));
    EXPECT_TRUE(holds(clerk, QStringLiteral("ActionBumen")));

    // Double clicks revoke and grant.
    doubleClick(w->grantedList(), rowOf(w->grantedList(), QStringLiteral("ActionBumen")));
    EXPECT_FALSE(permissionsOf(clerk).contains(QStringLiteral("ActionBumen")));
    doubleClick(w->notGrantedList(), rowOf(w->notGrantedList(), QStringLiteral("ActionCzy")));
    EXPECT_TRUE(holds(clerk, QStringLiteral("ActionCzy")));
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(OperatorWindows, ARoleReplacesEveryEarlierPermission) {
    const int clerk = clerkNumber();
    // An extra permission given outside any role, so the first role grant has something earlier to
    // drop.
    exec(QStringLiteral("insert into permission(empid, actionname) values(:e, 'ActionBumen')"),
         {{QStringLiteral(":e"), clerk}});
    auto* w = open<TFormPermission1>("ActionPermission");
    ASSERT_NE(w, nullptr);
    chooseOperator(w, QStringLiteral("财务部"), QStringLiteral("2-王丽"));

    // No role chosen: said, and nothing taken away.
    const QStringList before = permissionsOf(clerk);
    // No role row is current yet.
    w->button(QStringLiteral("GrantRole"))->click();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("请选择一个角色")});
    EXPECT_EQ(permissionsOf(clerk), before);
    messages.clear();

    struct Case {
        int role;
        const char* caption;
    };
    // The row index is both the role list row and the actor value; the order 2, 0, 1 makes each
    // grant follow a different role, so a union of roles would fail the checks.
    for (const Case c : {Case{2, "  c.一般查询用户"}, Case{0, "  a.系统管理员"}, Case{1, "  b.录入员"}}) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(w->roleList()->item(c.role)->text(), QString::fromUtf8(c.caption));
        w->roleList()->setCurrentRow(c.role);
        w->button(QStringLiteral("GrantRole"))->click();
        // Exactly the role's modules remain, with earlier permissions gone.
        EXPECT_EQ(permissionsOf(clerk), modulesOfRole(c.role));
        QStringList shown = actionsOf(w->grantedList());
        shown.sort();
        EXPECT_EQ(shown, modulesOfRole(c.role));
    }

    w->button(QStringLiteral("GrantAll"))->click();
    EXPECT_EQ(permissionsOf(clerk).size(), int(scalar(QStringLiteral("select count(*) from modules"))));
    // RevokeAll empties both the table and the granted list.
    w->button(QStringLiteral("RevokeAll"))->click();
    EXPECT_TRUE(permissionsOf(clerk).isEmpty());
    EXPECT_EQ(w->grantedList()->topLevelItemCount(), 0);
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(OperatorWindows, TheAdministratorRegainsThePermissionWindowWhenItCloses) {
    // Counts the administrator's row for the permission window action.
    const SqlParams permissionWindow = {{QStringLiteral(":e"), 1},
                                        {QStringLiteral(":a"), QStringLiteral("ActionPermission")}};
    const QString held =
        QStringLiteral("select count(*) from permission where empid = :e and actionname = :a");
    struct Case {
        const char* how;
        std::function<void(TFormPermission1*)> revoke;
        std::function<void(TFormPermission1*)> close;
    };
    // Two paths: revoking the row alone and closing the window, or revoking all and leaving the
    // program through ActionTc.
    const Case cases[] = {
        {"revoked singly, window closed",
         [](TFormPermission1* w) {
             QTreeWidgetItem* row = rowOf(w->grantedList(), QStringLiteral("ActionPermission"));
             w->grantedList()->setCurrentItem(row);
             w->button(QStringLiteral("Revoke"))->click();
         },
         [](TFormPermission1* w) { w->close(); }},
        {"all revoked, program left",
         [](TFormPermission1* w) { w->button(QStringLiteral("RevokeAll"))->click(); },
         [this](TFormPermission1*) { m_main->action(QStringLiteral("ActionTc"))->trigger(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // QPointer clears itself when the window is deleted, which the loop checks after closing.
        QPointer<TFormPermission1> w = open<TFormPermission1>("ActionPermission");
        ASSERT_FALSE(w.isNull());
        chooseOperator(w, QStringLiteral("管理部"), QStringLiteral("1-") + Setup::kAdministratorName);
        c.revoke(w);
        // The revoke reaches the table at once; the row returns only when the window goes.
        EXPECT_EQ(scalar(held, permissionWindow), 0);
        c.close(w);
        // Runs the pending deleteLater calls so the closed window is actually deleted before w is
        // checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(w.isNull());
        // Restored once: the count is 1, not 2.
        EXPECT_EQ(scalar(held, permissionWindow), 1);
    }
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(OperatorWindows, AModuleRegisteredAgainKeepsTheAdministratorsOneRow) {
    // A permission row left from an earlier registration of the wage table query.
    exec(QStringLiteral("delete from modules where actionname = 'ActionGzbCx'"));
    exec(QStringLiteral("delete from permission where actionname = 'ActionGzbCx'"));
    exec(QStringLiteral("insert into permission(empid, actionname) values(1, 'ActionGzbCx')"));
    // A fresh main window, not m_main, whose setup registers the module again, which the next
    // check counts.
    auto w = makeWindow();
    w->applySignedInOperator();
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from modules where actionname = 'ActionGzbCx'")), 1);
    EXPECT_TRUE(holds(1, QStringLiteral("ActionGzbCx")));
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(QLatin1Char('\n')).toStdString();
}

// ---------------------------------------------------------------------------
// Department and operator windows

TEST_F(OperatorWindows, DepartmentsAreEnteredBelowTheGridAndANumberIsTakenOnce) {
    auto* w = open<TFormDepartment>("ActionBumen");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isWindow());
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("部门设置(部门在本系统用来分类电脑操作人员)"));
    EXPECT_EQ(w->statusText(),
              QStringLiteral("提示：增加和修改操作请在画面下方编辑，画面上方是不可编辑的。"));
    // Three demo departments; the edit fields below show the current, first row.
    EXPECT_EQ(w->grid()->rowCount(), 3);
    auto* number = w->findChild<QLineEdit*>(QStringLiteral("EditBm"));
    auto* name = w->findChild<QLineEdit*>(QStringLiteral("EditMc"));
    EXPECT_EQ(number->text(), QStringLiteral("1"));
    EXPECT_EQ(name->text(), QStringLiteral("管理部"));
    using B = RecordEditWindow::Button;

    // Nothing typed: nothing to store.
    w->button(B::Save)->click();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("您没有修改任何数据,无需保存!")});
    messages.clear();

    // Add appends an inserting row after the three existing ones and puts focus on the number
    // field.
    w->button(B::Add)->click();
    EXPECT_EQ(w->focusWidget(), number);
    EXPECT_EQ(w->table()->state(), TableModel::State::Insert);
    EXPECT_EQ(w->table()->currentRow(), 3);
    typeInto(number, QStringLiteral("5"));
    typeInto(name, QStringLiteral("质检部"));
    w->button(B::Save)->click();
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(scalar(QStringLiteral("select bm from bumen where mc = '质检部'")), 5);

    // A number in use, or none, is refused and the row stays for correcting.
    for (const char* taken : {"2", ""}) {
        SCOPED_TRACE(taken);
        w->button(B::Add)->click();
        typeInto(number, QString::fromLatin1(taken));
        typeInto(name, QStringLiteral("重复部"));
        w->button(B::Save)->click();
        EXPECT_EQ(messages.texts(), QStringList{kSaveRefused});
        messages.clear();
        // A refused save keeps the insert open for correcting; Cancel drops the row and returns to
        // browsing.
        EXPECT_EQ(w->table()->state(), TableModel::State::Insert);
        w->button(B::Cancel)->click();
        EXPECT_EQ(w->table()->state(), TableModel::State::Browse);
    }
    // Renumbering onto another department's number is refused alike.
    w->grid()->setCurrentRow(rowOf(w->table(), QStringLiteral("mc"), QStringLiteral("质检部")));
    typeInto(number, QStringLiteral("3"));
    w->button(B::Save)->click();
    EXPECT_EQ(messages.texts(), QStringList{kSaveRefused});
    messages.clear();
    w->button(B::Cancel)->click();
    // Cancel restores the stored number 5; the table still holds the three demo departments plus
    // this one.
    EXPECT_EQ(number->text(), QStringLiteral("5"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from bumen")), 4);

    // Deleting asks first.
    messages.scriptAnswer(false);
    w->button(B::Delete)->click();
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from bumen")), 4);
    messages.scriptAnswer(true);
    w->button(B::Delete)->click();
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from bumen where mc = '质检部'")), 0);
    // Both deletes asked; the first message shown is the confirmation of the declined delete.
    EXPECT_EQ(messages.shown().first().caption, QStringLiteral("确认删除"));
    EXPECT_EQ(messages.shown().first().text, QStringLiteral("是否确定要删除记录"));
}

TEST_F(OperatorWindows, LeavingWithAnEditAsksAndDropsItOnlyOnYes) {
    struct Case {
        const char* how;
        std::function<void(RecordEditWindow*)> leave;
    };
    // The Quit button and the close box go through the same confirmation.
    const Case cases[] = {
        {"退出", [](RecordEditWindow* w) { w->button(RecordEditWindow::Button::Quit)->click(); }},
        {"close box", [](RecordEditWindow* w) { w->close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        QPointer<TFormDepartment> w = open<TFormDepartment>("ActionBumen");
        ASSERT_FALSE(w.isNull());
        auto* name = w->findChild<QLineEdit*>(QStringLiteral("EditMc"));
        // Typing into a field starts an edit, which makes leaving ask first.
        typeInto(name, QStringLiteral("后勤部"));
        // No keeps the window open with the edit pending.
        messages.scriptAnswer(false);
        c.leave(w);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->table()->state(), TableModel::State::Edit);
        // Yes closes the window, which deletes itself once the deferred deletions run.
        messages.scriptAnswer(true);
        c.leave(w);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(w.isNull());
        EXPECT_EQ(messages.shown().last().caption, QStringLiteral("确认退出"));
        EXPECT_EQ(messages.shown().last().text, QStringLiteral("如果退出将丢失您所作的修改,是否确定要退出"));
        // The dropped edit never reached the table.
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from bumen where mc = '后勤部'")), 0);
    }
    // Without an edit it just closes.
    QPointer<TFormDepartment> w = open<TFormDepartment>("ActionBumen");
    // Cleared so only what this close shows is checked.
    messages.clear();
    w->button(RecordEditWindow::Button::Quit)->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(OperatorWindows, EnterInTheGridMovesAlongTheRowAndBackToTheFirstColumn) {
    auto* w = open<TFormEmp>("ActionCzy");
    ASSERT_NE(w, nullptr);
    QTableView* view = w->grid()->view();
    view->setFocus();
    // Starts on row 0 at the bm column.
    view->setCurrentIndex(view->model()->index(0, w->grid()->modelColumn(QStringLiteral("bm"))));
    QStringList visited;
    // The header of the current column is recorded before each Enter; four presses walk three
    // columns and wrap to the first one on the same row.
    for (int i = 0; i < 4; ++i) {
        visited << w->grid()->model()->headerData(view->currentIndex().column(), Qt::Horizontal).toString();
        QTest::keyClick(view, Qt::Key_Return);
    }
    EXPECT_EQ(visited, (QStringList{QStringLiteral("编码"), QStringLiteral("姓名"),
                                    QStringLiteral("部门代码"), QStringLiteral("编码")}));
    EXPECT_EQ(view->currentIndex().row(), 0);
    // Moving with Enter does not start an edit.
    EXPECT_EQ(w->table()->state(), TableModel::State::Browse);
}

TEST_F(OperatorWindows, OperatorsGetANumberFromTheDatabaseAndTheAdministratorStays) {
    auto* w = open<TFormEmp>("ActionCzy");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(),
              QStringLiteral("操作员管理(操作员指电脑操作人员。注意：编号无需录入，自动生成。)"));
    using B = RecordEditWindow::Button;
    auto* number = w->findChild<QLineEdit*>(QStringLiteral("EditBm"));
    auto* name = w->findChild<QLineEdit*>(QStringLiteral("EditXm"));
    auto* department = w->findChild<QComboBox*>(QStringLiteral("ComboBumen"));
    // The number cannot be typed; the database assigns it.
    EXPECT_FALSE(number->isEnabled());
    EXPECT_EQ(department->currentText(), QStringLiteral("管理部"));

    // The administrator is the current row: refused before any question.
    w->button(B::Delete)->click();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("不可删除管理员!")});
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from czy where bm = 1")), 1);
    messages.clear();

    // With the number disabled, Add puts focus on the name.
    w->button(B::Add)->click();
    EXPECT_EQ(w->focusWidget(), name);
    typeInto(name, QStringLiteral("赵六"));
    department->setCurrentIndex(department->findText(QStringLiteral("生产部")));
    w->button(B::Save)->click();
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(QLatin1Char('\n')).toStdString();
    const qint64 added = scalar(QStringLiteral("select bm from czy where xm = '赵六'"));
    // Above the numbers already taken in the demo data.
    EXPECT_GT(added, 2);
    EXPECT_EQ(scalar(QStringLiteral("select bumen from czy where xm = '赵六'")), 3);
    // After saving, the field shows the number the database assigned.
    EXPECT_EQ(number->text(), QString::number(added));

    // 编辑 begins an edit at the name, the first field that takes typing.
    w->button(B::Edit)->click();
    EXPECT_EQ(w->table()->state(), TableModel::State::Edit);
    EXPECT_EQ(w->focusWidget(), name);
    w->button(B::Cancel)->click();

    // Confirms the delete of the new operator, which is the current row after its save.
    messages.scriptAnswer(true);
    w->button(B::Delete)->click();
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from czy where xm = '赵六'")), 0);
}

// ---------------------------------------------------------------------------
// Password window

class PasswordWindow : public OperatorWindows {
protected:
    // Types the two entries into the password window of the signed-in
    // operator and confirms; the messages shown then.
    QStringList change(int operatorNumber, const QString& first, const QString& second,
                       bool* stillOpen = nullptr) {
        QStringList said;
        bool open = false;
        // Set before the action is triggered, so the handler fills in and closes the modal window
        // before the trigger returns.
        onNextModal([&](QWidget* modal) {
            auto* w = qobject_cast<TFormPass*>(modal);
            // Any other modal window is closed so the trigger can return, and the test records a
            // failure.
            if (w == nullptr) {
                ADD_FAILURE() << "not the password window";
                modal->close();
                return;
            }
            EXPECT_EQ(w->windowTitle(), QStringLiteral("口令修改"));
            w->newPassword()->setText(first);
            w->repeatedPassword()->setText(second);
            w->okButton()->click();
            // A refused entry leaves the window open; the result is read before it is cancelled.
            open = w->isVisible();
            // Read after OK, so it tells where a refusal puts the focus.
            m_focusInNew = w->focusWidget() == w->newPassword();
            // Cancel closes a window left open, so that the trigger returns.
            if (open)
                w->cancelButton()->click();
        });
        signIn(operatorNumber);
        m_main->action(QStringLiteral("ActionKlxg"))->trigger();
        if (stillOpen)
            *stillOpen = open;
        // Only the messages shown during this change are returned, because the list is cleared
        // afterwards.
        said = messages.texts();
        messages.clear();
        return said;
    }

    QString storedPassword(int operatorNumber) {
        DbQuery q(dm.ADOConnection1);
        OpenSql(QStringLiteral("select kl from czy where bm = :bm"), q,
                {{QStringLiteral(":bm"), operatorNumber}});
        return q.asString(0);
    }

    bool signsIn(const QString& password) {
        // Checks a sign-in through OperatorDirectory, apart from the running window's state.
        return OperatorDirectory(dm).signIn(Setup::kDemoClerkName, password).has_value();
    }

    // Written by the modal handler in change.
    bool m_focusInNew = false;
};

TEST_F(PasswordWindow, AChangedPasswordIsNeededAtTheNextSignInAndTheRunningProgramGoesOn) {
    const int clerk = clerkNumber();
    const QString before = storedPassword(clerk);
    bool open = false;
    // Different entries are refused: the window stays open, focus returns to the new password and
    // the stored value is unchanged.
    EXPECT_EQ(change(clerk, QStringLiteral("abc"), QStringLiteral("abd"), &open),
              QStringList{QStringLiteral("您录入的口令不一致,请重新录入!")});
    EXPECT_TRUE(open);
    EXPECT_TRUE(m_focusInNew);
    EXPECT_EQ(storedPassword(clerk), before);

    EXPECT_EQ(change(clerk, QStringLiteral("新口令2024"), QStringLiteral("新口令2024"), &open),
              QStringList{QStringLiteral("修改成功!")});
    EXPECT_FALSE(open);
    // Only a hash is stored.
    EXPECT_TRUE(storedPassword(clerk).startsWith(QStringLiteral("$argon2id$")));
    EXPECT_FALSE(storedPassword(clerk).contains(QStringLiteral("2024")));
    // The demo password no longer signs in.
    EXPECT_FALSE(signsIn(Setup::kDemoClerkPassword));
    EXPECT_TRUE(signsIn(QStringLiteral("新口令2024")));
    // The program signed in before goes on as it was.
    EXPECT_EQ(state.operatorCode, QString::number(clerk));
    EXPECT_EQ(state.operatorName, Setup::kDemoClerkName);
    EXPECT_EQ(m_main->statusText(0), QStringLiteral("操作员:") + Setup::kDemoClerkName);
}

TEST_F(PasswordWindow, EmptyAndLongPasswordsUpToTheLimit) {
    const int clerk = clerkNumber();
    struct Case {
        const char* what;
        QString password;
        bool stored;
    };
    // The cases run in order on the same clerk, so the refused 65-character case leaves the
    // 64-character password in place.
    const Case cases[] = {
        {"empty clears it", QString(), true},
        {"64 characters", QString(64, QLatin1Char('x')), true},
        {"65 characters", QString(65, QLatin1Char('y')), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString before = storedPassword(clerk);
        bool open = false;
        const QStringList said = change(clerk, c.password, c.password, &open);
        // A refused password leaves the window open.
        EXPECT_EQ(open, !c.stored);
        EXPECT_EQ(said, c.stored ? QStringList{QStringLiteral("修改成功!")}
                                 : QStringList{QStringLiteral("口令不能超过64个字符,请重新录入!")});
        EXPECT_EQ(signsIn(c.password), c.stored);
        if (!c.stored) {
            EXPECT_EQ(storedPassword(clerk), before);
        }
    }
    // After the last case a password is stored.
    EXPECT_EQ(storedPassword(clerk).isEmpty(), false);
}

TEST_F(PasswordWindow, AnOperatorRemovedMeanwhileIsNotReportedAsChanged) {
    // The new operator signs in and is then deleted before the window opens.
    const int gone = addOperator(QStringLiteral("吴走"), 1);
    signIn(gone);
    exec(QStringLiteral("delete from czy where bm = :bm"), {{QStringLiteral(":bm"), gone}});
    bool open = false;
    // The change reaches no row, so it is reported as failed and the window stays open.
    EXPECT_EQ(change(gone, QStringLiteral("a"), QStringLiteral("a"), &open),
              QStringList{QStringLiteral("修改失败!")});
    EXPECT_TRUE(open);
}
