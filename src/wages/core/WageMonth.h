#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// A wage month: the month a payment batch, a budget or a monthly wage sheet
// belongs to. Its text is the six characters yyyymm that batch numbers start
// with and that sfgzb.ny and the monthly sheet store.
class WageMonth {
public:
    // Year 1..9999, month 1..12; nothing otherwise.
    static std::optional<WageMonth> of(int year, int month);
    // "yyyymm" naming a real month; nothing otherwise.
    static std::optional<WageMonth> fromText(const QString& text);
    // The month of a date.
    static WageMonth containing(const QDate& date);

    int year() const { return m_year; }
    int month() const { return m_month; }
    // "202403".
    QString text() const;
    // "2024" and "03", as captions show them.
    QString yearText() const;
    QString monthText() const;
    // 00:00:00 of the first day and 23:59:59 of the last day.
    QDateTime firstInstant() const;
    QDateTime lastInstant() const;

    bool operator==(const WageMonth&) const = default;

private:
    WageMonth(int year, int month) : m_year(year), m_month(month) {}

    int m_year;
    int m_month;
};
