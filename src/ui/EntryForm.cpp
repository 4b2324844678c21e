/*
 * Implements the entry-window shell: the constructor stacks the content layout over the status bar
 * and sets up Enter to move between boxes. Look-ups are stored per box and run from the event
 * filter when a box loses the focus, while save checks are kept in a list and run in order by
 * checkBeforeSave. The m_refusing flag links the filter to the message it shows, so a look-up does
 * not run again while its own refusal is on screen.
 */
#include "EntryForm.h"

#include "EnterMovesFocus.h"
#include "Messages.h"
#include "NumberValidator.h"
#include "StatusPanels.h"

#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

EntryForm::EntryForm(UiServices& services, const QString& title, QWidget* parent)
    : QWidget(parent), m_services(services), m_content(new QVBoxLayout), m_statusBar(new StatusPanels(this)) {
    // The form frees itself when it is closed, so callers must not keep its pointer afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    // The bottom margin of 0 keeps the status bar flush with the window's lower edge.
    layout->setContentsMargins(4, 4, 4, 0);
    // Stretch 1 gives the content all spare height; the status bar keeps its natural height.
    layout->addLayout(m_content, 1);
    layout->addWidget(m_statusBar);
    EnterMovesFocus::install(this);
}

void EntryForm::setLookUp(QLineEdit* box, LookUp lookUp) {
    // A second call for the same box replaces its earlier look-up.
    m_lookUps.insert(box, std::move(lookUp));
    box->installEventFilter(this);
}

void EntryForm::addSaveCheck(std::function<bool()> passes, const QString& message, QWidget* focus) {
    m_checks.append({std::move(passes), message, focus});
}

// Stops at the first failing check, so only one message is shown; with no checks added it returns
// true.
bool EntryForm::checkBeforeSave() {
    for (const Check& check : m_checks) {
        if (check.passes())
            continue;
        m_services.messages.show(check.message);
        if (check.focus)
            check.focus->setFocus();
        return false;
    }
    return true;
}

void EntryForm::makeNumberBox(QLineEdit* box, NumberKind kind) {
    // The validator is parented to the box and is freed with it.
    box->setValidator(new NumberValidator(kind, box));
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void EntryForm::setStatusText(const QString& text) {
    m_statusBar->setText(text);
}

QString EntryForm::statusText() const {
    return m_statusBar->text();
}

QLabel* EntryForm::addStatusPanel(const QString& text) {
    return m_statusBar->addPanel(text);
}

bool EntryForm::eventFilter(QObject* watched, QEvent* event) {
    // While a refusal is being shown the box loses the focus to the message
    // box; that must not run the look-up again.
    if (event->type() == QEvent::FocusOut && !m_refusing && m_lookUps.contains(watched) &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        // The cast holds because only QLineEdits are registered through setLookUp.
        auto* box = static_cast<QLineEdit*>(watched);
        const QString refusal = m_lookUps.value(watched)(box->text());
        if (!refusal.isEmpty()) {
            m_refusing = true;
            m_services.messages.show(refusal);
            m_refusing = false;
            // After the focus change under way has ended.
            QMetaObject::invokeMethod(
                box, [box] { box->setFocus(); }, Qt::QueuedConnection);
        }
    }
    // The event is never swallowed, so the box still handles its own focus-out.
    return QWidget::eventFilter(watched, event);
}
