#pragma once

#include "Money.h"

#include <QString>
#include <QtGlobal>

#include <optional>

// Rounds a money value to `mode` decimals (0 yuan, 1 jiao, 2 fen): the value
// is written with 18 significant digits, then rounded half away from zero.
double RoundByMode(quint16 mode, long double value);
Money RoundByMode(quint16 mode, Money value);

// The rounding a payment may have applied to a total of records: the
// decimals (2 fen, 1 jiao, 0 yuan, tried in that order) at which `total`
// rounds to `paid`; empty when none does (an exact match is 2).
std::optional<int> PaidRounding(Money total, Money paid);
// "分", "角" or "元" for 2, 1 or 0 decimals.
QString RoundingUnit(int decimals);
