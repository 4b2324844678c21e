/*
 * Checks and builds 18-character resident identity numbers. check runs its tests in a fixed order
 * (length, characters, region, birth date, check character) and returns the first that fails, so
 * problemText names only one fault and isValid is check finding none. make joins area, birth date
 * and a zero-padded sequence, then appends checkCharacter of those 17 characters. allDigits and
 * the province table are the local helpers behind checkCharacter and isPlausibleRegion.
 */
#include "IdentityNumber.h"

#include <algorithm>

namespace IdentityNumber {

namespace {

// Only ASCII '0' to '9' count, unlike QChar::isDigit, which would also accept other scripts'
// digits.
bool allDigits(const QString& text) {
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    // Empty text is never all digits, so an empty area or number fails here.
    return !text.isEmpty();
}

// The first two digits of the provinces, autonomous regions, municipalities
// and special regions in the national division codes.
constexpr int kProvinces[] = {11, 12, 13, 14, 15, 21, 22, 23, 31, 32, 33, 34, 35, 36, 37, 41, 42,
                              43, 44, 45, 46, 50, 51, 52, 53, 54, 61, 62, 63, 64, 65, 71, 81, 82};

} // namespace

QChar checkCharacter(const QString& first17) {
    static const int weights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    static const char checks[] = "10X98765432";
    // The guard lets the loop below index 17 digits without further checks.
    if (first17.size() != 17 || !allDigits(first17))
        return {};
    int sum = 0;
    for (int i = 0; i < 17; ++i)
        sum += (first17[i].unicode() - '0') * weights[i];
    // The remainder lies in 0 to 10, one index into the 11 characters of checks; a remainder of 2,
    // for example, gives 'X'.
    return QLatin1Char(checks[sum % 11]);
}

QString make(const QString& area, const QDate& birth, int sequence) {
    // The sequence is padded to three digits, so 7 becomes "007".
    const QString first17 = area + birth.toString(QStringLiteral("yyyyMMdd")) +
                            QStringLiteral("%1").arg(sequence, 3, 10, QLatin1Char('0'));
    return first17 + checkCharacter(first17);
}

bool isPlausibleRegion(const QString& area) {
    if (area.size() != 6 || !allDigits(area))
        return false;
    // For "110101" the province 11 is in the table and "0101" is not "0000", so the area passes;
    // "110000" fails on the district.
    const int province = area.left(2).toInt();
    return std::find(std::begin(kProvinces), std::end(kProvinces), province) != std::end(kProvinces) &&
           area.mid(2) != QStringLiteral("0000");
}

QDate birthDate(const QString& number) {
    if (number.size() != 18)
        return {};
    // Characters 7 to 14 are read as yyyyMMdd; a day that does not exist, such as "19990230",
    // gives an invalid date.
    return QDate::fromString(number.mid(6, 8), QStringLiteral("yyyyMMdd"));
}

// The order matters: birthDate is reached only with 18 characters, and checkCharacter only once
// the first 17 are digits, so it never returns a null QChar here.
Problem check(const QString& number, const QDate& today) {
    if (number.size() != 18)
        return Problem::Length;
    // Upper-casing lets a lowercase 'x' pass as 'X'.
    const QChar last = number[17].toUpper();
    if (!allDigits(number.left(17)) || !(last.isDigit() || last == QLatin1Char('X')))
        return Problem::NotDigits;
    if (!isPlausibleRegion(number.left(6)))
        return Problem::Region;
    const QDate birth = birthDate(number);
    // A date before 1800 or after `today` counts as no birth date; the caller's `today` makes the
    // result repeatable.
    if (!birth.isValid() || birth.year() < 1800 || birth > today)
        return Problem::BirthDate;
    if (last != checkCharacter(number.left(17)))
        return Problem::CheckCharacter;
    return Problem::None;
}

QString problemText(Problem problem) {
    switch (problem) {
    case Problem::None:
        return QString();
    case Problem::Length:
        return QStringLiteral("身份证号不是18位");
    case Problem::NotDigits:
        return QStringLiteral("身份证号只能由17位数字和最后一位数字或X组成");
    case Problem::Region:
        return QStringLiteral("身份证号的前6位不是有效的地区代码");
    case Problem::BirthDate:
        return QStringLiteral("身份证号中的出生日期不存在");
    case Problem::CheckCharacter:
        return QStringLiteral("身份证号的校验位不正确");
    }
    // Reached only for a value outside the enum's cases.
    return QString();
}

bool isValid(const QString& number, const QDate& today) {
    return check(number, today) == Problem::None;
}

bool isMale(const QString& number) {
    // Position 16 is the last sequence digit; '3' gives 3 % 2 == 1, a man.
    return number.size() >= 17 && (number[16].unicode() - '0') % 2 == 1;
}

} // namespace IdentityNumber
