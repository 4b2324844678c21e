#pragma once

#include <QString>

#include <optional>

// The amount of a piece-work record, quantity × unit price, worked out
// exactly from the two texts as typed: the unit price is read as the data
// layer's Money (four decimals, the currency's precision) and the quantity
// digit by digit, so the product carries every decimal it has. The result is
// plain decimal text without trailing zeros ("12.5", "3", "0.0125"); nothing
// when either text is not a number.
std::optional<QString> PieceAmountText(const QString& quantity, const QString& unitPrice);
