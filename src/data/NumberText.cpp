/*
 * Full numbers are read with QString's own conversions after trimming. Partial input is checked
 * character by character.
 */
#include "NumberText.h"

#include <cmath>

std::optional<double> numberFromText(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<qlonglong> wholeNumberFromText(const QString& text) {
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

bool isNumberBeingTyped(const QString& text, int maxDecimals) {
    int i = 0;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        ++i;
    // Only ASCII digits pass, because isDigit also accepts the digits of other scripts.
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128)
        ++i;
    if (i == text.size())
        return true;
    // With maxDecimals 0 any point is refused. With -1 any number of decimals passes. With 2,
    // "-12." passes but "1.234" fails.
    if (text[i] != QLatin1Char('.') || maxDecimals == 0)
        return false;
    ++i;
    int decimals = 0;
    for (; i < text.size(); ++i, ++decimals)
        if (!text[i].isDigit() || text[i].unicode() >= 128)
            return false;
    return maxDecimals < 0 || decimals <= maxDecimals;
}
