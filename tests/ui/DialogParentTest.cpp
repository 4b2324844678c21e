#include "WidgetMessages.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// What a message box looked like while it was open.
struct SeenBox {
    bool seen = false;
    QWidget* parent = nullptr;
    bool visible = false;
};

// Answers the next message box after noting its parent and visibility.
void answerNextBox(SeenBox& seen) {
    QTimer::singleShot(0, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen = {true, box->parentWidget(), box->isVisible()};
        box->accept();
    });
}

// A message shown while no window is active (as right after a file dialog
// closed) belongs to the stay-on-top dialog that is open, not to nobody, so it
// comes in front of that dialog instead of behind it.
TEST(DialogParent, AMessageWithNoActiveWindowStandsInFrontOfTheOpenWindow) {
    QWidget mainWindow;
    mainWindow.show();
    QDialog manager(&mainWindow);
    manager.setWindowFlag(Qt::WindowStaysOnTopHint);

    WidgetMessages messages;
    SeenBox seen;
    QTimer::singleShot(0, [&] {
        QApplication::setActiveWindow(nullptr);
        answerNextBox(seen);
        messages.show(QStringLiteral("不是本系统的数据库文件"));
        manager.reject();
    });
    manager.exec();

    ASSERT_TRUE(seen.seen);
    EXPECT_EQ(seen.parent, &manager);
    EXPECT_TRUE(seen.visible);
}

TEST(DialogParent, PrefersAStayOnTopWindowAmongVisibleOnes) {
    QWidget plain;
    QWidget onTop(nullptr, Qt::WindowStaysOnTopHint);
    QWidget hidden(nullptr, Qt::WindowStaysOnTopHint);
    plain.show();
    onTop.show();
    QApplication::setActiveWindow(nullptr);
    EXPECT_EQ(DialogParent(), &onTop);

    onTop.hide();
    QApplication::setActiveWindow(nullptr);
    EXPECT_EQ(DialogParent(), &plain);
}

} // namespace
