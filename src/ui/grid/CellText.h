#pragma once

#include <QVariant>

// The text a grid shows for a stored value: money with two to four decimals,
// numbers in their shortest form, whole dates without their 00:00:00.
QString cellText(const QVariant& value, bool currency);
// Right alignment for numbers, nothing otherwise.
QVariant cellAlignment(const QVariant& value);
