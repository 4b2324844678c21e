/*
 * Formats stored values for grid cells: money trimmed to two to four decimals, doubles in their
 * shortest form, midnight timestamps as bare dates, and plain decimals padded to two places.
 */
#include "CellText.h"

#include "Money.h"

#include <QLocale>

QString cellText(const QVariant& v, bool currency) {
    if (v.isNull())
        return QString();
    if (currency) {
        QString t = Money::fromDouble(v.toDouble()).toString(4);
        const int point = t.indexOf(QLatin1Char('.'));
        // Trailing zeros are removed only while more than two decimals remain, so 51.0000 becomes
        // 51.00 and 23.5000 becomes 23.50.
        while (point >= 0 && t.size() - point > 3 && t.endsWith(QLatin1Char('0')))
            t.chop(1);
        return t;
    }
    if (v.metaType().id() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    const QString s = v.toString();
    if (s.size() == 19 && s.endsWith(QStringLiteral(" 00:00:00")) && s[4] == QLatin1Char('-') &&
        s[7] == QLatin1Char('-'))
        return s.left(10);
    return s;
}

QString moneyText(const QString& plainDecimal) {
    const qsizetype point = plainDecimal.indexOf(QLatin1Char('.'));
    if (point < 0)
        return plainDecimal + QStringLiteral(".00");
    // For example, 23.5 has one decimal, so one zero is added to give 23.50.
    if (plainDecimal.size() - point - 1 < 2)
        return plainDecimal + QString(2 - (plainDecimal.size() - point - 1), QLatin1Char('0'));
    return plainDecimal;
}

QVariant cellAlignment(const QVariant& v) {
    const int t = v.metaType().id();
    if (t == QMetaType::Double || t == QMetaType::LongLong || t == QMetaType::Int)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return QVariant();
}
