/*
 * Tests build a TFormMain through the fixture and check it from several sides: its menu bar, tool
 * bar, navigation bar and the named actions behind them; how triggering an action opens a window
 * from the WindowCatalogue; how the title, labels, logo and status bar follow the database and
 * AppState; and how permission and module rows decide what each operator sees. Helpers in the
 * anonymous namespace find top menus, menu entries, navigation items and the action name each
 * entry carries. Tests that open a modal dialog arm onNextModal before the trigger. Tests that
 * close windows flush DeferredDelete events so QPointer checks can see the deletion. Many tests
 * end by asserting that FakeMessages recorded nothing.
 */
#include "MainWindowFixture.h"

#include "DbQuery.h"
#include "Helpers.h"
#include "Installation.h"
#include "MainClientArea.h"
#include "NavigationBar.h"
#include "OnNextModal.h"
#include "Setup.h"
#include "TFormAbout.h"
#include "TFormCompany.h"
#include "TFormMain.h"
#include "WindowCatalogue.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <functional>

namespace {

// Separators map to "-", so a whole menu or tool bar layout can be compared as one string list
// with its separators in place.
QString entryText(const QAction* a) {
    return a->isSeparator() ? QStringLiteral("-") : a->text();
}

// Titles must match exactly and the first match wins; returns that item's submenu, which is null
// for a menu-less item such as the top-level 退出, and nullptr when no title matches.
QMenu* topMenu(TFormMain& w, const QString& title) {
    for (QAction* a : w.menuBar()->actions())
        if (a->text() == title)
            return a->menu();
    return nullptr;
}

// Same search as topMenu but yields the bar item itself, so a test can check the visibility of a
// top item that has no submenu.
QAction* topItem(TFormMain& w, const QString& title) {
    for (QAction* a : w.menuBar()->actions())
        if (a->text() == title)
            return a;
    return nullptr;
}

// Searches only the direct entries of the first menu with that title, not nested submenus; returns
// nullptr when either the menu or the caption is absent, which callers assert on before use.
QAction* menuEntry(TFormMain& w, const QString& menu, const QString& caption) {
    QMenu* m = topMenu(w, menu);
    if (m == nullptr)
        return nullptr;
    for (QAction* a : m->actions())
        if (a->text() == caption)
            return a;
    return nullptr;
}

// Menu entries name the action they run in a dynamic property; an entry without it, such as a
// separator, gives an empty string, which the permission test uses to skip it.
QString actionNameOf(const QAction* entry) {
    return entry->property("actionName").toString();
}

// group is a zero-based index in the navigation bar's order, e.g. 4 is 录入加班扣款信息 and 5 is
// 计件类工资发放(不含固定工资) in the layout checked below.
QToolButton* navigationItem(TFormMain& w, int group, const QString& caption) {
    for (QToolButton* item : w.navigationBar()->items(group))
        if (item->text() == caption)
            return item;
    return nullptr;
}

// Keeps bar order and drops invisible items, so the result compares directly with an operator's
// expected list of menu titles.
QStringList visibleTopMenus(TFormMain& w) {
    QStringList out;
    for (QAction* a : w.menuBar()->actions())
        if (a->isVisible())
            out << a->text();
    return out;
}

// Five actions the tests expect to stay hidden whatever the permissions: their menu entries and
// navigation items stay invisible, and triggering them opens nothing.
const char* const kHidden[] = {"ActionKkjbdy", "ActionZglccl", "ActionYgztjb", "ActionJjgztj",
                               "ActionJsgztj"};

// Exact, case-sensitive comparison of an object name against each of the five entries.
bool isHidden(const QString& name) {
    for (const char* h : kHidden)
        if (name == QLatin1String(h))
            return true;
    return false;
}

// Gives the five tool bar actions a window, so that only the permission
// check can disable their buttons.
void provideToolWindows(WindowCatalogue& catalogue) {
    // Window names are "Tool" plus the action name, e.g. ToolActionGzffys; each factory returns an
    // empty QWidget parented to the given widget.
    for (const char* name :
         {"ActionJjgzllr", "ActionJsgzllr", "ActionKkjblr", "ActionZgjbqkwh", "ActionGzffys"})
        catalogue.add({QStringLiteral("Tool") + QString::fromLatin1(name), QString::fromLatin1(name),
                       Presentation::Docked,
                       [](WindowContext&, QWidget* parent) { return new QWidget(parent); }});
}

} // namespace

using MainWindow = MainWindowFixture;

// ---------------------------------------------------------------------------
// Structure

