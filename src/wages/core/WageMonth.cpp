/*
 * Checks a year and month and shows them as the six-digit yyyymm text, and gives the month's first
 * and last second. Only of and containing call the private constructor, and fromText goes through
 * of.
 */
#include "WageMonth.h"

std::optional<WageMonth> WageMonth::of(int year, int month) {
    if (year < 1 || year > 9999 || month < 1 || month > 12)
        return std::nullopt;
    return WageMonth(year, month);
}

std::optional<WageMonth> WageMonth::fromText(const QString& text) {
    if (text.size() != 6)
        return std::nullopt;
    // Only ASCII digits pass, so a sign or a space rejects the text. "202413" passes this loop,
    // but of then rejects month 13.
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    return of(text.left(4).toInt(), text.mid(4).toInt());
}

WageMonth WageMonth::containing(const QDate& date) {
    return WageMonth(date.year(), date.month());
}

QString WageMonth::text() const {
    return yearText() + monthText();
}

QString WageMonth::yearText() const {
    return QStringLiteral("%1").arg(m_year, 4, 10, QLatin1Char('0'));
}

QString WageMonth::monthText() const {
    return QStringLiteral("%1").arg(m_month, 2, 10, QLatin1Char('0'));
}

QDateTime WageMonth::firstInstant() const {
    return QDateTime(QDate(m_year, m_month, 1), QTime(0, 0, 0));
}

QDateTime WageMonth::lastInstant() const {
    const QDate first(m_year, m_month, 1);
    // For 2024-02 the first day is 1 Feb and daysInMonth is 29; adding 28 days gives 29 Feb at
    // 23:59:59.
    return QDateTime(first.addDays(first.daysInMonth() - 1), QTime(23, 59, 59));
}
