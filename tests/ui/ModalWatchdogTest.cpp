/*
 * Tests ModalWatchdog against three kinds of modal UI left unanswered, and against dialogs the
 * test answers in time. Each unanswered case runs under its own 300 ms watchdog.
 * EXPECT_NONFATAL_FAILURE checks that the watchdog reports a failure whose message contains the
 * expected text, and a clock check confirms the case ended well inside 3000 ms. The second test
 * shows that a dialog answered in time, even after a long busy stretch outside the event loop,
 * raises no failure.
 */
#include "ModalWatchdog.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>

using namespace std::chrono_literals;

namespace {

// A dialog no one answers: the watchdog fails the test naming it and ends it
// long before the test program's limit.
TEST(ModalWatchdog, EndsAnUnansweredDialogAndFailsTheTest) {
    struct Case {
        const char* name;
        std::function<void()> open;
        const char* expected;
    };
    const Case cases[] = {
        {"message box",
         [] {
             QMessageBox box(QMessageBox::Question, QStringLiteral("无人应答"),
                             QStringLiteral("要保存修改吗？"), QMessageBox::Yes | QMessageBox::No);
             // The watchdog closes the box without choosing Yes.
             EXPECT_NE(box.exec(), QMessageBox::Yes);
         },
         "modal dialog stayed open 300 ms with no one answering it and was closed: title \"无人应答\", text "
         "\"要保存修改吗？\""},
        {"dialog",
         [] {
             QDialog dialog;
             dialog.setWindowTitle(QStringLiteral("选择帐套"));
             auto* layout = new QVBoxLayout(&dialog);
             layout->addWidget(new QLabel(QStringLiteral("请选择一个帐套")));
             EXPECT_EQ(dialog.exec(), QDialog::Rejected);
         },
         "title \"选择帐套\", text \"请选择一个帐套\""},
        {"popup menu",
         [] {
             QMenu menu;
             menu.setTitle(QStringLiteral("右键菜单"));
             menu.addAction(QStringLiteral("复制"));
             // A closed menu returns no action.
             EXPECT_EQ(menu.exec(QPoint(10, 10)), nullptr);
         },
         "a popup stayed open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new watchdog per case gives each case its own 300 ms limit, and it ends with the
        // iteration.
        ModalWatchdog watchdog(300ms);
        QElapsedTimer clock;
        clock.start();
        // The expected text needs only to be contained in the failure message, so the dialog case
        // checks just the title and text part.
        EXPECT_NONFATAL_FAILURE(c.open(), c.expected);
        EXPECT_LT(clock.elapsed(), 3000);
    }
}

TEST(ModalWatchdog, LeavesADialogTheTestAnswersAlone) {
    ModalWatchdog watchdog(300ms);
    QMessageBox box(QMessageBox::Question, QStringLiteral("确认"), QStringLiteral("继续吗？"),
                    QMessageBox::Yes | QMessageBox::No);
    // The answer comes after 200 ms, inside the 300 ms limit.
    QTimer::singleShot(200ms, &box, [&box] { box.done(QMessageBox::Yes); });
    EXPECT_EQ(box.exec(), QMessageBox::Yes);
    // Time spent outside the event loop does not count against a dialog.
    QMessageBox again(QMessageBox::Question, QStringLiteral("确认"), QStringLiteral("再继续吗？"),
                      QMessageBox::Yes | QMessageBox::No);
    // The 500 ms busy loop blocks the event loop inside exec, and the answer follows 50 ms later.
    // The total is past 300 ms, yet the box must still return No with no failure.
    QTimer::singleShot(0, &again, [&again] {
        QElapsedTimer busy;
        busy.start();
        while (busy.elapsed() < 500) {
        }
        QTimer::singleShot(50ms, &again, [&again] { again.done(QMessageBox::No); });
    });
    EXPECT_EQ(again.exec(), QMessageBox::No);
}

} // namespace