TEST_F(MainWindow, MenusListEveryItemInOrderWithSeparators) {
    // An empty items list stands for a top item without a submenu, as for the final 退出.
    struct Menu {
        const char* title;
        QStringList items;
    };
    // The full bar in order; the same caption may appear under two menus, such as 工资计算方法定义 and
    // 打印记工票, and the table fixes where each copy sits.
    const Menu expected[] = {
        {"系统维护",
         {"工资计算方法定义", "-", "口令修改", "权限管理", "数据备份", "数据恢复", "数据备份设置", "-",
          "退出"}},
        {"初始设置",
         {"加工车间设置", "常用工序设置", "产品及其工序工价设置", "-", "工资计算方法定义", "工资项目设置",
          "-", "银行信息设置", "岗位工种设置", "籍贯信息设置", "-", "部门设置", "操作员设置", "-",
          "公司信息"}},
        {"考勤情况", {"考勤情况录入"}},
        {"计件工资",
         {"制定生产计划", "生产计划维护", "计件工资录入(按采集表录入)", "计件工作量录入", "计件工资录入审核",
          "计件工作量修改", "打印记工票", "计件加工票补打", "工价重算"}},
        {"计时工资", {"计时工作量录入", "计时工作量修改", "打印记工票"}},
        {"扣款加班", {"扣款加班录入", "扣款加班修改", "扣款加班打印", "批量扣款加班录入"}},
        {"职工档案管理", {"职工基本情况维护", "离职处理", "职工固定工资维护", "批量调整固定工资"}},
        {"工资发放", {"计件类工资发放预算", "计件类工资发放", "计件类工资表查询", "-", "月工资表制作"}},
        {"查询",
         {"职工基本情况查询", "-", "计件工资发放查询", "计件工资表查询", "-", "查询生产计划", "-",
          "计件工作量查询", "计时工作量查询", "扣款加班查询", "-", "月工资发放查询"}},
        {"统计报表", {"月工资统计表", "计件工资统计", "计时工资统计", "品种统计", "车间工资统计"}},
        {"技术支持", {"远程技术支持", "定制开发", "-", "帮助文档", "关于"}},
        {"退出", {}},
    };
    // applySignedInOperator is not called, so this is the structure before any permission gating;
    // operator 1 is the default.
    auto w = makeWindow();
    const QList<QAction*> top = w->menuBar()->actions();
    // Asserting the count first keeps the loop from reading past the end of expected when the bar
    // has more items.
    ASSERT_EQ(top.size(), int(std::size(expected)));
    for (int i = 0; i < top.size(); ++i) {
        SCOPED_TRACE(expected[i].title);
        EXPECT_EQ(top[i]->text(), QString::fromUtf8(expected[i].title));
        QStringList items;
        // A top item without a submenu contributes an empty list, which matches only rows written
        // with {}.
        if (top[i]->menu())
            for (QAction* a : top[i]->menu()->actions())
                items << entryText(a);
        EXPECT_EQ(items, expected[i].items);
    }
    // The top-level 退出 has no menu: it runs the exit action itself.
    EXPECT_EQ(top.last()->menu(), nullptr);
    // The menu-less top item carries the same actionName property as the menu entries do.
    EXPECT_EQ(actionNameOf(top.last()), QStringLiteral("ActionTc"));
}

TEST_F(MainWindow, MenuItemsRunTheirActionsUnderTheirOwnCaptions) {
    // The cases show that one caption can run different actions (the two 打印记工票 entries) and one
    // action can sit under different captions (ActionGzbCx under two menus).
    struct Case {
        const char* menu;
        const char* caption;
        const char* action;
        bool shown;
    };
    // Every case with shown false names an action from kHidden; every other case expects the entry
    // visible.
    const Case cases[] = {
        {"系统维护", "工资计算方法定义", "ActionGzjsffdy", true},
        {"初始设置", "工资计算方法定义", "ActionGzjsffdy", true},
        {"计件工资", "打印记工票", "ActionDyjjjgp", true},
        {"计时工资", "打印记工票", "ActionDyjsgzlp", true},
        {"工资发放", "计件类工资发放", "ActionGzff", true},
        {"工资发放", "计件类工资表查询", "ActionGzbCx", true},
        {"查询", "计件工资表查询", "ActionGzbCx", true},
        {"职工档案管理", "职工固定工资维护", "ActionGdgz", true},
        {"技术支持", "帮助文档", "ActionHelp", true},
        {"扣款加班", "扣款加班打印", "ActionKkjbdy", false},
        {"职工档案管理", "离职处理", "ActionZglccl", false},
        {"统计报表", "月工资统计表", "ActionYgztjb", false},
        {"统计报表", "计件工资统计", "ActionJjgztj", false},
        {"统计报表", "计时工资统计", "ActionJsgztj", false},
        {"统计报表", "品种统计", "ActionPztj", true},
    };
    auto w = makeWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.menu) + " / " + c.caption);
        QAction* entry = menuEntry(*w, QString::fromUtf8(c.menu), QString::fromUtf8(c.caption));
        // ASSERT stops the whole test at the first missing entry, so later cases go unchecked
        // until it is found.
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(actionNameOf(entry), QString::fromLatin1(c.action));
        EXPECT_EQ(entry->isVisible(), c.shown);
    }
}

