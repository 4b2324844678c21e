#pragma once

#include "Money.h"

#include <QString>
#include <optional>

// An amount of money typed by the user: a number with at most four decimals,
// the precision of the currency columns. Nothing for other text, so that a
// wage or deduction is never rounded without the user seeing it.
std::optional<Money> moneyFromText(const QString& text);
