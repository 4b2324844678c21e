/*
 * Implements an optional date box: a line edit with a calendar button, whose date is read from
 * typed text when editing ends or taken from a calendar popup. parse turns text into a QDate;
 * commit and the calendar both go through takeDate, which shows the date and emits dateChanged
 * only when it differs from the one before. setDate shows a date without emitting, and text that
 * reads as no date is coloured as a warning.
 */
#include "OptionalDateEdit.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kFormat = QStringLiteral("yyyy-MM-dd");

} // namespace

OptionalDateEdit::OptionalDateEdit(QWidget* parent)
    : QWidget(parent), m_edit(new QLineEdit(this)), m_button(new QToolButton(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_button);
    m_edit->setPlaceholderText(QStringLiteral("年-月-日"));
    // Ten characters hold the longest accepted form, yyyy-MM-dd.
    m_edit->setMaxLength(10);
    m_button->setText(QStringLiteral("…"));
    m_button->setToolTip(QStringLiteral("从日历中选择日期"));
    // The button takes no focus, so clicking it does not end editing in the line edit.
    m_button->setFocusPolicy(Qt::NoFocus);
    setFocusProxy(m_edit);
    // Checked once when editing ends rather than on each key.
    connect(m_edit, &QLineEdit::editingFinished, this, &OptionalDateEdit::commit);
    // textEdited comes only from typing, not from setText, so the warning colour tracks what the
    // user types.
    connect(m_edit, &QLineEdit::textEdited, this, [this] {
        m_edit->setStyleSheet(hasAcceptableInput() ? QString() : QStringLiteral("color: #b00000;"));
    });
    connect(m_button, &QToolButton::clicked, this, &OptionalDateEdit::showCalendar);
}

QDate OptionalDateEdit::parse(const QString& text) {
    const QString t = text.trimmed();
    static const QRegularExpression compact(QStringLiteral("^\\d{8}$"));
    // Eight digits are read as year, month and day: "20240506" gives 6 May 2024; a bad month or
    // day gives an invalid date.
    if (compact.match(t).hasMatch())
        return QDate::fromString(t, QStringLiteral("yyyyMMdd"));
    static const QRegularExpression parts(QStringLiteral("^(\\d{4})[-/.](\\d{1,2})[-/.](\\d{1,2})$"));
    const QRegularExpressionMatch m = parts.match(t);
    if (!m.hasMatch())
        return QDate();
    // A date that does not exist, such as 2024-02-30, gives an invalid QDate, which callers treat
    // as no date.
    return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

void OptionalDateEdit::setDate(const QDate& date) {
    m_date = date.isValid() ? date : QDate();
    // Every date shown is rewritten as yyyy-MM-dd, so "2024/5/6" reads back as 2024-05-06.
    m_edit->setText(m_date.isValid() ? m_date.toString(kFormat) : QString());
    // A date set from outside clears any warning colour.
    m_edit->setStyleSheet(QString());
}

bool OptionalDateEdit::hasAcceptableInput() const {
    const QString t = m_edit->text().trimmed();
    return t.isEmpty() || parse(t).isValid();
}

void OptionalDateEdit::commit() {
    const QString t = m_edit->text().trimmed();
    const QDate date = parse(t);
    // Empty text is not an error: it falls through and clears the date.
    if (!t.isEmpty() && !date.isValid()) {
        m_edit->setStyleSheet(QStringLiteral("color: #b00000;"));
        emit invalidText(t);
        return;
    }
    takeDate(date);
}

void OptionalDateEdit::takeDate(const QDate& date) {
    const QDate before = m_date;
    setDate(date);
    if (m_date != before)
        emit dateChanged(m_date);
}

void OptionalDateEdit::showCalendar() {
    // A Qt::Popup closes when the user clicks elsewhere, and WA_DeleteOnClose then frees it with
    // its calendar and connections.
    auto* popup = new QWidget(this, Qt::Popup);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setObjectName(QStringLiteral("CalendarPopup"));
    auto* calendar = new QCalendarWidget(popup);
    calendar->setObjectName(QStringLiteral("Calendar"));
    calendar->setSelectedDate(m_date.isValid() ? m_date : QDate::currentDate());
    auto* layout = new QVBoxLayout(popup);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(calendar);
    const auto pick = [this, popup](const QDate& day) {
        takeDate(day);
        popup->close();
        m_edit->setFocus();
    };
    // clicked covers a mouse pick and activated covers Enter or a double-click; both take the day
    // and close the popup.
    connect(calendar, &QCalendarWidget::clicked, popup, pick);
    connect(calendar, &QCalendarWidget::activated, popup, pick);
    // Opens just below the box.
    popup->move(mapToGlobal(QPoint(0, height())));
    popup->show();
    calendar->setFocus();
}