TEST_F(MainWindow, EveryActionExistsUnderItsNameAndCaption) {
    enum State { Opens, NotYet, Hidden };
    struct Case {
        const char* name;
        const char* caption;
        State state;
    };
    // Action captions may differ from the menu entries that run them, e.g. ActionHelp is 帮助 while
    // its menu entry reads 帮助文档, and ActionGzff is 工资发放 under the menu caption 计件类工资发放.
    const Case cases[] = {
        {"ActionGzjsffdy", "工资计算方法定义", Opens},
        {"ActionKlxg", "口令修改", Opens},
        {"ActionPermission", "权限管理", Opens},
        {"ActionBackupA", "数据备份", Opens},
        {"ActionRestore", "数据恢复", NotYet},
        {"ActionBackupSetup", "数据备份设置", NotYet},
        {"ActionTc", "退出", Opens},
        {"ActionCjdmwh", "加工车间设置", Opens},
        {"ActionCygxsz", "常用工序设置", Opens},
        {"ActionCpgxsz", "产品及其工序工价设置", Opens},
        {"ActionGzxmsz", "工资项目设置", Opens},
        {"ActionBank", "银行信息设置", Opens},
        {"ActionGwgz", "岗位工种设置", Opens},
        {"ActionJG", "籍贯信息设置", Opens},
        {"ActionBumen", "部门设置", Opens},
        {"ActionCzy", "操作员设置", Opens},
        {"ActionCompany", "公司信息", Opens},
        {"ActionKqqklr", "考勤情况录入", Opens},
        {"ActionMakePlan", "制定生产计划", Opens},
        {"ActionPlan", "生产计划维护", Opens},
        {"ActionJjgzlr1", "计件工资录入(按采集表录入)", Opens},
        {"ActionJjgzllr", "计件工作量录入", Opens},
        {"ActionJjgzlrsh", "计件工资录入审核", Opens},
        {"ActionJjgzlxg", "计件工作量修改", Opens},
        {"ActionDyjjjgp", "打印记工票", NotYet},
        {"ActionJjjgpbd", "计件加工票补打", NotYet},
        {"ActionRedo", "工价重算", Opens},
        {"ActionJsgzllr", "计时工作量录入", Opens},
        {"ActionJsgzlxg", "计时工作量修改", Opens},
        {"ActionDyjsgzlp", "打印记工票", NotYet},
        {"ActionKkjblr", "扣款加班录入", Opens},
        {"ActionKkjbxg", "扣款加班修改", Opens},
        {"ActionKkjbdy", "扣款加班打印", Hidden},
        {"ActionPlkkjblr", "批量扣款加班录入", Opens},
        {"ActionZgjbqkwh", "职工基本情况维护", Opens},
        {"ActionZglccl", "离职处理", Hidden},
        {"ActionGdgz", "职工固定工资维护", Opens},
        {"ActionZggdgzwh", "职工固定工资维护", Opens},
        {"ActionPltzgdgz", "批量调整固定工资", Opens},
        {"ActionGzffys", "计件类工资发放预算", Opens},
        {"ActionGzff", "工资发放", Opens},
        {"ActionGzbCx", "计件类工资表查询", Opens},
        {"ActionYgzff", "月工资表制作", Opens},
        {"ActionYgzffcx", "月工资发放查询", Opens},
        {"ActionZgjbqkcx", "职工基本情况查询", Opens},
        {"ActionGzffcx", "计件工资发放查询", Opens},
        {"ActionQueryWorkPlan", "查询生产计划", Opens},
        {"ActionJjgzlcx", "计件工作量查询", Opens},
        {"ActionJsgzlcx", "计时工作量查询", Opens},
        {"ActionKkjbcx", "扣款加班查询", Opens},
        {"ActionYgztjb", "月工资统计表", Hidden},
        {"ActionJjgztj", "计件工资统计", Hidden},
        {"ActionJsgztj", "计时工资统计", Hidden},
        {"ActionPztj", "品种统计", Opens},
        {"ActionCjgztj", "车间工资统计", Opens},
        {"ActionHelp", "帮助", Opens},
        {"ActionAbout", "关于", Opens},
    };
    auto w = makeWindow();
    QSet<QString> listed;
    for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        SCOPED_TRACE(c.name);
        listed << name;
        // findChildren searches the whole object tree by name, so exactly one hit rules out a
        // duplicate anywhere, and the next check ties it to the window's own lookup by name.
        const QList<QAction*> found = w->findChildren<QAction*>(name);
        ASSERT_EQ(found.size(), 1);
        QAction* a = found.first();
        EXPECT_EQ(a, w->action(name));
        EXPECT_EQ(a->text(), QString::fromUtf8(c.caption));
        EXPECT_EQ(a->isVisible(), c.state != Hidden);
        EXPECT_EQ(a->isEnabled(), c.state == Opens);
        // Only the tooltip separates NotYet from a disabled action for another reason, so it is
        // compared in both directions.
        EXPECT_EQ(a->toolTip() == QStringLiteral("尚未提供"), c.state == NotYet);
    }
    // The reverse check: every action attached to the window must be in the table, so adding an
    // action fails this test until it is listed here.
    for (QAction* a : w->actions())
        EXPECT_TRUE(listed.contains(a->objectName())) << a->objectName().toStdString();
}

