#include "EnterMovesFocus.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

EnterMovesFocus::EnterMovesFocus(QWidget* window) : QObject(window), m_window(window) {}

void EnterMovesFocus::install(QWidget* window) {
    // One application-wide filter per window sees the keys of every child,
    // including controls created after this call.
    qApp->installEventFilter(new EnterMovesFocus(window));
}

bool EnterMovesFocus::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    if (key->modifiers() & ~(Qt::KeypadModifier))
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget != QApplication::focusWidget() || !m_window->isAncestorOf(widget))
        return false;
    for (QWidget* w = widget; w && w != m_window; w = w->parentWidget()) {
        if (qobject_cast<QAbstractItemView*>(w) || qobject_cast<QTextEdit*>(w) ||
            qobject_cast<QPlainTextEdit*>(w))
            return false;
    }
    if (qobject_cast<QAbstractButton*>(widget))
        return false;
    if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->view()->isVisible())
        return false;
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(widget, &tab);
    return true;
}
