/*
 * Implements the scratch table on QStandardItemModel, with one column per field headed by the
 * field's title, or by its name when the title is empty. Values are stored in EditRole, which
 * RawValue reads as well, and FieldName headers give the field name, so code written for the
 * database models can read this table too. Names match regardless of case; an unknown name makes
 * value() return an invalid QVariant and setValue() do nothing.
 */
#include "MemTable.h"

#include "ModelRoles.h"

MemTable::MemTable(const QList<Field>& fields, QObject* parent)
    : QStandardItemModel(0, int(fields.size()), parent), m_fields(fields) {
    for (int c = 0; c < fields.size(); ++c)
        setHeaderData(c, Qt::Horizontal, fields[c].title.isEmpty() ? fields[c].name : fields[c].title);
}

int MemTable::fieldIndex(const QString& name) const {
    // When names differ only in case, the first matching field wins.
    for (int c = 0; c < m_fields.size(); ++c)
        if (m_fields[c].name.compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

int MemTable::appendRow(const QVariantList& values) {
    QList<QStandardItem*> items;
    for (int c = 0; c < m_fields.size(); ++c) {
        auto* item = new QStandardItem;
        // Missing values become null and extra ones are dropped; for example, three fields and two
        // values leave the third column null.
        item->setData(c < values.size() ? values[c] : QVariant(), Qt::EditRole);
        items << item;
    }
    QStandardItemModel::appendRow(items);
    // The new row is the last one, so its index is rowCount() - 1.
    return rowCount() - 1;
}

QVariant MemTable::value(int row, const QString& field) const {
    const int c = fieldIndex(field);
    return c < 0 ? QVariant() : index(row, c).data(Qt::EditRole);
}

void MemTable::setValue(int row, const QString& field, const QVariant& value) {
    if (const int c = fieldIndex(field); c >= 0)
        setData(index(row, c), value, Qt::EditRole);
}

QVariant MemTable::headerData(int section, Qt::Orientation orientation, int role) const {
    // Out-of-range sections and other roles fall through to the base class.
    if (orientation == Qt::Horizontal && role == ModelRoles::FieldName && section >= 0 && section < m_fields.size())
        return m_fields[section].name;
    return QStandardItemModel::headerData(section, orientation, role);
}

QVariant MemTable::data(const QModelIndex& index, int role) const {
    if (role == ModelRoles::RawValue)
        return QStandardItemModel::data(index, Qt::EditRole);
    return QStandardItemModel::data(index, role);
}

MemTable* CreateMemTable(const QList<MemTable::Field>& fields, QObject* owner) {
    // Returns null when no fields are given, so callers must check the result.
    return fields.isEmpty() ? nullptr : new MemTable(fields, owner);
}