// Tool bar captions are their own, e.g. 工资发放预算 while ActionGzffys reads 计件类工资发放预算, so the layout
// is compared by text and the buttons are then looked up by action name.
TEST_F(MainWindow, ToolBarHasSixCaptionedImageButtonsWithSeparators) {
    auto w = makeWindow();
    QStringList layout;
    for (QAction* a : w->toolBar()->actions())
        layout << entryText(a);
    EXPECT_EQ(layout, (QStringList{"计件工作量录入", "-", "计时工作量录入", "-", "扣款加班录入", "-",
                                   "职工基本情况维护", "-", "工资发放预算", "-", "退出"}));
    const char* const actions[] = {"ActionJjgzllr",  "ActionJsgzllr", "ActionKkjblr",
                                   "ActionZgjbqkwh", "ActionGzffys",  "ActionTc"};
    for (const char* name : actions) {
        SCOPED_TRACE(name);
        // toolButton finds a button through the action name, not through its caption.
        QToolButton* button = w->toolButton(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        EXPECT_FALSE(button->icon().isNull());
        // Only lower bounds are checked: at least 111 by 36 pixels for each button.
        EXPECT_GE(button->minimumWidth(), 111);
        EXPECT_GE(button->minimumHeight(), 36);
    }
}

TEST_F(MainWindow, NavigationBarHasSevenGroupsThreeClosedAtStart) {
    struct Group {
        const char* title;
        bool expanded;
        QStringList items;
    };
    // Groups 3, 4 and 5 start collapsed and the others expanded; item order inside a group differs
    // from the matching menu, e.g. 扣款加班打印 is last here.
    const Group expected[] = {
        {"初次使用(或者需要时)",
         true,
         {"工资计算方法定义", "公司信息", "加工车间设置", "常用工序设置", "产品及其工序工价设置",
          "银行信息设置", "岗位工种设置", "籍贯信息设置", "部门设置", "操作员设置", "权限管理",
          "职工基本情况维护", "工资项目设置", "批量调整固定工资", "职工固定工资维护", "数据备份设置"}},
        {"录入考勤情况", true, {"考勤情况录入"}},
        {"录入计件工资数据",
         true,
         {"制定生产计划", "生产计划维护", "计件工资录入(按采集表录入)", "计件工作量录入", "计件工资录入审核",
          "计件工作量修改", "打印记工票", "计件加工票补打", "工价重算"}},
        {"录入计时工资", false, {"计时工作量录入", "计时工作量修改", "打印记工票"}},
        {"录入加班扣款信息", false, {"扣款加班录入", "扣款加班修改", "批量扣款加班录入", "扣款加班打印"}},
        {"计件类工资发放(不含固定工资)", false, {"计件类工资发放预算", "计件类工资发放", "计件类工资表查询"}},
        {"月工资表制作(含固定工资,可以选择包含计件类工资)", true, {"月工资表制作", "月工资发放查询"}},
    };
    auto w = makeWindow();
    NavigationBar* bar = w->navigationBar();
    // The group count is asserted before indexing expected by group number.
    ASSERT_EQ(bar->groupCount(), int(std::size(expected)));
    for (int g = 0; g < bar->groupCount(); ++g) {
        SCOPED_TRACE(expected[g].title);
        EXPECT_EQ(bar->groupTitle(g), QString::fromUtf8(expected[g].title));
        EXPECT_EQ(bar->isGroupExpanded(g), expected[g].expanded);
        QStringList items;
        for (QToolButton* item : bar->items(g))
            items << item->text();
        EXPECT_EQ(items, expected[g].items);
    }
    // Items run the action named in the list: the navigation bar's fixed wage
    // item is its own action, and the hidden print action's item is hidden.
    EXPECT_EQ(
        NavigationBar::itemAction(navigationItem(*w, 0, QStringLiteral("职工固定工资维护")))->objectName(),
        QStringLiteral("ActionZggdgzwh"));
    // The navigation bar's 职工固定工资维护 runs ActionZggdgzwh, while the menu entry with that caption
    // runs ActionGdgz.
    EXPECT_EQ(
        NavigationBar::itemAction(navigationItem(*w, 5, QStringLiteral("计件类工资发放")))->objectName(),
        QStringLiteral("ActionGzff"));
    // ActionKkjbdy is in kHidden, so its item is hidden even though no permission gating has run
    // on this window.
    EXPECT_TRUE(navigationItem(*w, 4, QStringLiteral("扣款加班打印"))->isHidden());
    EXPECT_FALSE(navigationItem(*w, 4, QStringLiteral("扣款加班修改"))->isHidden());
}

// ---------------------------------------------------------------------------
// Windows

TEST_F(MainWindow, WindowActionsDockANewWindowEachTime) {
    // Each action maps to the class name of the widget it docks; the cases run one after another
    // in the same window.
    struct Case {
        const char* action;
        const char* window;
    };
    const Case cases[] = {
        {"ActionCjdmwh", "TFormCjdmwh"}, {"ActionCygxsz", "TFormCygxsz"}, {"ActionCpgxsz", "TFormCpgxsz"},
        {"ActionBank", "TFormBank"},     {"ActionGwgz", "TFormGwgz"},     {"ActionJG", "TFormJg"},
    };
    auto w = makeWindow();
    // The window is shown so that the docked frames can report isVisible.
    w->show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        // Triggering twice must give two subwindows with different widgets, so a window is never
        // reused.
        w->action(QString::fromLatin1(c.action))->trigger();
        w->action(QString::fromLatin1(c.action))->trigger();
        const QList<QMdiSubWindow*> frames = w->clientArea()->subWindowList();
        // The exact count of two also relies on the previous case's cleanup having emptied the
        // client area.
        ASSERT_EQ(frames.size(), 2);
        EXPECT_NE(frames[0]->widget(), frames[1]->widget());
        for (QMdiSubWindow* frame : frames) {
            ASSERT_NE(frame->widget(), nullptr);
            EXPECT_STREQ(frame->widget()->metaObject()->className(), c.window);
            EXPECT_TRUE(frame->isVisible());
            // WA_DeleteOnClose on the content widget is what lets both close paths below end in
            // deletion.
            EXPECT_TRUE(frame->widget()->testAttribute(Qt::WA_DeleteOnClose));
        }
        // One closes through its frame, the other closes itself; both go.
        QPointer<QWidget> first = frames[0]->widget();
        QPointer<QWidget> second = frames[1]->widget();
        // The first is closed through its MDI frame and the second through its own widget,
        // covering both routes.
        frames[0]->close();
        second->close();
        // A second pass delivers deletions posted while the first pass was running, so both the
        // widgets and their frames are gone before the checks.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(first.isNull());
        EXPECT_TRUE(second.isNull());
        EXPECT_TRUE(w->clientArea()->subWindowList().isEmpty());
    }
    // On failure, every message text shown is printed, one per line.
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(MainWindow, ProvidedWindowsOpenSeparateOrModalAndTheOwnFunctionsStay) {
    // Counts factory calls, proving that each trigger builds a new window.
    int made = 0;
    // Entries are added before makeWindow, since the window reads the catalogue when it is built.
    catalogue.add({QStringLiteral("Departments"), QStringLiteral("ActionBumen"), Presentation::Separate,
                   [&](WindowContext&, QWidget* parent) {
                       ++made;
                       auto* window = new QWidget(parent);
                       window->setObjectName(QStringLiteral("Departments"));
                       return window;
                   }});
    // A QPointer lets the test see that the dialog is deleted after it closes.
    QPointer<QDialog> dialog;
    catalogue.add({QStringLiteral("Password"), QStringLiteral("ActionKlxg"), Presentation::Modal,
                   [&](WindowContext&, QWidget* parent) {
                       dialog = new QDialog(parent);
                       return dialog.data();
                   }});
    catalogue.add({QStringLiteral("NotExit"), QStringLiteral("ActionTc"), Presentation::Docked,
                   [&](WindowContext&, QWidget* parent) { return new QWidget(parent); }});
    auto w = makeWindow();
    w->show();
    // Once the catalogue has a window for ActionBumen, its action is enabled and loses the 尚未提供
    // tooltip.
    EXPECT_TRUE(w->action(QStringLiteral("ActionBumen"))->isEnabled());
    EXPECT_NE(w->action(QStringLiteral("ActionBumen"))->toolTip(), QStringLiteral("尚未提供"));

    w->action(QStringLiteral("ActionBumen"))->trigger();
    w->action(QStringLiteral("ActionBumen"))->trigger();
    EXPECT_EQ(made, 2);
    // Separate windows remain QObject children of the main window, which is how findChildren finds
    // them, yet they are top-level windows and none enters the MDI area.
    const QList<QWidget*> separate = w->findChildren<QWidget*>(QStringLiteral("Departments"));
    ASSERT_EQ(separate.size(), 2);
    for (QWidget* window : separate) {
        EXPECT_TRUE(window->isWindow());
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(window->testAttribute(Qt::WA_DeleteOnClose));
    }
    EXPECT_TRUE(w->clientArea()->subWindowList().isEmpty());

    bool wasModal = false;
    // Armed before the trigger, because a modal dialog runs inside trigger and would keep it from
    // returning until the callback closes it.
    onNextModal([&](QWidget* modal) {
        wasModal = modal == dialog.data();
        modal->close();
    });
    w->action(QStringLiteral("ActionKlxg"))->trigger();
    EXPECT_TRUE(wasModal);
    // Closing the dialog only posts its deletion; flushing makes the QPointer go null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());

    // 退出 still closes, and takes the separate windows with it.
    QPointer<QWidget> first = separate[0];
    w->action(QStringLiteral("ActionTc"))->trigger();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(w->clientArea()->subWindowList().isEmpty());
    EXPECT_TRUE(first.isNull() || !first->isVisible());
}

TEST_F(MainWindow, HiddenActionsDoNothing) {
    auto w = makeWindow();
    w->show();
    // The same five names as kHidden; each must leave the client area empty and open no modal.
    for (const char* name : kHidden) {
        SCOPED_TRACE(name);
        w->action(QString::fromLatin1(name))->trigger();
        EXPECT_TRUE(w->clientArea()->subWindowList().isEmpty());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(MainWindow, SupportItemsOpenTheConfiguredPagesAndHideWithoutOne) {
    struct Case {
        const char* caption;
        QString url;
    };
    // The two support entries and the pages they should open, in menu order.
    const Case cases[] = {{"远程技术支持", QStringLiteral("https://help.example.org/remote")},
                          {"定制开发", QStringLiteral("https://help.example.org/custom")}};
    // A new installation has no addresses: the items are not offered.
    {
        // A fresh fixture has no support addresses, so both entries exist but are invisible; the
        // window is scoped so it is gone before the next one.
        auto w = makeWindow();
        for (const Case& c : cases) {
            QAction* entry = menuEntry(*w, QStringLiteral("技术支持"), QString::fromUtf8(c.caption));
            ASSERT_NE(entry, nullptr) << c.caption;
            EXPECT_FALSE(entry->isVisible()) << c.caption;
        }
    }
    // The addresses are set in AppState before a new window is made, and that window shows both
    // entries.
    state.support.remoteSupport = cases[0].url;
    state.support.customDevelopment = cases[1].url;
    auto w = makeWindow();
    QStringList expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        QAction* entry = menuEntry(*w, QStringLiteral("技术支持"), QString::fromUtf8(c.caption));
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(entry->isVisible());
        // FakeShell appends each opened URL, and expected grows alongside, so both order and count
        // are checked after each trigger.
        entry->trigger();
        expected << c.url;
        EXPECT_EQ(shell.openedUrls(), expected);
    }
    EXPECT_TRUE(messages.shown().isEmpty());
    // Nothing to open the page with: the user is told instead of nothing happening.
    shell.setResult(false);
    menuEntry(*w, QStringLiteral("技术支持"), QStringLiteral("定制开发"))->trigger();
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].contains(cases[1].url));
}

