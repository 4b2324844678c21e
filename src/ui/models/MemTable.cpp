/*
 * Holds editable rows in a QStandardItemModel, one column per Field, and applies each field's
 * definition as values arrive. setData() turns blank text into null and typed numbers into
 * numbers. data() reports each column's number kind and maximum length, and flags text left in
 * numeric columns, through the shared roles. checkRow() later walks one row's fields in column
 * order and returns the first refusal, so callers fill rows with appendRow()/setValue() and then
 * check each row before using it.
 */
#include "MemTable.h"

#include "DbError.h"
#include "ModelRoles.h"
#include "NumberText.h"

#include <cmath>

MemTable::MemTable(const QList<Field>& fields, QObject* parent)
    : QStandardItemModel(0, int(fields.size()), parent), m_fields(fields) {
    for (int c = 0; c < fields.size(); ++c)
        setHeaderData(c, Qt::Horizontal, fields[c].title.isEmpty() ? fields[c].name : fields[c].title);
}

// Name lookup ignores case; -1 for an unknown name, which value() and setValue() then treat as no
// value and no change.
int MemTable::fieldIndex(const QString& name) const {
    for (int c = 0; c < m_fields.size(); ++c)
        if (m_fields[c].name.compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

// Missing trailing values become null and surplus ones are ignored, so every row has exactly one
// item per field; returns the new row's index.
int MemTable::appendRow(const QVariantList& values) {
    QList<QStandardItem*> items;
    for (int c = 0; c < m_fields.size(); ++c) {
        auto* item = new QStandardItem;
        // Set through the item, not through MemTable::setData(), so appended text is stored as
        // given without the number conversion.
        item->setData(c < values.size() ? values[c] : QVariant(), Qt::EditRole);
        items << item;
    }
    QStandardItemModel::appendRow(items);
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
    if (orientation == Qt::Horizontal && role == ModelRoles::FieldName && section >= 0 &&
        section < m_fields.size())
        return m_fields[section].name;
    return QStandardItemModel::headerData(section, orientation, role);
}

QVariant MemTable::data(const QModelIndex& index, int role) const {
    if (role == ModelRoles::RawValue)
        return QStandardItemModel::data(index, Qt::EditRole);
    if (role == ModelRoles::NumberKindRole)
        return index.column() < m_fields.size() ? int(m_fields[index.column()].kind) : int(NumberKind::None);
    // True only for a numeric column that still holds a QString, i.e. text that setData() could
    // not read as a number.
    if (role == ModelRoles::InvalidValueRole)
        return index.column() < m_fields.size() && m_fields[index.column()].kind != NumberKind::None &&
               QStandardItemModel::data(index, Qt::EditRole).metaType().id() == QMetaType::QString;
    if (role == ModelRoles::MaxLengthRole)
        return index.column() < m_fields.size() && m_fields[index.column()].kind == NumberKind::None
                   ? m_fields[index.column()].size
                   : 0;
    return QStandardItemModel::data(index, role);
}

bool MemTable::setData(const QModelIndex& index, const QVariant& value, int role) {
    QVariant v = value;
    // Whitespace-only text becomes null in every role, so checkRow() sees it as empty.
    if (v.metaType().id() == QMetaType::QString && v.toString().trimmed().isEmpty())
        v = QVariant();
    // Typed text in a numeric field is kept as the number it reads as; text
    // that is no number stays as typed, for checkRow() to refuse.
    if (role == Qt::EditRole && index.column() < m_fields.size() &&
        m_fields[index.column()].kind != NumberKind::None && v.metaType().id() == QMetaType::QString) {
        // Example: "12.0" in an Integer field is stored as the qlonglong 12, while "12.5" stays
        // the double 12.5, which checkRow() then refuses as no whole number.
        if (const auto d = numberFromText(v.toString()))
            v = m_fields[index.column()].kind == NumberKind::Integer && *d == std::trunc(*d)
                    ? QVariant(qlonglong(*d))
                    : QVariant(*d);
    }
    return QStandardItemModel::setData(index, v, role);
}

QString MemTable::checkRow(int row) const {
    for (int c = 0; c < m_fields.size(); ++c) {
        const Field& f = m_fields[c];
        const QString& named = f.title.isEmpty() ? f.name : f.title;
        const QVariant v = index(row, c).data(Qt::EditRole);
        // Empty means null or empty text; a required field stops here, any other empty field is
        // skipped before the type and length checks.
        if (v.isNull() || (v.metaType().id() == QMetaType::QString && v.toString().isEmpty())) {
            if (f.required)
                return DbErrorText::valueRequired(named);
            continue;
        }
        if (f.kind != NumberKind::None && v.metaType().id() == QMetaType::QString)
            return DbErrorText::notANumber(named);
        if (f.kind == NumberKind::Integer && v.toDouble() != std::trunc(v.toDouble()))
            return DbErrorText::notANumber(named);
        if (f.size > 0 && f.kind == NumberKind::None && v.toString().size() > f.size)
            return DbErrorText::valueTooLong(named);
    }
    return QString();
}

MemTable* CreateMemTable(const QList<MemTable::Field>& fields, QObject* owner) {
    return fields.isEmpty() ? nullptr : new MemTable(fields, owner);
}
