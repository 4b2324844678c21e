#pragma once

#include "GridColumn.h"
#include "ReferenceLists.h"

#include <QAbstractTableModel>
#include <optional>

class DbConnection;
class Messages;
struct WindowContext;
class QWidget;

// A read-only model over one reference list, as the look-up columns, pick
// lists and choice boxes of every window show it: the list's fields, each
// column answering its field name (ModelRoles::FieldName) and its title. It
// reads again when the list is reported changed; a failing read is shown and
// leaves the model empty.
class ReferenceListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // `titles` gives the column titles by field (the field name otherwise);
    // `product` the product whose processes a Processes list holds.
    // The lists are read on the account database; failures are shown through `messages`.
    ReferenceListModel(DbConnection& connection, Messages& messages, ReferenceList list,
                       QObject* parent = nullptr, const QHash<QString, QString>& titles = {},
                       const QString& product = {});
    ReferenceListModel(WindowContext& context, ReferenceList list, QObject* parent = nullptr,
                       const QHash<QString, QString>& titles = {}, const QString& product = {});

    ReferenceList list() const { return m_list; }
    // The product whose processes a Processes list holds; reads again.
    void setProduct(const QString& product);
    // Reads the list again; false (after showing why) when that failed.
    bool reload();
    // Whether the last reading succeeded.
    bool isRead() const { return m_read; }
    // Whether a reported change reads the list again (the default); a window
    // that chooses from the list while another window changes it may read
    // again itself when that window closes.
    void setFollowsChanges(bool follows) { m_follows = follows; }

    const QList<ReferenceRow>& rows() const { return m_rows; }
    // The stored name for a code among the rows read; null for a null or
    // unknown code.
    QVariant nameOf(const QVariant& code) const;
    int fieldIndex(const QString& field) const { return int(m_fields.indexOf(field)); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    DbConnection& m_connection;
    Messages& m_messages;
    ReferenceList m_list;
    QString m_product;
    QStringList m_fields;
    QHash<QString, QString> m_titles;
    QList<ReferenceRow> m_rows;
    bool m_read = false;
    bool m_follows = true;
};

// A column holding a code of `list` that shows the name for it, with a
// drop-down of the list's names (and codes, unless `withCodes` is false).
GridColumn ReferenceNameColumn(ReferenceListModel* list, const QString& field, const QString& title,
                               int widthChars, bool withCodes = true);

// Reports `list` changed whenever `table` stores or deletes a row, so that the
// lists shown elsewhere read again.
class TableModel;
void AnnounceChanges(TableModel* table, ReferenceList list);

// Shows a pick list over `list` (the processes of `product` for Processes)
// with `columns`; the fields of `columns` of the row taken, or nothing (a
// failing read is shown).
std::optional<QVariantMap> PickReference(WindowContext& context, QWidget* parent, const QString& title,
                                         ReferenceList list, const QList<GridColumn>& columns,
                                         const QString& product = {});

// The workshop pick list of the entry windows: the workshops, in which the
// clerk may also append a row ("新增") or delete the current one ("删除"). A
// row being edited is posted when the list closes; a refused one is reported
// and dropped. Every failure is reported. The code taken, or nothing.
std::optional<QString> PickWorkshop(WindowContext& context, QWidget* parent);
