/*
 * Runs a parameterised SELECT on the shared connection and shows its rows to views. Edit and
 * raw-value roles return the value as read, and the display role returns it as formatted text.
 * open prepares, binds and executes the query itself, so a failure raises DbError before the model
 * takes the query over. reopen repeats the last statement and parameters.
 */
#include "QueryModel.h"

#include "DbConnection.h"
#include "DbError.h"
#include "ModelRoles.h"
#include "CellText.h"
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

QueryModel::QueryModel(DbConnection& connection, QObject* parent)
    : QSqlQueryModel(parent), m_connection(connection) {}

void QueryModel::open(const QString& sql, const SqlParams& params) {
    m_sql = sql;
    m_params = params;
    // The connection is opened before the query is built, because QSqlQuery needs a live database.
    m_connection.ensureOpen();
    QSqlQuery q(m_connection.database());
    if (!q.prepare(sql))
        throw DbError(q.lastError().text());
    for (const auto& [name, value] : params)
        q.bindValue(name, DbQuery::toBindable(value));
    if (!q.exec())
        throw DbError(q.lastError().text());
    setQuery(std::move(q));
    // Handing the query to the model reads its first rows, and a failure there shows only in
    // lastError, so it is checked again here.
    if (lastError().isValid())
        throw DbError(lastError().text());
}

void QueryModel::fetchAll() {
    while (canFetchMore())
        fetchMore();
}

// Names match ignoring case, so "amount" finds a column named "AMOUNT". An unknown field gives -1.
int QueryModel::fieldIndex(const QString& field) const {
    const QSqlRecord r = record();
    for (int i = 0; i < r.count(); ++i)
        if (r.fieldName(i).compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void QueryModel::setCurrencyFields(const QStringList& fields) { m_currency = fields; }

QVariant QueryModel::data(const QModelIndex& index, int role) const {
    // The base display value is read once. Display text formats it as currency when the column's
    // field is in the currency list.
    const QVariant v = QSqlQueryModel::data(index, Qt::DisplayRole);
    switch (role) {
    case ModelRoles::RawValue:
    case Qt::EditRole:
        return v;
    case Qt::DisplayRole:
        return cellText(v, m_currency.contains(record().fieldName(index.column()), Qt::CaseInsensitive));
    case Qt::TextAlignmentRole:
        return cellAlignment(v);
    default:
        return QSqlQueryModel::data(index, role);
    }
}

QVariant QueryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // The FieldName role lets views address columns by field name. Every other request goes to the
    // base model.
    if (orientation == Qt::Horizontal && role == ModelRoles::FieldName)
        return record().fieldName(section);
    return QSqlQueryModel::headerData(section, orientation, role);
}
