#pragma once

#include "ModelRoles.h"

#include <QStandardItemModel>
#include <QStringList>

// A scratch table in memory with named fields, for imports and batch entry.
// Its columns expose their field names like the database models do, and keep
// their definitions: numeric fields take numbers only (typed text is turned
// into a number), and checkRow() says what a row lacks before it is used.
class MemTable : public QStandardItemModel {
    Q_OBJECT
public:
    struct Field {
        QString name;
        QString title;
        NumberKind kind = NumberKind::None;
        int size = 0;          // longest text, 0 for any
        bool required = false; // must not be empty
    };
    MemTable(const QList<Field>& fields, QObject* parent);
    const QList<Field>& fields() const { return m_fields; }
    int fieldIndex(const QString& name) const;
    int appendRow(const QVariantList& values);
    QVariant value(int row, const QString& field) const;
    void setValue(int row, const QString& field, const QVariant& value);

    // The first thing wrong with a row, as the database would word it but
    // naming the field by its title, or an empty text when the row may be used.
    QString checkRow(int row) const;

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    QList<Field> m_fields;
};

// An empty in-memory table with these fields, owned by `owner`; none when no
// fields are given.
MemTable* CreateMemTable(const QList<MemTable::Field>& fields, QObject* owner);