TEST_F(MainWindow, HelpOpensTheInstalledGuideOrSaysWhyNot) {
    auto w = makeWindow();
    // The guide comes from the installation in the fixture's temporary folder; its contents are
    // checked before the action is tried.
    const QString guide = folder.file(Installation::kHelpFileName);
    QFile file(guide);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(page.contains(QStringLiteral("计件工资管理系统 使用说明")));
    EXPECT_TRUE(page.contains(QStringLiteral("“演示.mdb”")));
    file.close();

    w->action(QStringLiteral("ActionHelp"))->trigger();
    EXPECT_EQ(shell.openedFiles(), QStringList{guide});
    EXPECT_TRUE(messages.shown().isEmpty());

    // When the shell reports failure, the message starts with 无法打开帮助文件.
    shell.setResult(false);
    w->action(QStringLiteral("ActionHelp"))->trigger();
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].startsWith(QStringLiteral("无法打开帮助文件")));
    // The shell and the message list are reset so the missing-file case starts from nothing.
    shell.setResult(true);
    messages.clear();

    // Across the three triggers only two opens of the guide are recorded; the missing file yields
    // exactly the 没有发现帮助文件! message.
    ASSERT_TRUE(QFile::remove(guide));
    w->action(QStringLiteral("ActionHelp"))->trigger();
    EXPECT_EQ(shell.openedFiles(), (QStringList{guide, guide}));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("没有发现帮助文件!")});
}

TEST_F(MainWindow, AboutBoxShowsVersionAndCompany) {
    auto w = makeWindow();
    // refreshTitle runs first, and the name is asserted non-empty so that the company label
    // comparison below means something.
    w->refreshTitle();
    ASSERT_FALSE(state.company.name.isEmpty());
    bool seen = false;
    onNextModal([&](QWidget* modal) {
        seen = true;
        EXPECT_NE(qobject_cast<TFormAbout*>(modal), nullptr);
        EXPECT_EQ(modal->windowTitle(), QStringLiteral("关于"));
        auto* version = modal->findChild<QLabel*>(QStringLiteral("LabelVersion"));
        auto* company = modal->findChild<QLabel*>(QStringLiteral("LabelCompany"));
        auto* title = modal->findChild<QLabel*>(QStringLiteral("LabelTitle"));
        ASSERT_TRUE(version && company && title);
        EXPECT_TRUE(version->text().contains(ProgramVersion()));
        EXPECT_EQ(company->text(), state.company.name);
        EXPECT_EQ(title->text(), QStringLiteral("计件工资管理系统"));
        modal->findChild<QPushButton*>(QStringLiteral("OK"))->click();
    });
    w->action(QStringLiteral("ActionAbout"))->trigger();
    EXPECT_TRUE(seen);
}

// ---------------------------------------------------------------------------
// Title, labels, logo and status bar

