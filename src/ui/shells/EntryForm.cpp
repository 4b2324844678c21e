/*
 * Base widget for data-entry windows. The constructor stacks a content layout above a StatusPanels
 * bar and installs Enter-to-next-box handling. setFields builds captioned boxes from EntryField
 * descriptions through makeField and makeBox, and keeps the named ones for lineBox, dateBox and
 * remarkBox. Look-ups are stored per line box and run from eventFilter when the focus leaves that
 * box, while checkBeforeSave runs the save checks in the order they were added. After a successful
 * save a subclass calls saveSucceeded, which sets the status text and then calls its resetEntry
 * override.
 */
#include "EntryForm.h"

#include "CharacterLimit.h"
#include "EnterMovesFocus.h"
#include "Messages.h"
#include "NumberValidator.h"
#include "StatusPanels.h"

#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

EntryForm::EntryForm(UiServices& services, const QString& title, QWidget* parent)
    : QWidget(parent), m_services(services), m_content(new QVBoxLayout), m_statusBar(new StatusPanels(this)) {
    // Closing the window destroys the form, so any pointer to it or its boxes held elsewhere is
    // dangling after close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 0);
    // Stretch 1 gives the content all spare height while the status bar keeps its natural height;
    // the bottom margin of 0 puts the bar on the window edge.
    layout->addLayout(m_content, 1);
    layout->addWidget(m_statusBar);
    EnterMovesFocus::install(this);
}

void EntryForm::setLookUp(QLineEdit* box, LookUp lookUp) {
    // Keyed by QObject* so eventFilter can find the look-up from `watched`; a second call for the
    // same box replaces the earlier look-up.
    m_lookUps.insert(box, std::move(lookUp));
    box->installEventFilter(this);
}

void EntryForm::addSaveCheck(std::function<bool()> passes, const QString& message, QWidget* focus) {
    m_checks.append({std::move(passes), message, focus});
}

// Stops at the first failing check, so only one message is shown per save attempt; with no checks
// added it returns true.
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
    // The validator is parented to the box and is deleted with it.
    box->setValidator(new NumberValidator(kind, box));
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

QWidget* EntryForm::makeField(const EntryField& field, QWidget* owner) {
    // For an Own field this renames the window's own widget whenever an object name is given.
    QWidget* widget = makeBox(field, owner);
    if (!field.objectName.isEmpty())
        widget->setObjectName(field.objectName);
    return widget;
}

QWidget* EntryForm::makeBox(const EntryField& field, QWidget* owner) {
    switch (field.kind) {
    case EntryField::Kind::Own:
        // Returned as given; `owner` is not applied to it and no other field setting is used.
        return field.widget;
    case EntryField::Kind::Date: {
        // Starts at the current date and time; the display format shows only the date part.
        auto* date = new QDateTimeEdit(QDateTime::currentDateTime(), owner);
        date->setDisplayFormat(QStringLiteral("yyyy年M月d日"));
        date->setCalendarPopup(true);
        date->setReadOnly(field.readOnly);
        return date;
    }
    case EntryField::Kind::Remark: {
        auto* remark = new QPlainTextEdit(owner);
        remark->setTabChangesFocus(true);
        if (field.size > 0)
            remark->setMaximumHeight(remark->fontMetrics().height() * field.size);
        remark->setReadOnly(field.readOnly);
        return remark;
    }
    case EntryField::Kind::Text:
    case EntryField::Kind::Number:
        break;
    }
    auto* box = new QLineEdit(owner);
    // A pattern takes precedence over the number kind; NumberKind::None with no pattern leaves the
    // box without a validator. `size` is ignored for Number.
    if (field.kind == EntryField::Kind::Number) {
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (!field.pattern.isEmpty())
            box->setValidator(new QRegularExpressionValidator(QRegularExpression(field.pattern), box));
        else if (field.number != NumberKind::None)
            box->setValidator(new NumberValidator(field.number, box));
    } else if (field.size > 0) {
        limitCharacters(box, field.size);
    }
    if (field.readOnly) {
        box->setReadOnly(true);
        // NoFocus keeps Tab and Enter from stopping on read-only line boxes; read-only Date and
        // Remark boxes keep their focus policy.
        box->setFocusPolicy(Qt::NoFocus);
    }
    return box;
}

