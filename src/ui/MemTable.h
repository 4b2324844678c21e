#pragma once

#include <QStandardItemModel>
#include <QStringList>

// A scratch table in memory with named fields, for imports and batch entry.
// Its columns expose their field names like the database models do.
class MemTable : public QStandardItemModel {
    Q_OBJECT
public:
    struct Field {
        QString name;
        QString title;
    };
    MemTable(const QList<Field>& fields, QObject* parent);
    const QList<Field>& fields() const { return m_fields; }
    int fieldIndex(const QString& name) const;
    int appendRow(const QVariantList& values);
    QVariant value(int row, const QString& field) const;
    void setValue(int row, const QString& field, const QVariant& value);

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<Field> m_fields;
};

// An empty in-memory table with these fields, owned by `owner`; none when no
// fields are given.
MemTable* CreateMemTable(const QList<MemTable::Field>& fields, QObject* owner);
