/*
 * Converts between Qt date-time values and the stored text form: invalid values give empty text
 * and unreadable text gives an invalid QDateTime.
 */
#include "DateText.h"

namespace DateText {

QString fromDateTime(const QDateTime& value) {
    if (!value.isValid())
        return QString();
    // Converted to local time first, so a UTC value is stored as its local wall-clock time.
    return value.toLocalTime().toString(kFormat);
}

QString fromDate(const QDate& value) {
    if (!value.isValid())
        return QString();
    return value.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
}

QDateTime toDateTime(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QDateTime();
    // left(19) cuts fractional seconds, so a time written with milliseconds is read to the second.
    QDateTime dt = QDateTime::fromString(t.left(19), kFormat);
    if (dt.isValid())
        return dt;
    dt = QDateTime::fromString(t.left(19), Qt::ISODate);
    // An ISO text may carry an offset or "Z"; the result is turned into local time like the stored
    // form.
    if (dt.isValid())
        return dt.toLocalTime();
    const QDate d = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
    // Only a text of exactly ten characters counts as a date alone; anything trailing it is
    // rejected.
    if (d.isValid() && t.size() == 10)
        return QDateTime(d, QTime(0, 0));
    return QDateTime();
}

QString now() {
    return QDateTime::currentDateTime().toString(kFormat);
}

} // namespace DateText
