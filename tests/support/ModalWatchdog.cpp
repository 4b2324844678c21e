/*
 * A repeating timer samples the active popup or modal widget; when the same one stays on enough
 * ticks in a row, the current test fails with its title and text and the widget is rejected or
 * closed.
 */
#include "ModalWatchdog.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// What the dialog says: a message box's text, else the text of its labels.
QString textOf(QWidget* widget) {
    // A message box's text and informative text are joined; other widgets fall back to the text of
    // all their non-empty labels.
    if (auto* box = qobject_cast<QMessageBox*>(widget))
        return (box->text() + QLatin1Char(' ') + box->informativeText()).trimmed();
    QStringList texts;
    for (const QLabel* label : widget->findChildren<QLabel*>())
        if (!label->text().isEmpty())
            texts << label->text();
    return texts.join(QLatin1Char(' '));
}

} // namespace

ModalWatchdog::ModalWatchdog(std::chrono::milliseconds limit, QObject* parent)
    : QObject(parent), m_limit(limit) {
    if (limit.count() <= 0)
        return;
    // Ten checks per limit, but no faster than every 10 ms: 5000 ms gives a 500 ms interval and 10
    // ticks allowed, 50 ms gives 10 ms and 5 ticks.
    const auto interval = std::max<std::chrono::milliseconds::rep>(10, limit.count() / 10);
    m_ticksAllowed = int(limit.count() / interval);
    m_timer.setInterval(int(interval));
    connect(&m_timer, &QTimer::timeout, this, &ModalWatchdog::check);
    m_timer.start();
}

std::chrono::milliseconds ModalWatchdog::defaultLimit() {
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("JJGZ_MODAL_WATCHDOG_MS", &ok);
    return std::chrono::milliseconds(ok ? ms : 5000);
}

void ModalWatchdog::check() {
    QWidget* popup = QApplication::activePopupWidget();
    QWidget* open = popup ? popup : QApplication::activeModalWidget();
    // A change of widget, or its destruction seen through the QPointer, starts the count over.
    if (open != m_seen) {
        m_seen = open;
        m_ticks = 0;
        return;
    }
    if (!open || ++m_ticks < m_ticksAllowed)
        return;

    ADD_FAILURE() << (popup ? "a popup" : "a modal dialog") << " stayed open " << m_limit.count()
                  << " ms with no one answering it and was closed: title \""
                  << open->windowTitle().toStdString() << "\", text \"" << textOf(open).toStdString() << '"';
    // Reset so whatever opens next starts its own count.
    m_seen = nullptr;
    m_ticks = 0;
    // done() rather than reject(): a window's own reject may ask again.
    if (auto* dialog = qobject_cast<QDialog*>(open))
        dialog->done(QDialog::Rejected);
    else
        open->close();
}