TEST_F(MainWindow, CaptionLabelsAndLogoFollowTheCompanyWindowAtOnce) {
    // A 300 by 120 picture differs from the 640 by 400 demo logo, so the logo size shows which
    // image is in use.
    QImage picture(300, 120, QImage::Format_RGB32);
    picture.fill(QColor(200, 30, 30));
    const QString picturePath = folder.file(QStringLiteral("新标志.jpg"));
    ASSERT_TRUE(picture.save(picturePath, "JPG"));

    auto w = makeWindow();
    w->show();
    const QString version = ProgramVersion();
    ASSERT_FALSE(state.company.name.isEmpty());
    // Title is company name, a space, 计件工资管理系统Ver, the version, then the account set label in
    // brackets.
    EXPECT_EQ(w->windowTitle(), state.company.name + QStringLiteral(" 计件工资管理系统Ver") + version +
                                    QStringLiteral("[演示帐套]"));
    EXPECT_EQ(w->clientArea()->logo().size(), QSize(640, 400)); // the demo logo

    // Scripted before the modal: GetPicture's file dialog takes this path. Without it,
    // ProposalRecordingDialogs fails the test and returns an empty path.
    fileDialogs.scriptAnswer(picturePath);
    onNextModal([&](QWidget* modal) {
        ASSERT_NE(qobject_cast<TFormCompany*>(modal), nullptr);
        auto* name = modal->findChild<QLineEdit*>(QStringLiteral("EditName"));
        ASSERT_NE(name, nullptr);
        name->selectAll();
        // selectAll makes the typed text replace the whole name; the key event carries its text
        // with key 0, so it is inserted as typed input.
        QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("锦绣服装有限公司"));
        QApplication::sendEvent(name, &typed);
        modal->findChild<QPushButton*>(QStringLiteral("GetPicture"))->click();
        modal->findChild<QPushButton*>(QStringLiteral("Save"))->click();
    });
    w->action(QStringLiteral("ActionCompany"))->trigger();

    // The title changes as soon as the dialog returns, with no resize or refresh call in between.
    EXPECT_EQ(w->windowTitle(), QStringLiteral("锦绣服装有限公司 计件工资管理系统Ver") + version +
                                    QStringLiteral("[演示帐套]"));
    EXPECT_EQ(state.company.name, QStringLiteral("锦绣服装有限公司"));
    EXPECT_EQ(w->clientArea()->label1()->text(), QStringLiteral("计件工资管理系统"));
    EXPECT_EQ(w->clientArea()->label2()->text(), QStringLiteral("演示帐套"));
    EXPECT_EQ(w->clientArea()->label3()->text(),
              QStringLiteral("多账套免费使用，可定制开发，提供远程技术支持。"));
    EXPECT_EQ(w->clientArea()->logo().size(), QSize(300, 120));
    // The picture's trip through the database must not leave tmp.jpg in the program folder.
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("tmp.jpg"))))
        << "no picture file is left behind";
    // The labels share the picture's left edge and width.
    const QRect pictureRect = w->clientArea()->pictureRect();
    // Each of the three labels must share the picture's x position and width.
    for (QLabel* label : {w->clientArea()->label1(), w->clientArea()->label2(), w->clientArea()->label3()}) {
        EXPECT_EQ(label->x(), pictureRect.x());
        EXPECT_EQ(label->width(), pictureRect.width());
    }
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(MainWindow, ResizingReloadsTheProfileAndALogoRemovedFromItGoes) {
    auto w = makeWindow();
    w->show();
    // The database is changed directly, behind the window's back, so only the resize below can
    // bring the new values in; a null picture must clear the logo.
    exec(QStringLiteral("update company set name = :n, short_name = :s, picture = null"),
         {{QStringLiteral(":n"), QStringLiteral("红星制衣厂")},
          {QStringLiteral(":s"), QStringLiteral("红星")}});
    w->resize(w->width() + 40, w->height() + 30);
    EXPECT_EQ(state.company.name, QStringLiteral("红星制衣厂"));
    EXPECT_EQ(state.company.shortName, QStringLiteral("红星"));
    EXPECT_TRUE(w->windowTitle().startsWith(QStringLiteral("红星制衣厂 计件工资管理系统Ver")));
    EXPECT_TRUE(w->clientArea()->logo().isNull());
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("tmp.jpg"))));
}

