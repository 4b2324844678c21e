#pragma once

#include <QObject>

class QWidget;

// Makes Enter act as Tab in a window: the focus moves to the next control.
// Grids keep Enter for themselves, and so do multi-line fields and buttons
// (Enter on a focused button presses it).
class EnterMovesFocus : public QObject {
    Q_OBJECT
public:
    // Installs the behaviour on `window` and every control it holds now or later.
    static void install(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit EnterMovesFocus(QWidget* window);
    QWidget* m_window;
};
