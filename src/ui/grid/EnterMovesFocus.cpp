#include "EnterMovesFocus.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QWidget>

namespace {

const char* const kSubmitsOnEnter = "jjgzSubmitsOnEnter";

void moveOn(QWidget* widget) {
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(widget, &tab);
}

} // namespace

EnterMovesFocus::EnterMovesFocus(QWidget* window) : QObject(window), m_window(window) {}

void EnterMovesFocus::submitOnEnter(QWidget* box) {
    box->setProperty(kSubmitsOnEnter, true);
}

void EnterMovesFocus::followCompleter(QLineEdit* box) {
    QObject::connect(box, &QLineEdit::returnPressed, box, [box] {
        if (box->hasFocus())
            moveOn(box);
    });
}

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
    if (widget->property(kSubmitsOnEnter).toBool())
        return false;
    // A push or tool button is pressed by Enter as by Space, whether or not
    // it is a default button; check boxes and radio buttons move on.
    if (qobject_cast<QPushButton*>(widget) || qobject_cast<QToolButton*>(widget)) {
        auto* button = static_cast<QAbstractButton*>(widget);
        if (button->isEnabled())
            button->click();
        return true;
    }
    if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->view()->isVisible())
        return false;
    moveOn(widget);
    return true;
}