void EntryForm::setFields(const QList<EntryField>& fields, const QList<QPushButton*>& buttons) {
    auto* form = new QFormLayout;
    QList<QWidget*> tabOrder;
    for (const EntryField& field : fields) {
        QWidget* widget = makeField(field, this);
        if (!field.objectName.isEmpty())
            m_fields.insert(field.objectName, widget);
        form->addRow(field.caption, widget);
        // An Own field joins the tab order through its focus part; when that is null, the field is
        // left out.
        QWidget* focus = field.kind == EntryField::Kind::Own ? field.focus : widget;
        if (focus && !field.readOnly)
            tabOrder << focus;
    }
    // The boxes keep a readable width when the window is made wide.
    auto* boxes = new QWidget(this);
    auto* boxesLayout = new QVBoxLayout(boxes);
    boxesLayout->setContentsMargins(0, 0, 0, 0);
    boxesLayout->addLayout(form);
    boxes->setMaximumWidth(560);
    m_content->addWidget(boxes);
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* button : buttons) {
        // Stops a button from becoming the default button that Enter would press; Enter is meant
        // to move between boxes instead.
        button->setAutoDefault(false);
        row->addWidget(button);
    }
    boxesLayout->addLayout(row);
    // The trailing stretch keeps the box column at the top when the window is taller than the
    // boxes.
    m_content->addStretch();
    if (!buttons.isEmpty())
        tabOrder << buttons.first();
    // Links consecutive pairs: for [a, b, c, button] it sets a→b, b→c and c→button. Only the first
    // button is part of the chain.
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    if (!tabOrder.isEmpty())
        tabOrder.first()->setFocus();
}

QLineEdit* EntryForm::lineBox(const QString& objectName) const {
    // An unknown name gives a null widget, and a widget of another type fails the cast, so either
    // way the caller receives null.
    return qobject_cast<QLineEdit*>(m_fields.value(objectName));
}

QDateTimeEdit* EntryForm::dateBox(const QString& objectName) const {
    return qobject_cast<QDateTimeEdit*>(m_fields.value(objectName));
}

QPlainTextEdit* EntryForm::remarkBox(const QString& objectName) const {
    return qobject_cast<QPlainTextEdit*>(m_fields.value(objectName));
}

bool EntryForm::confirmWorkDate(const QDate& workDate) {
    // Today and earlier dates pass without a question; the user is asked only about dates after
    // today.
    return workDate <= QDate::currentDate() ||
           m_services.messages.ask(QStringLiteral("加工日期晚于今天，确定吗?"));
}

void EntryForm::saveSucceeded() {
    setStatusText(QStringLiteral("保存成功!"));
    // The status is set before resetEntry, so an override can replace the status text.
    resetEntry();
}

void EntryForm::saveFailed() {
    setStatusText(QStringLiteral("保存失败!"));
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
        auto* box = static_cast<QLineEdit*>(watched);
        const QString refusal = m_lookUps.value(watched)(box->text());
        if (!refusal.isEmpty()) {
            // The flag is set only around show, so later focus-outs of any box run their look-ups
            // as usual.
            m_refusing = true;
            m_services.messages.show(refusal);
            m_refusing = false;
            // After the focus change under way has ended.
            QMetaObject::invokeMethod(
                box, [box] { box->setFocus(); }, Qt::QueuedConnection);
        }
    }
    // The event is never consumed; the focus still leaves the box even when the box is refused,
    // and is only given back afterwards.
    return QWidget::eventFilter(watched, event);
}
