#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// Date-time values are stored and bound as text "yyyy-MM-dd HH:mm:ss" in
// local time, so that text comparison orders them like time; dates alone
// stand at 00:00:00.
namespace DateText {

inline const QString kFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

QString fromDateTime(const QDateTime& value);
QString fromDate(const QDate& value);
// Reads the stored form; also accepts "yyyy-MM-dd", "yyyy-MM-ddTHH:mm:ss" and
// fractional seconds. Invalid for anything else.
QDateTime toDateTime(const QString& text);
// The current local time in the stored form, to the second.
QString now();

} // namespace DateText
