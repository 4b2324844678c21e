#pragma once

#include <QString>

#include <optional>

// The one reading of typed text as a number, for models, dialogs, filters and
// domain checks alike: blanks around it are ignored, then an optional sign,
// digits with at most one decimal point (or an exponent); no thousands
// separators, no infinities.
std::optional<double> numberFromText(const QString& text);
inline bool isNumberText(const QString& text) {
    return numberFromText(text).has_value();
}
// A whole number (no decimal point) within the 64-bit range.
std::optional<qlonglong> wholeNumberFromText(const QString& text);

// While a number is being typed: could `text` still become one? Empty text, a
// lone sign and a trailing point are fine; letters, separators and more than
// `maxDecimals` decimals are not (0: whole numbers only, -1: no limit).
bool isNumberBeingTyped(const QString& text, int maxDecimals);
