#include "RecordInput.h"

#include "NumberText.h"

std::optional<Money> moneyFromText(const QString& text) {
    const std::optional<double> number = numberFromText(text);
    if (!number)
        return std::nullopt;
    bool ok = false;
    const Money money = Money::fromString(text.trimmed(), &ok);
    // More than four decimals would be rounded by the conversion; the typed
    // value and the stored one must be the same.
    if (!ok || money.toString(4).toDouble() != *number)
        return std::nullopt;
    return money;
}
