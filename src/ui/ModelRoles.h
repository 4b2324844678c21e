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
} // namespace ModelRoles

enum class NumberKind { None, Integer, Decimal, Currency };
