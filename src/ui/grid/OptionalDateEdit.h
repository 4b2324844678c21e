#pragma once

#include <QDate>
#include <QWidget>

class QLineEdit;
class QToolButton;

// A date box that may be empty, for dates a record need not have (a birth
// date, a hire date). The date is typed as 2024-05-06 or 20240506 (also
// 2024/5/6), or picked from a calendar that opens at the box's date or at
// today; Tab leaves the box as it leaves any text box. Text that is no date
// stays in the box, marked, and is reported once when the box is left.
class OptionalDateEdit : public QWidget {
    Q_OBJECT
public:
    explicit OptionalDateEdit(QWidget* parent = nullptr);

    // The date shown; invalid when the box is empty or holds no date.
    QDate date() const { return m_date; }
    // Shows `date`; an invalid date empties the box. Emits nothing.
    void setDate(const QDate& date);
    // Is the box empty or does it hold a date?
    bool hasAcceptableInput() const;
    QLineEdit* lineEdit() const { return m_edit; }
    QToolButton* calendarButton() const { return m_button; }

    // Reads typed text as a date: yyyy-MM-dd, yyyyMMdd or yyyy/M/d.
    static QDate parse(const QString& text);

signals:
    // The box was left or a day picked with another date (invalid: empty).
    void dateChanged(const QDate& date);
    // The box was left holding text that is no date.
    void invalidText(const QString& text);

private:
    void commit();
    // Shows `date` and reports it when it differs from the date before.
    void takeDate(const QDate& date);
    void showCalendar();

    QLineEdit* m_edit;
    QToolButton* m_button;
    QDate m_date;
};