TEST_F(MainWindow, TitleRefreshBeforeTheDatabaseIsOpenChangesNothing) {
    // This data module is never opened, and the window is built directly rather than through
    // makeWindow.
    TDataModule1 closed(messages, Setup::kDefaultDatabasePassword);
    WindowContext closedContext{closed, state, services};
    TFormMain w(closedContext, catalogue);
    const QString before = w.windowTitle();
    EXPECT_NO_THROW(w.refreshTitle());
    EXPECT_NO_THROW(w.resize(900, 700));
    // Neither the refresh nor the resize may change the title or show a message against the closed
    // database.
    EXPECT_EQ(w.windowTitle(), before);
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(MainWindow, StatusBarShowsOperatorAndDate) {
    // The clerk is signed in; the date panel is filled when the window is built.
    auto w = makeWindow(clerkNumber());
    const QDate today = QDate::currentDate();
    // The date panel is the Chinese date, three spaces, the weekday, three spaces, then 第N周; the
    // regex checks the same shape without relying on the helpers.
    EXPECT_EQ(w->statusText(2), TodayChineseDate() + QStringLiteral("   ") + WeekdayName(today) +
                                    QStringLiteral("   第") + QString::number(WeekOfYear(today)) +
                                    QStringLiteral("周"));
    EXPECT_TRUE(QRegularExpression(
                    QStringLiteral("^\\d{4}年\\d{1,2}月\\d{1,2}日   星期[一二三四五六日]   第\\d{1,2}周$"))
                    .match(w->statusText(2))
                    .hasMatch())
        << w->statusText(2).toStdString();
    // The operator panel stays empty until applySignedInOperator fills it with the 操作员: prefix and
    // the operator's name.
    EXPECT_EQ(w->statusText(0), QString());
    w->applySignedInOperator();
    EXPECT_EQ(w->statusText(0), QStringLiteral("操作员:王丽"));
}

TEST_F(MainWindow, BackupPanelShowsTheMode) {
    struct Case {
        const char* name;
        int rows;
        bool automatic;
        const char* expected;
    };
    // Exactly one row gives the mode: automatic shows the path in 【】, by hand shows 【手工备份】, no row
    // reads as manual, and two rows leave the panel empty.
    const Case cases[] = {
        {"automatic", 1, true, "【自动备份到/srv/帐套备份/】"},
        {"by hand", 1, false, "【手工备份】"},
        {"no settings: nothing backs the set up at exit", 0, true, "【手工备份】"},
        {"two rows are no settings", 2, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The table is emptied first, so each case has exactly c.rows rows.
        exec(QStringLiteral("delete from backup"));
        for (int i = 0; i < c.rows; ++i)
            exec(QStringLiteral("insert into backup(backuppath, auto) values(:p, :a)"),
                 {{QStringLiteral(":p"), QStringLiteral("/srv/帐套备份/")},
                  {QStringLiteral(":a"), c.automatic ? 1 : 0}});
        // A new window per case, with the panel read after applySignedInOperator.
        auto w = makeWindow();
        w->applySignedInOperator();
        EXPECT_EQ(w->statusText(1), QString::fromUtf8(c.expected));
    }
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(MainWindow, SkinFileIsTheProgramFoldersWhenPresent) {
    state.skinFile = QStringLiteral("stale");
    // The returned window is discarded at once; only the effect on state.skinFile matters, and a
    // stale value is cleared when no skin file exists.
    makeWindow();
    EXPECT_EQ(state.skinFile, QString());
    // An empty WinXPSteel/skin.ini in the program folder is enough for its path to be recorded.
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("WinXPSteel")));
    QFile skin(folder.file(QStringLiteral("WinXPSteel/skin.ini")));
    ASSERT_TRUE(skin.open(QIODevice::WriteOnly));
    skin.close();
    makeWindow();
    EXPECT_EQ(state.skinFile, folder.file(QStringLiteral("WinXPSteel/skin.ini")));
}

// ---------------------------------------------------------------------------
// Permissions

TEST_F(MainWindow, MenusToolBarAndNavigationFollowTheOperatorsPermissions) {
    struct Case {
        const char* name;
        // Operators are made lazily, so each is created only when its case runs, after
        // provideToolWindows.
        std::function<int()> operatorNumber;
        QStringList visibleMenus;
        bool toolButtonsEnabled;
    };
    // The two roles used are 2 (query only) and, through clerkNumber, recording plus query;
    // operator 1 is the administrator.
    const Case cases[] = {
        {"no permission rows",
         [&] { return addOperatorWithoutPermissions(); },
         {"系统维护", "扣款加班", "工资发放", "查询", "技术支持"},
         false},
        {"query role only",
         [&] { return addOperatorWithRole(2); },
         {"系统维护", "工资发放", "查询", "统计报表", "技术支持"},
         false},
        {"recording and query roles",
         [&] { return clerkNumber(); },
         {"系统维护", "考勤情况", "计件工资", "计时工资", "扣款加班", "职工档案管理", "工资发放", "查询",
          "统计报表", "技术支持"},
         true},
        {"administrator",
         [] { return 1; },
         {"系统维护", "初始设置", "考勤情况", "计件工资", "计时工资", "扣款加班", "职工档案管理", "工资发放",
          "查询", "统计报表", "技术支持"},
         true},
    };
    // With a window for every tool bar action, only permissions can disable those buttons, so
    // toolButtonsEnabled tests the gating alone.
    provideToolWindows(catalogue);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int who = c.operatorNumber();
        auto w = makeWindow(who);
        // What the rules give before the window registers anything.
        QHash<QString, bool> expected;
        // Sampled before applySignedInOperator, because the sign-in can register modules and
        // change what holds returns; menus are gated on the earlier rules.
        for (QAction* a : w->actions())
            expected.insert(a->objectName(), holds(who, a->objectName()));
        w->applySignedInOperator();

        EXPECT_EQ(visibleTopMenus(*w), c.visibleMenus);
        for (QAction* top : w->menuBar()->actions()) {
            if (top->menu() == nullptr)
                continue;
            int shownWithAction = 0;
            for (QAction* entry : top->menu()->actions()) {
                const QString name = actionNameOf(entry);
                if (name.isEmpty())
                    continue; // separators and web pages stay as they are
                SCOPED_TRACE(name.toStdString());
                // An entry shows only if the operator held the action before registration and the
                // action is not one of kHidden.
                EXPECT_EQ(entry->isVisible(), expected.value(name) && !isHidden(name));
                shownWithAction += entry->isVisible() ? 1 : 0;
            }
            // No menu is left on the bar without an item to use.
            EXPECT_EQ(top->isVisible(), shownWithAction > 0) << top->text().toStdString();
        }
        EXPECT_FALSE(topItem(*w, QStringLiteral("退出"))->isVisible());

        for (const char* name :
             {"ActionJjgzllr", "ActionJsgzllr", "ActionKkjblr", "ActionZgjbqkwh", "ActionGzffys"})
            EXPECT_EQ(w->toolButton(QString::fromLatin1(name))->isEnabled(), c.toolButtonsEnabled) << name;
        EXPECT_TRUE(w->toolButton(QStringLiteral("ActionTc"))->isEnabled());

        // Navigation is gated after the registration; groups always stay.
        NavigationBar* bar = w->navigationBar();
        // Group headers stay visible even when every item in the group is hidden.
        for (int g = 0; g < bar->groupCount(); ++g) {
            EXPECT_FALSE(bar->groupHeader(g)->isHidden());
            for (QToolButton* item : bar->items(g)) {
                const QString name = NavigationBar::itemAction(item)->objectName();
                SCOPED_TRACE(name.toStdString());
                // Navigation items use holds after registration, unlike the menus.
                EXPECT_EQ(item->isHidden(), isHidden(name) || !holds(who, name));
            }
        }
        // The actions themselves are untouched: the gating hides where they show.
        EXPECT_TRUE(w->action(QStringLiteral("ActionCompany"))->isVisible());
    }
}

