/*
 * Rounds money to 0, 1 or 2 decimals and finds which of those roundings turns a total into a paid
 * amount. The long double overload rounds on the decimal text of the value rather than on its
 * binary form, so a written ...5 rounds away from zero. The Money overload and PaidRounding rely
 * on Money::rounded.
 */
#include "WageRounding.h"

#include <QString>

#include <cstdio>
#include <cstdlib>

double RoundByMode(quint16 mode, long double value) {
    // 18 significant digits: d.ddddddddddddddddde±x
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17Le", value);
    const QString text = QString::fromLatin1(buf);
    const bool negative = text.startsWith(QLatin1Char('-'));
    const QString mantissa =
        text.section(QLatin1Char('e'), 0, 0).remove(QLatin1Char('-')).remove(QLatin1Char('.'));
    const int exponent = text.section(QLatin1Char('e'), 1, 1).toInt();
    // digits[0] stands for 10^exponent; keep those down to 10^-mode.
    const int keep = exponent + 1 + mode;
    // A negative keep means the value is below a tenth of the kept unit, e.g. exponent -4 with
    // mode 2 is under 0.001, so it can never round up to 0.01.
    if (keep < 0)
        return 0.0;
    QString digits = mantissa.left(keep);
    while (digits.size() < keep)
        digits.append(QLatin1Char('0'));
    const bool up = keep < mantissa.size() && mantissa[keep] >= QLatin1Char('5');
    // Add one unit of the last kept place, carrying leftwards.
    if (up) {
        int i = digits.size() - 1;
        // Trailing nines become zeros; when every digit was a nine the loop ends at -1 and a
        // leading 1 is added, e.g. "99" becomes "100".
        while (i >= 0 && digits[i] == QLatin1Char('9')) {
            digits[i] = QLatin1Char('0');
            --i;
        }
        if (i >= 0)
            digits[i] = QChar(digits[i].unicode() + 1);
        else
            digits.prepend(QLatin1Char('1'));
    }
    // With keep 0 and no round-up nothing is kept. For 0.006 at mode 2, keep is 0 but the digit
    // '6' rounds up, and the prepend gives "1", i.e. 0.01.
    if (digits.isEmpty())
        digits = QStringLiteral("0");
    const QString number =
        (negative ? QStringLiteral("-") : QString()) + digits + QStringLiteral("e-") + QString::number(mode);
    return std::strtod(number.toLatin1().constData(), nullptr);
}

Money RoundByMode(quint16 mode, Money value) {
    return value.rounded(mode);
}

std::optional<int> PaidRounding(Money total, Money paid) {
    // Fen is tried first, so a paid amount equal to the total at two decimals reports 2 even when
    // it also matches jiao or yuan.
    for (int decimals = 2; decimals >= 0; --decimals)
        if (total.rounded(decimals) == paid)
            return decimals;
    return std::nullopt;
}

QString RoundingUnit(int decimals) {
    return decimals >= 2 ? QStringLiteral("分") : decimals == 1 ? QStringLiteral("角") : QStringLiteral("元");
}
