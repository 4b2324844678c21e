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
} // namespace ModelRoles