TEST_F(MainWindow, ModulesAddedByTheProgramAreOfferedToEverybodyOnlyAtTheStartThatAddsThem) {
    const int nobody = addOperatorWithoutPermissions();
    const int clerk = clerkNumber();
    const SqlParams permissionWindow = {{QStringLiteral(":e"), 1},
                                        {QStringLiteral(":a"), QStringLiteral("ActionPermission")}};
    exec(QStringLiteral("delete from permission where empid = :e and actionname = :a"), permissionWindow);
    ASSERT_EQ(scalar(QStringLiteral(
                  "select count(*) from modules where actionname in ('ActionPlkkjblr', 'ActionGzbCx')")),
              0);

    // First start: menus are gated while the two actions are still unregistered, and such actions
    // count as given to everybody; the navigation bar is gated after they are registered.
    auto first = makeWindow(nobody);
    first->applySignedInOperator();
    // Still unregistered while the menus were gated.
    EXPECT_TRUE(
        menuEntry(*first, QStringLiteral("扣款加班"), QStringLiteral("批量扣款加班录入"))->isVisible());
    EXPECT_TRUE(menuEntry(*first, QStringLiteral("查询"), QStringLiteral("计件工资表查询"))->isVisible());
    EXPECT_TRUE(
        menuEntry(*first, QStringLiteral("工资发放"), QStringLiteral("计件类工资表查询"))->isVisible());
    // Registered by the time the navigation bar was gated.
    EXPECT_TRUE(navigationItem(*first, 4, QStringLiteral("批量扣款加班录入"))->isHidden());
    EXPECT_TRUE(navigationItem(*first, 5, QStringLiteral("计件类工资表查询"))->isHidden());

    struct Row {
        const char* action;
        const char* name;
        int actor;
    };
    // Each action is registered once with its name and actor, and has one permission row, for
    // operator 1.
    for (const Row& row :
         {Row{"ActionPlkkjblr", "批量扣款加班录入", 1}, Row{"ActionGzbCx", "工资表查询", 2}}) {
        SCOPED_TRACE(row.action);
        const SqlParams a = {{QStringLiteral(":a"), QString::fromLatin1(row.action)}};
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from modules where actionname = :a"), a), 1);
        EXPECT_EQ(
            scalar(QStringLiteral(
                       "select count(*) from modules where actionname = :a and name = :n and actor = :r"),
                   {a[0],
                    {QStringLiteral(":n"), QString::fromUtf8(row.name)},
                    {QStringLiteral(":r"), row.actor}}),
            1);
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from permission where actionname = :a"), a), 1);
        EXPECT_EQ(
            scalar(QStringLiteral("select count(*) from permission where actionname = :a and empid = 1"), a),
            1);
    }
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from permission where empid = :e and actionname = :a"),
                     permissionWindow),
              1);

    struct Next {
        const char* who;
        int number;
        bool offered;
    };
    // On later starts only the administrator holds the registered actions, in the menu and in the
    // navigation bar.
    for (const Next& next : {Next{"operator without rows", nobody, false}, Next{"clerk", clerk, false},
                             Next{"administrator", 1, true}}) {
        SCOPED_TRACE(next.who);
        auto w = makeWindow(next.number);
        w->applySignedInOperator();
        EXPECT_EQ(menuEntry(*w, QStringLiteral("扣款加班"), QStringLiteral("批量扣款加班录入"))->isVisible(),
                  next.offered);
        EXPECT_EQ(menuEntry(*w, QStringLiteral("查询"), QStringLiteral("计件工资表查询"))->isVisible(),
                  next.offered);
        EXPECT_EQ(navigationItem(*w, 4, QStringLiteral("批量扣款加班录入"))->isHidden(), !next.offered);
    }
    // Later starts register nothing twice.
    EXPECT_EQ(scalar(QStringLiteral(
                  "select count(*) from modules where actionname in ('ActionPlkkjblr', 'ActionGzbCx')")),
              2);
    // Repeated starts add no module or permission rows: two of each remain.
    EXPECT_EQ(scalar(QStringLiteral(
                  "select count(*) from permission where actionname in ('ActionPlkkjblr', 'ActionGzbCx')")),
              2);
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(QLatin1Char('\n')).toStdString();
}

// Every catalogued window opens: those with an action from the main window
// (docked in the client area, or modally), the others from their factory.
TEST_F(MainWindow, EveryCataloguedWindowOpens) {
    // Catalogue entries that have no action, or that are not docked, are built straight from their
    // factory with the main window as parent; docked entries go through their action.
    auto w = makeWindow();
    w->show();
    ASSERT_FALSE(catalogue.entries().isEmpty());
    for (const WindowEntry& entry : catalogue.entries()) {
        SCOPED_TRACE(entry.windowName.toStdString());
        if (entry.actionName.isEmpty() || entry.presentation != Presentation::Docked) {
            // The window is built and deleted at once; only its object name is compared with the
            // catalogue's window name.
            QWidget* window = entry.factory(context, w.get());
            ASSERT_NE(window, nullptr);
            EXPECT_EQ(window->objectName(), entry.windowName);
            delete window;
            continue;
        }
        QAction* a = w->action(entry.actionName);
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->isEnabled());
        a->trigger();
        const QList<QMdiSubWindow*> frames = w->clientArea()->subWindowList();
        // Exactly one frame per trigger, which relies on the previous entry's frame having been
        // deleted.
        ASSERT_EQ(frames.size(), 1);
        EXPECT_EQ(frames.first()->widget()->objectName(), entry.windowName);
        frames.first()->close();
        // Flushing deferred deletes empties the client area before the next entry.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(w->clientArea()->subWindowList().isEmpty());
    }
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(QLatin1Char('\n')).toStdString();
}
