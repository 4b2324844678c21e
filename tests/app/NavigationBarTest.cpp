/*
 * Checks NavigationBar through its public calls only: groups are added with a title, an open state
 * and an optional tooltip, and items are tool buttons added to a group for a QAction. Clicking a
 * header toggles its group, shows or hides the group's items and emits groupToggled with the group
 * and its new state. The item tests check which of the action's properties the button follows. The
 * layout tests check that a group body hides once none of its items is visible, and that a long
 * header title wraps.
 */
#include "NavigationBar.h"

#include <QAction>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

TEST(NavigationBar, GroupsOpenAndCloseFromTheirHeaders) {
    NavigationBar bar;
    const int open = bar.addGroup(QStringLiteral("录入"), true, QStringLiteral("日常录入"));
    const int closed = bar.addGroup(QStringLiteral("查询"), false);
    QAction a(QStringLiteral("甲"));
    QAction b(QStringLiteral("乙"));
    bar.addItem(open, &a);
    bar.addItem(closed, &b);
    bar.resize(240, 400);
    // isVisible is true only when a widget and all its ancestors are shown, so the bar is shown
    // before any visibility check.
    bar.show();

    EXPECT_EQ(bar.groupCount(), 2);
    EXPECT_EQ(bar.groupTitle(closed), QStringLiteral("查询"));
    EXPECT_EQ(bar.groupHeader(open)->toolTip(), QStringLiteral("日常录入"));
    // A group added without a tooltip uses its title as the header's tooltip.
    EXPECT_EQ(bar.groupHeader(closed)->toolTip(), QStringLiteral("查询"));
    EXPECT_TRUE(bar.items(open).first()->isVisible());
    EXPECT_FALSE(bar.items(closed).first()->isVisible());

    // The spy starts after setup, so it counts only the two clicks below.
    QSignalSpy toggled(&bar, &NavigationBar::groupToggled);
    QTest::mouseClick(bar.groupHeader(closed), Qt::LeftButton);
    QTest::mouseClick(bar.groupHeader(open), Qt::LeftButton);
    EXPECT_TRUE(bar.isGroupExpanded(closed));
    EXPECT_FALSE(bar.isGroupExpanded(open));
    EXPECT_TRUE(bar.items(closed).first()->isVisible());
    EXPECT_FALSE(bar.items(open).first()->isVisible());
    ASSERT_EQ(toggled.size(), 2);
    // Each emission carries the group index and the new expanded state, in click order.
    EXPECT_EQ(toggled[0], (QList<QVariant>{closed, true}));
    EXPECT_EQ(toggled[1], (QList<QVariant>{open, false}));
}

TEST(NavigationBar, ItemsRunTheirActionAndFollowItsStateButKeepTheirCaptionAndVisibility) {
    NavigationBar bar;
    const int group = bar.addGroup(QStringLiteral("工资发放"));
    QAction action(QStringLiteral("工资发放"));
    int runs = 0;
    QObject::connect(&action, &QAction::triggered, [&] { ++runs; });
    QToolButton* item = bar.addItem(group, &action, QStringLiteral("计件类工资发放"));
    bar.show();

    // itemAction is static and maps a button back to the action it was added for.
    EXPECT_EQ(NavigationBar::itemAction(item), &action);
    // The caption given to addItem wins over the action's own text.
    EXPECT_EQ(item->text(), QStringLiteral("计件类工资发放"));
    QTest::mouseClick(item, Qt::LeftButton);
    EXPECT_EQ(runs, 1);

    action.setEnabled(false);
    action.setToolTip(QStringLiteral("尚未提供"));
    EXPECT_FALSE(item->isEnabled());
    EXPECT_EQ(item->toolTip(), QStringLiteral("尚未提供"));
    // A disabled action disables the button, so the click does not trigger it and runs stays at 1.
    QTest::mouseClick(item, Qt::LeftButton);
    EXPECT_EQ(runs, 1);
    action.setEnabled(true);
    EXPECT_TRUE(item->isEnabled());

    // Hiding the item leaves the action alone, and the action's text and
    // visibility changes leave the item alone.
    item->setVisible(false);
    EXPECT_TRUE(action.isVisible());
    action.setText(QStringLiteral("改名"));
    action.setVisible(false);
    // The action is hidden now, so the item showing again proves its visibility is its own.
    item->setVisible(true);
    EXPECT_EQ(item->text(), QStringLiteral("计件类工资发放"));
    EXPECT_TRUE(item->isVisible());
}

TEST(NavigationBar, AnOpenGroupWithoutItemsToShowKeepsOnlyItsHeader) {
    NavigationBar bar;
    const int group = bar.addGroup(QStringLiteral("录入"));
    QAction a(QStringLiteral("甲"));
    QAction b(QStringLiteral("乙"));
    QToolButton* first = bar.addItem(group, &a);
    QToolButton* second = bar.addItem(group, &b);
    bar.show();
    // The items' parent is the group's body, the container that is hidden or shown as a whole.
    QWidget* body = first->parentWidget();
    EXPECT_TRUE(body->isVisible());

    first->setVisible(false);
    EXPECT_TRUE(body->isVisible());
    second->setVisible(false);
    // The body hides itself once none of its items is visible, even though the group stays
    // expanded.
    EXPECT_FALSE(body->isVisible());
    EXPECT_TRUE(bar.groupHeader(group)->isVisible());
    EXPECT_TRUE(bar.isGroupExpanded(group));

    second->setVisible(true);
    EXPECT_TRUE(body->isVisible());
    // Collapsing hides the body even while one of its items is visible.
    bar.setGroupExpanded(group, false);
    EXPECT_FALSE(body->isVisible());
}

// A title longer than the bar is wide wraps: the header grows to hold every
// line instead of cutting the title.
TEST(NavigationBar, ALongGroupTitleWrapsInsteadOfBeingCut) {
    NavigationBar bar;
    const QString title = QStringLiteral("月工资表制作(含固定工资,可以选择包含计件类工资)");
    const int longGroup = bar.addGroup(title, true);
    const int shortGroup = bar.addGroup(QStringLiteral("查询"), true);
    bar.resize(230, 400);
    bar.show();
    // Processing pending events lets the layout give the headers their sizes before they are
    // measured.
    QCoreApplication::processEvents();
    QToolButton* header = bar.groupHeader(longGroup);
    const QFontMetrics metrics(header->font());
    // This guards the premise: if the title fitted on one line, the height checks below would
    // prove nothing.
    ASSERT_GT(metrics.horizontalAdvance(title), header->width()) << "the title must not fit on one line here";
    EXPECT_GT(header->height(), bar.groupHeader(shortGroup)->height());
    // The header is at least as tall as heightForWidth asks for at its actual width, so no wrapped
    // line is cut.
    EXPECT_GE(header->height(), header->heightForWidth(header->width()));
}
