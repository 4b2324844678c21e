#pragma once

#include <QString>

#include <optional>

// How a spreadsheet shows a stored value, reduced to what an import needs.
// Numbers always read in general form, whatever decimals their format shows,
// so that a price is never rounded by its display; dates and times read in
// the program's own forms.
namespace ExcelValueText {

// A number in general form: at most 15 significant digits (as a spreadsheet
// keeps them), never in exponent form, no trailing zeros or point:
// 0.1 -> "0.1", 1e15 -> "1000000000000000", 2.0 -> "2", 0.1+0.2 -> "0.3".
QString general(double value);

// Reads a stored number ("1.5", "1E+15", "-0.25"); none for anything else,
// including infinities and NaN.
std::optional<double> parseNumber(const char* text);

enum class FormatKind { Number, Date, Time, DateTime };

// The kind of a number format, from its built-in number (0 to 163) or, for a
// custom format, from its code: date and time parts outside quotes, escapes
// and brackets make it a date, a time or both.
FormatKind formatKind(int builtinId, const QString& code);

// A date serial as text: Date "yyyy-MM-dd", Time "HH:mm:ss", DateTime
// "yyyy-MM-dd HH:mm:ss". None when the serial is outside the years 1900 to
// 9999 (a spreadsheet shows "####" there) or the kind is Number.
std::optional<QString> serialText(double serial, FormatKind kind, bool date1904);

} // namespace ExcelValueText
