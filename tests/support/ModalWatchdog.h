#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>

class QWidget;

// Ends a modal dialog or popup that stays open while the event loop runs for
// longer than `limit` with no one answering it: the current test fails with
// the dialog's title and text, and the dialog is closed so the test goes on
// instead of hanging. Time counts only while the event loop runs, so a test
// busy elsewhere with a dialog open is not blamed for it.
class ModalWatchdog final : public QObject {
public:
    explicit ModalWatchdog(std::chrono::milliseconds limit, QObject* parent = nullptr);

    // The limit the test programs use: JJGZ_MODAL_WATCHDOG_MS when set (0
    // turns the watchdog off), else five seconds.
    static std::chrono::milliseconds defaultLimit();

private:
    void check();

    QTimer m_timer;
    QPointer<QWidget> m_seen;
    int m_ticks = 0;
    int m_ticksAllowed = 0;
    std::chrono::milliseconds m_limit;
};
