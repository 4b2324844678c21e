#include "ExcelValueText.h"

#include <QDate>
#include <QDateTime>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace ExcelValueText {

QString general(double value) {
    if (!std::isfinite(value))
        return QString();
    if (value == 0)
        return QStringLiteral("0");
    // Round to 15 significant digits first, as the spreadsheet shows them, so
    // that the binary noise of 0.1+0.2 does not reach the text.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.14e", value);
    double rounded = value;
    std::from_chars(buffer, buffer + std::strlen(buffer), rounded);
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed);
    if (result.ec != std::errc())
        return QString();
    return QString::fromLatin1(buffer, int(result.ptr - buffer));
}

std::optional<double> parseNumber(const char* text) {
    const char* begin = text;
    const char* end = text + std::strlen(text);
    while (begin < end && (*begin == ' ' || *begin == '\t' || *begin == '\n' || *begin == '\r'))
        ++begin;
    while (end > begin && (end[-1] == ' ' || end[-1] == '\t' || end[-1] == '\n' || end[-1] == '\r'))
        --end;
    if (begin == end)
        return std::nullopt;
    double value = 0;
    const auto result = std::from_chars(begin, end, value, std::chars_format::general);
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

FormatKind formatKind(int builtinId, const QString& code) {
    if ((builtinId >= 14 && builtinId <= 17) || (builtinId >= 27 && builtinId <= 31) ||
        (builtinId >= 34 && builtinId <= 36) || (builtinId >= 50 && builtinId <= 58))
        return FormatKind::Date;
    if (builtinId == 22)
        return FormatKind::DateTime;
    if ((builtinId >= 18 && builtinId <= 21) || builtinId == 32 || builtinId == 33 ||
        (builtinId >= 45 && builtinId <= 47))
        return FormatKind::Time;
    if (builtinId < 164 && code.isEmpty())
        return FormatKind::Number;

    // Only the first section (for positive numbers) decides.
    bool date = false;
    bool time = false;
    bool quoted = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (quoted) {
            quoted = c != QLatin1Char('"');
            continue;
        }
        if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
            ++i; // an escaped or padding character
        } else if (c == QLatin1Char('[')) {
            // Colours and conditions are skipped; [h], [m], [s] are elapsed times.
            const qsizetype close = code.indexOf(QLatin1Char(']'), i);
            const QString inner = code.mid(i + 1, close < 0 ? -1 : close - i - 1).toLower();
            if (!inner.isEmpty() && inner.count(inner[0]) == inner.size() &&
                (inner[0] == QLatin1Char('h') || inner[0] == QLatin1Char('m') ||
                 inner[0] == QLatin1Char('s')))
                time = true;
            if (close < 0)
                break;
            i = close;
        } else if (c == QLatin1Char(';')) {
            break;
        } else {
            const QChar l = c.toLower();
            if (l == QLatin1Char('y') || l == QLatin1Char('d'))
                date = true;
            else if (l == QLatin1Char('h') || l == QLatin1Char('s'))
                time = true;
        }
    }
    if (date && time)
        return FormatKind::DateTime;
    if (date)
        return FormatKind::Date;
    if (time)
        return FormatKind::Time;
    return FormatKind::Number;
}

std::optional<QString> serialText(double serial, FormatKind kind, bool date1904) {
    if (kind == FormatKind::Number || !std::isfinite(serial) || serial < 0 || serial >= 2958466)
        return std::nullopt;
    const qint64 seconds = std::llround(serial * 86400.0);
    qint64 days = seconds / 86400;
    const qint64 secondOfDay = seconds % 86400;
    QDate date;
    if (date1904) {
        date = QDate(1904, 1, 1).addDays(days);
    } else {
        // The 1900 system counts a 29 February 1900 that never was: serial 1
        // is 1 January 1900, serial 61 is 1 March 1900.
        date = days >= 61 ? QDate(1899, 12, 30).addDays(days) : QDate(1899, 12, 31).addDays(days);
    }
    if (date.year() > 9999)
        return std::nullopt;
    const QTime time = QTime(0, 0).addSecs(int(secondOfDay));
    switch (kind) {
    case FormatKind::Date:
        return date.toString(QStringLiteral("yyyy-MM-dd"));
    case FormatKind::Time:
        return time.toString(QStringLiteral("HH:mm:ss"));
    case FormatKind::DateTime:
        return date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') +
               time.toString(QStringLiteral("HH:mm:ss"));
    case FormatKind::Number:
        break;
    }
    return std::nullopt;
}

} // namespace ExcelValueText
