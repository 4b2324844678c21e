#pragma once

#include <QObject>

class QLineEdit;
class QWidget;

// Makes Enter act as Tab in a window: the focus moves to the next control.
// Grids and multi-line fields keep Enter for themselves; Enter on a focused
// push or tool button presses it.
class EnterMovesFocus : public QObject {
    Q_OBJECT
public:
    // Installs the behaviour on `window` and every control it holds now or later.
    static void install(QWidget* window);
    // Enter in `box` goes to the window's default button instead (a dialog's
    // last box, such as a password).
    static void submitOnEnter(QWidget* box);
    // A box with a completer: while its list is open the completer hands
    // Enter to the box itself, past the window; the box then moves on too.
    static void followCompleter(QLineEdit* box);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit EnterMovesFocus(QWidget* window);
    QWidget* m_window;
};
