#include "Money.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Divides rounding half away from zero.
qint64 divideRounded(qint64 value, qint64 divisor) {
    const qint64 q = value / divisor;
    const qint64 r = value % divisor;
    if (2 * std::llabs(r) >= divisor)
        return value < 0 ? q - 1 : q + 1;
    return q;
}

qint64 pow10(int n) {
    qint64 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

} // namespace

Money Money::fromDouble(double yuan) {
    if (!std::isfinite(yuan))
        return Money();
    // Rounding through the shortest decimal text avoids 0.285 → 0.2849999…
    // turning into 2849 units.
    return fromString(QString::number(yuan, 'g', QLocale::FloatingPointShortest));
}

Money Money::fromString(const QString& text, bool* ok) {
    QString t = text.trimmed();
    bool neg = false;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        neg = t.startsWith(QLatin1Char('-'));
        t.remove(0, 1);
    }
    int exponent = 0;
    const int e = t.indexOf(QLatin1Char('e'), 0, Qt::CaseInsensitive);
    if (e >= 0) {
        bool expOk = false;
        exponent = t.mid(e + 1).toInt(&expOk);
        if (!expOk) {
            if (ok)
                *ok = false;
            return Money();
        }
        t.truncate(e);
    }
    QString digits;
    int decimals = 0;
    bool seenPoint = false;
    for (QChar c : t) {
        if (c == QLatin1Char('.') && !seenPoint) {
            seenPoint = true;
        } else if (c.isDigit()) {
            digits.append(c);
            if (seenPoint)
                ++decimals;
        } else {
            if (ok)
                *ok = false;
            return Money();
        }
    }
    if (digits.isEmpty()) {
        if (ok)
            *ok = false;
        return Money();
    }
    decimals -= exponent;
    // Keep four decimals plus one guard digit; later digits only matter for a
    // tie, which needs them all zero.
    while (decimals < 4) {
        digits.append(QLatin1Char('0'));
        ++decimals;
    }
    const int cut = digits.size() - (decimals - 4);
    QString kept = digits.left(cut);
    const QString dropped = digits.mid(cut);
    if (kept.isEmpty())
        kept = QStringLiteral("0");
    // Strip leading zeros so the length check sees significant digits only.
    while (kept.size() > 1 && kept.front() == QLatin1Char('0'))
        kept.remove(0, 1);
    if (kept.size() > 18) {
        if (ok)
            *ok = false;
        return Money();
    }
    qint64 units = kept.toLongLong();
    if (!dropped.isEmpty() && dropped.front() >= QLatin1Char('5'))
        ++units;
    if (ok)
        *ok = true;
    return Money(neg ? -units : units);
}

QString Money::toString(int decimals) const {
    decimals = std::clamp(decimals, 0, 4);
    const qint64 scaled = divideRounded(m_units, pow10(4 - decimals));
    const qint64 whole = std::llabs(scaled) / pow10(decimals);
    const qint64 frac = std::llabs(scaled) % pow10(decimals);
    QString out = (scaled < 0 ? QStringLiteral("-") : QString()) + QString::number(whole);
    if (decimals > 0)
        out += QLatin1Char('.') + QStringLiteral("%1").arg(frac, decimals, 10, QLatin1Char('0'));
    return out;
}

Money Money::rounded(int decimals) const {
    decimals = std::clamp(decimals, 0, 4);
    const qint64 step = pow10(4 - decimals);
    return Money(divideRounded(m_units, step) * step);
}

Money Money::times(double quantity) const {
    // A quantity with at most four decimals (the usual case) is scaled to
    // ten-thousandths and multiplied as an integer, which is exact. Any other
    // quantity is taken as stored, not cut to four decimals first, and
    // multiplied in extended precision. Either way the product is rounded
    // once, half away from zero.
    const Money q = fromDouble(quantity);
    if (q.toDouble() == quantity) {
        const __int128 product = static_cast<__int128>(q.m_units) * m_units;
        const __int128 divisor = kScale;
        __int128 quotient = product / divisor;
        const __int128 rest = product % divisor;
        if (2 * (rest < 0 ? -rest : rest) >= divisor)
            quotient += product < 0 ? -1 : 1;
        return Money(static_cast<qint64>(quotient));
    }
    return Money(static_cast<qint64>(std::llroundl(static_cast<long double>(quantity) * m_units)));
}
