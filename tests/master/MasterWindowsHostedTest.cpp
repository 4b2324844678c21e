// The master-data windows as users meet them: opened from the main window's
// action, docked in its client area, driven by clicks on their real buttons.

#include "DataGrid.h"
#include "DbError.h"
#include "ListPane.h"
#include "MainClientArea.h"
#include "MainWindowFixture.h"
#include "RecordNavigator.h"
#include "TFormCpgxsz.h"
#include "TFormMain.h"
#include "TableModel.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

class HostedMasterWindows : public MainWindowFixture {
protected:
    // The products window opened through its action in a main window of
    // 1400×900, the size of the reported screens.
    TFormCpgxsz* openProducts() {
        main = makeWindow();
        main->setWindowState(Qt::WindowNoState);
        main->resize(1400, 900);
        main->show();
        main->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(main.get()));
        main->action(QStringLiteral("ActionCpgxsz"))->trigger();
        const QList<QMdiSubWindow*> frames = main->clientArea()->subWindowList();
        EXPECT_EQ(frames.size(), 1);
        auto* window = frames.isEmpty() ? nullptr : qobject_cast<TFormCpgxsz*>(frames.first()->widget());
        QApplication::processEvents();
        return window;
    }

    // A click on a navigator's button where the user would click it.
    static void click(RecordNavigator* navigator, const char* button) {
        auto* b = navigator->findChild<QToolButton*>(QString::fromLatin1(button));
        ASSERT_NE(b, nullptr) << button;
        ASSERT_TRUE(b->isVisible()) << button;
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }

    std::unique_ptr<TFormMain> main;
};

} // namespace

// A click on a navigator button must not count as leaving the product grid:
// the posting that leaving does would refuse the very row 取消 is meant to drop.
TEST_F(HostedMasterWindows, ProductNavigatorCancelDropsTheRowThatCannotBePosted) {
    struct Case {
        const char* name;
        QString code; // typed into the new row before 保存; empty: no 保存
    };
    TFormCpgxsz* w = openProducts();
    ASSERT_NE(w, nullptr);
    TableModel* products = w->products();
    const QString taken = products->rowValue(0, QStringLiteral("dm")).toString();
    ASSERT_FALSE(taken.isEmpty());
    const Case cases[] = {
        {"after 增加", QString()},
        {"after a refused 保存 of a code in use", taken},
    };
    auto* navigator = w->findChild<RecordNavigator*>(QStringLiteral("ProductNavigator"));
    ASSERT_NE(navigator, nullptr);
    const int rows = products->recordCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        w->productGrid()->view()->setFocus();
        click(navigator, "NavInsert");
        ASSERT_EQ(products->state(), TableModel::State::Insert);
        EXPECT_TRUE(w->productGrid()->view()->hasFocus());
        if (!c.code.isEmpty()) {
            products->setValue(QStringLiteral("dm"), c.code);
            click(navigator, "NavPost");
            ASSERT_EQ(messages.shown().size(), 1);
            EXPECT_TRUE(DbErrorText::isDuplicateValue(messages.texts().first()));
            messages.clear();
        }
        click(navigator, "NavCancel");
        EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(products->state(), TableModel::State::Browse);
        EXPECT_EQ(products->recordCount(), rows);
        EXPECT_EQ(w->productGrid()->rowCount(), rows);
    }
}

// Leaving the grid for another control of the window still posts the row.
TEST_F(HostedMasterWindows, LeavingTheProductGridForTheProcessGridPostsTheRow) {
    TFormCpgxsz* w = openProducts();
    ASSERT_NE(w, nullptr);
    TableModel* products = w->products();
    w->productGrid()->view()->setFocus();
    click(w->findChild<RecordNavigator*>(QStringLiteral("ProductNavigator")), "NavInsert");
    products->setValue(QStringLiteral("dm"), QStringLiteral("NEW-1"));
    QTest::mouseClick(w->processGrid()->view()->viewport(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(products->state(), TableModel::State::Browse);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from pinming where dm = 'NEW-1'")), 1);
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(QLatin1Char('\n')).toStdString();
}

// At 1400×900 both navigators of the products window show every button,
// 导入 included, within their own width: none is cut off or hidden in a menu.
TEST_F(HostedMasterWindows, ProductsWindowNavigatorsShowEveryButton) {
    TFormCpgxsz* w = openProducts();
    ASSERT_NE(w, nullptr);
    for (const char* name : {"ProductNavigator", "ProcessNavigator"}) {
        SCOPED_TRACE(name);
        auto* navigator = w->findChild<RecordNavigator*>(QString::fromLatin1(name));
        ASSERT_NE(navigator, nullptr);
        const QList<QToolButton*> buttons = navigator->findChildren<QToolButton*>();
        QStringList names;
        for (QToolButton* b : buttons) {
            names << b->objectName();
            EXPECT_TRUE(b->isVisible()) << b->objectName().toStdString();
            const QRect inWindow(b->mapTo(w, QPoint(0, 0)), b->size());
            EXPECT_TRUE(navigator->rect().contains(b->geometry())) << b->objectName().toStdString();
            EXPECT_TRUE(w->rect().contains(inWindow)) << b->objectName().toStdString();
        }
        for (const QAction* a : navigator->findChildren<QAction*>())
            EXPECT_TRUE(names.contains(a->objectName())) << a->objectName().toStdString();
        EXPECT_TRUE(names.contains(QStringLiteral("NavSearch")));
        EXPECT_EQ(names.filter(QStringLiteral("Import")).size(), 1);
    }
    // The grids keep most of the height.
    EXPECT_GT(w->productGrid()->height(), w->height() / 2);
}
