/*
 * Multiplies a typed quantity by a typed unit price without floating point. The quantity is read
 * into an integer of digits plus a count of decimals, and the price into Money units at four
 * decimals. The two integers are multiplied and the product is written back as plain decimal text.
 */
#include "PieceWorkAmount.h"

#include "Money.h"
#include "NumberText.h"

namespace {

// A decimal number as digits and the count of decimals among them.
struct Decimal {
    // 128 bits hold an 18-digit quantity multiplied by a price's units without overflow.
    __int128 digits = 0;
    int decimals = 0;
};

// Reads "12", "-3.25", ".5" and "7." exactly; exponents and anything else
// that is not plain decimal text give nothing. Up to 18 significant digits, so that the product with a price
// fits.
std::optional<Decimal> readDecimal(const QString& text) {
    QString t = text.trimmed();
    bool negative = false;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        negative = t.startsWith(QLatin1Char('-'));
        t.remove(0, 1);
    }
    Decimal d;
    bool point = false;
    int significant = 0;
    bool anyDigit = false;
    for (QChar c : t) {
        if (c == QLatin1Char('.') && !point) {
            point = true;
        } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            anyDigit = true;
            // Leading zeros are not significant: "0.05" counts one significant digit but has two
            // decimals.
            if (d.digits != 0 || c != QLatin1Char('0'))
                ++significant;
            if (significant > 18)
                return std::nullopt;
            d.digits = d.digits * 10 + (c.unicode() - '0');
            if (point)
                ++d.decimals;
        } else {
            return std::nullopt;
        }
    }
    // A sign or a point with no digit, such as "-" or ".", gives nothing.
    if (!anyDigit)
        return std::nullopt;
    if (negative)
        d.digits = -d.digits;
    return d;
}

QString toText(__int128 digits, int decimals) {
    const bool negative = digits < 0;
    if (negative)
        digits = -digits;
    QString text;
    do {
        text.prepend(QChar(char('0' + int(digits % 10))));
        digits /= 10;
    } while (digits != 0);
    // Zeros are padded so that at least one digit stands before the point. For example, digits 125
    // with 4 decimals become "00125", then "0.0125".
    while (text.size() <= decimals)
        text.prepend(QLatin1Char('0'));
    if (decimals > 0) {
        text.insert(text.size() - decimals, QLatin1Char('.'));
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    if (negative && text != QStringLiteral("0"))
        text.prepend(QLatin1Char('-'));
    return text;
}

} // namespace

std::optional<QString> PieceAmountText(const QString& quantity, const QString& unitPrice) {
    if (!isNumberText(quantity) || !isNumberText(unitPrice))
        return std::nullopt;
    bool ok = false;
    const Money price = Money::fromString(unitPrice, &ok);
    const std::optional<Decimal> q = readDecimal(quantity);
    if (!ok || !q)
        return std::nullopt;
    // Quantity "2.5" gives 25 with 1 decimal and price "3" gives 30000 units, so the product is
    // 750000 with 5 decimals. That is written as "7.50000" and stripped to "7.5".
    return toText(q->digits * price.units(), q->decimals + 4);
}
