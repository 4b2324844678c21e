/*
 * Builds and checks 18-character identity numbers. make joins area, birth date and a zero-padded
 * sequence, then appends the weighted mod-11 check character that isValid recomputes.
 */
#include "IdentityNumber.h"

namespace IdentityNumber {

namespace {

bool allDigits(const QString& text) {
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    // An empty string has no digits and counts as false.
    return !text.isEmpty();
}

} // namespace

QChar checkCharacter(const QString& first17) {
    static const int weights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    static const char checks[] = "10X98765432";
    // Wrong length or any non-digit gives a null QChar, which isValid rejects.
    if (first17.size() != 17 || !allDigits(first17))
        return {};
    int sum = 0;
    for (int i = 0; i < 17; ++i)
        sum += (first17[i].unicode() - '0') * weights[i];
    // The remainder indexes the check table, so a remainder of 0 gives '1' and a remainder of 2
    // gives 'X'.
    return QLatin1Char(checks[sum % 11]);
}

QString make(const QString& area, const QDate& birth, int sequence) {
    const QString first17 = area + birth.toString(QStringLiteral("yyyyMMdd")) +
                            QStringLiteral("%1").arg(sequence, 3, 10, QLatin1Char('0'));
    return first17 + checkCharacter(first17);
}

QDate birthDate(const QString& number) {
    if (number.size() != 18)
        return {};
    // Characters 7 to 14 hold the date; an impossible date such as a 13th month yields an invalid
    // QDate.
    return QDate::fromString(number.mid(6, 8), QStringLiteral("yyyyMMdd"));
}

bool isValid(const QString& number) {
    if (number.size() != 18 || !birthDate(number).isValid())
        return false;
    const QChar check = checkCharacter(number.left(17));
    // toUpper accepts a lowercase x as the check.
    return !check.isNull() && number[17].toUpper() == check;
}

bool isMale(const QString& number) {
    // The character at index 16 is the last sequence digit, and its parity decides.
    return number.size() >= 17 && (number[16].unicode() - '0') % 2 == 1;
}

} // namespace IdentityNumber
