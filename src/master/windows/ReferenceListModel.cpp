/*
 * Builds ReferenceListModel, a table model over the rows ReferenceLists reads, and helpers that
 * put such a model behind grid look-up columns and pick dialogs. Each model keeps its own copy of
 * the rows. It reads again when ReferenceListChanges reports its list, so AnnounceChanges and
 * PickWorkshop, which report edits, are what keep other open models current.
 */
#include "ReferenceListModel.h"

#include "CellText.h"
#include "DataGrid.h"
#include "ModelRoles.h"
#include "MoneyColumns.h"
#include "PickDialog.h"
#include "ShowErrors.h"
#include "TDataModule1.h"
#include "TableModel.h"
#include "WindowContext.h"

#include <QPushButton>

ReferenceListModel::ReferenceListModel(WindowContext& context, ReferenceList list, QObject* parent,
                                       const QHash<QString, QString>& titles, const QString& product)
    : ReferenceListModel(context.dm.ADOConnection1, context.services.messages, list, parent, titles,
                         product) {}

ReferenceListModel::ReferenceListModel(DbConnection& connection, Messages& messages, ReferenceList list,
                                       QObject* parent, const QHash<QString, QString>& titles,
                                       const QString& product)
    : QAbstractTableModel(parent), m_connection(connection), m_messages(messages), m_list(list),
      m_product(product), m_fields(ReferenceLists::fields(list)), m_titles(titles) {
    // Connected with this model as context, so the connection ends when the model is destroyed;
    // changes to other lists, or any change while m_follows is false, are ignored.
    connect(&ReferenceListChanges::instance(), &ReferenceListChanges::changed, this,
            [this](ReferenceList changed) {
                if (changed == m_list && m_follows)
                    reload();
            });
    // Read in the constructor, so isRead() already answers for a freshly built model, which
    // PickReference relies on.
    reload();
}

void ReferenceListModel::setProduct(const QString& product) {
    m_product = product;
    reload();
}

bool ReferenceListModel::reload() {
    QList<ReferenceRow> rows;
    const bool read =
        runShowingErrors(m_messages, [&] { rows = ReferenceLists(m_connection).rows(m_list, m_product); });
    beginResetModel();
    m_rows = rows;
    m_read = read;
    endResetModel();
    return read;
}

QVariant ReferenceListModel::nameOf(const QVariant& code) const {
    if (code.isNull())
        return QVariant();
    const QString text = code.toString();
    // Searches only the rows already read, comparing as text, so no query runs per call; the name
    // keeps the type the database gave it.
    for (const ReferenceRow& row : m_rows)
        if (row.code == text)
            return row.values.value(1);
    return QVariant();
}

int ReferenceListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ReferenceListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_fields.size());
}

QVariant ReferenceListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    // A column past the row's values gives an invalid QVariant rather than failing.
    const QVariant value = m_rows.at(index.row()).values.value(index.column());
    switch (role) {
    case ModelRoles::RawValue:
    case Qt::EditRole:
        return value;
    case Qt::DisplayRole:
        // Whether the value is formatted as money is decided by the field name of its column.
        return cellText(value, MoneyColumns::isMoneyName(m_fields.at(index.column())));
    case Qt::TextAlignmentRole:
        return cellAlignment(value);
    default:
        return QVariant();
    }
}

QVariant ReferenceListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= m_fields.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == ModelRoles::FieldName)
        return m_fields.at(section);
    if (role == Qt::DisplayRole)
        return m_titles.value(m_fields.at(section), m_fields.at(section));
    return QVariant();
}

GridColumn ReferenceNameColumn(ReferenceListModel* list, const QString& field, const QString& title,
                               int widthChars, bool withCodes) {
    const QStringList fields = ReferenceLists::fields(list->list());
    GridColumn column(field, title, widthChars, true);
    column.lookup.model = list;
    // The stored code and shown name are the list's first two fields, whatever they are called (dm
    // and mc, or id and name).
    column.lookup.codeField = fields.at(0);
    column.lookup.showField = fields.at(1);
    column.lookup.listFields = {{fields.at(1), QStringLiteral("名称"), 16}};
    if (withCodes)
        column.lookup.listFields.append({fields.at(0), QStringLiteral("代码"), 8});
    return column;
}

std::optional<QVariantMap> PickReference(WindowContext& context, QWidget* parent, const QString& title,
                                         ReferenceList list, const QList<GridColumn>& columns,
                                         const QString& product) {
    // Unparented and on the stack, so the model lives only for this pick; a failing read was
    // already shown by reload.
    ReferenceListModel rows(context, list, nullptr, {}, product);
    if (!rows.isRead())
        return std::nullopt;
    return PickRowOf(context.services.messages, &rows, columns, title, parent);
}

void AnnounceChanges(TableModel* table, ReferenceList list) {
    const auto announce = [list] { ReferenceLists::listChanged(list); };
    // The table is the connection context, so the announcements stop when the table is destroyed.
    QObject::connect(table, &TableModel::afterPost, table, announce);
    QObject::connect(table, &TableModel::afterDelete, table, announce);
}

std::optional<QString> PickWorkshop(WindowContext& context, QWidget* parent) {
    return PickEditableRow(
        context, parent, QStringLiteral("选择车间"), QStringLiteral("chejian"), QString(),
        {{QStringLiteral("dm"), QStringLiteral("车间代码"), 8},
         {QStringLiteral("mc"), QStringLiteral("车间名称"), 16}},
        QStringLiteral("dm"),
        [&context](TableModel& rows) {
            // Deletes only when a row is current; a refused delete is shown rather than thrown.
            if (rows.currentRow() >= 0)
                runShowingErrors(context.services.messages, [&] { rows.deleteCurrent(); });
        },
        [] { ReferenceLists::listChanged(ReferenceList::Workshops); });
}
