#pragma once

#include <QVariant>

// The text a grid shows for a stored value: money with two to four decimals,
// numbers in their shortest form, whole dates without their 00:00:00.
QString cellText(const QVariant& value, bool currency);
// Money as boxes and grids show it, from its plain decimal text ("51",
// "23.5", "0.01875"): at least two decimals, and every further decimal it
// has, so nothing is rounded away ("51.00", "23.50", "0.01875").
QString moneyText(const QString& plainDecimal);
// Right alignment for numbers, nothing otherwise.
QVariant cellAlignment(const QVariant& value);
