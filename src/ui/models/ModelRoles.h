#pragma once

#include <Qt>

// Roles shared by the kit's models.
namespace ModelRoles {
// headerData(section, Qt::Horizontal, FieldName): the field (column) name in
// the database, e.g. "dm" or "职工编号"; DisplayRole gives the column title.
inline constexpr int FieldName = Qt::UserRole + 1;
// data(index, RawValue): the stored value (a QVariant of the database type),
// where DisplayRole gives the text shown and EditRole the value edited.
inline constexpr int RawValue = Qt::UserRole + 2;
// data(index, NumberKindRole): what numbers the column holds, as an int of
// NumberKind, so that editors accept only those.
inline constexpr int NumberKindRole = Qt::UserRole + 3;
// data(index, MaxLengthRole): the longest text the column takes (an int;
// 0 or none: any length), so that editors stop there.
inline constexpr int MaxLengthRole = Qt::UserRole + 4;
// data(index, InvalidValueRole): true when the cell holds what was typed but
// cannot be stored (text that is no number in a numeric column); grids show
// the text as typed and mark the cell, Qt::ToolTipRole says why.
inline constexpr int InvalidValueRole = Qt::UserRole + 5;
} // namespace ModelRoles

enum class NumberKind { None, Integer, Decimal, Currency };
