#include "QueryModel.h"

#include "CellText.h"
#include "DbConnection.h"
#include "DbError.h"
#include "DbQuery.h"
#include "LazyRows.h"
#include "ModelRoles.h"
#include "MoneyColumns.h"
#include "SqlDialect.h"
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

QueryModel::QueryModel(DbConnection& connection, QObject* parent)
    : QSqlQueryModel(parent), m_connection(connection) {}

void QueryModel::open(const QString& sql, const SqlParams& params) {
    m_sql = sql;
    m_params = params;
    m_orderBy.clear();
    runQuery();
}

void QueryModel::sortBy(const QString& field, bool descending) {
    // A closed list has no rows to order.
    if (!isOpen())
        return;
    const QString previous = m_orderBy;
    m_orderBy.clear();
    // Only a column the statement returns may be named; it is quoted as an
    // identifier, so no value ever becomes part of the text.
    if (const int c = fieldIndex(field); c >= 0) {
        // Text in pinyin order, each row's key computed once; numbers and dates keep
        // their own order.
        m_orderBy = m_connection.dialect().textSortKey(QuoteIdentifier(m_fieldNames[c])) +
                    (descending ? QStringLiteral(" desc") : QString());
    }
    try {
        runQuery();
    } catch (const DbError&) {
        // The list stays re-readable in the order it had.
        m_orderBy = previous;
        throw;
    }
}

void QueryModel::runQuery() {
    const QString sql = m_orderBy.isEmpty() ? m_sql
                                            : QStringLiteral("select * from (") + m_sql +
                                                  QStringLiteral(") order by ") + m_orderBy;
    m_connection.ensureOpen();
    QSqlQuery q(m_connection.database());
    if (!q.prepare(sql))
        throw DbError(q.lastError().text());
    for (const auto& [name, value] : m_params)
        q.bindValue(name, DbQuery::toBindable(name, value));
    if (!q.exec())
        throw DbError(q.lastError().text());
    setQuery(std::move(q));
    if (lastError().isValid())
        throw DbError(lastError().text());
    cacheColumns();
}

void QueryModel::close() {
    clear();
    cacheColumns();
}

void QueryModel::setClosedFields(const QStringList& fields) {
    if (isOpen()) {
        m_closedFields = fields;
        return;
    }
    beginResetModel();
    m_closedFields = fields;
    cacheColumns();
    endResetModel();
}

int QueryModel::columnCount(const QModelIndex& parent) const {
    const int columns = QSqlQueryModel::columnCount(parent);
    return columns > 0 || parent.isValid() ? columns : int(m_closedFields.size());
}

bool QueryModel::canFetchMore(const QModelIndex& parent) const {
    return isOpen() && QSqlQueryModel::canFetchMore(parent);
}

void QueryModel::cacheColumns() {
    const QSqlRecord r = record();
    m_fieldNames.clear();
    m_currencyColumn.clear();
    for (int i = 0; i < r.count(); ++i)
        m_fieldNames << r.fieldName(i);
    if (r.isEmpty())
        m_fieldNames = m_closedFields;
    for (const QString& field : std::as_const(m_fieldNames))
        m_currencyColumn << (m_currency.contains(field, Qt::CaseInsensitive) ||
                             MoneyColumns::isMoneyName(field));
}

void QueryModel::fetchAll() {
    fetchAllRows(*this);
}

int QueryModel::fieldIndex(const QString& field) const {
    for (int i = 0; i < m_fieldNames.size(); ++i)
        if (m_fieldNames[i].compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void QueryModel::setCurrencyFields(const QStringList& fields) {
    m_currency = fields;
    cacheColumns();
}

QVariant QueryModel::data(const QModelIndex& index, int role) const {
    // A painted cell asks for many roles; the value is read only for those
    // that need it.
    switch (role) {
    case ModelRoles::RawValue:
    case Qt::EditRole:
        return QSqlQueryModel::data(index, Qt::DisplayRole);
    case Qt::DisplayRole:
        return cellText(QSqlQueryModel::data(index, Qt::DisplayRole),
                        m_currencyColumn.value(index.column(), false));
    case Qt::TextAlignmentRole:
        return cellAlignment(QSqlQueryModel::data(index, Qt::DisplayRole));
    default:
        return QVariant();
    }
}

QVariant QueryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Read from the query itself: views learn the names while the model is
    // being reset, before the cached names are brought up to date.
    if (orientation == Qt::Horizontal && role == ModelRoles::FieldName)
        return isOpen() ? record().fieldName(section) : m_closedFields.value(section);
    return QSqlQueryModel::headerData(section, orientation, role);
}
