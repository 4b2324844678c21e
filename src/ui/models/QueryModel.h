#pragma once

#include "DbQuery.h"

#include <QSqlQueryModel>

class DbConnection;

// A read-only model over a SELECT that fetches its rows in pages as the view
// scrolls, so that a list over millions of records opens at once. Values are
// bound like every other statement; columns expose their field names.
class QueryModel : public QSqlQueryModel {
    Q_OBJECT
public:
    explicit QueryModel(DbConnection& connection, QObject* parent = nullptr);

    // Runs the statement; throws DbError.
    void open(const QString& sql, const SqlParams& params = {});
    void reopen() { runQuery(); }
    // Runs the statement again ordered by one of its columns (empty: as
    // written), so that the order covers every row, not only those read;
    // throws DbError.
    void sortBy(const QString& field, bool descending);
    // Forgets the statement's rows; the model then shows its closed fields.
    void close();
    bool isOpen() const { return QSqlQueryModel::columnCount() > 0; }
    // The columns the model has while it is closed (before its first read and
    // after a close): these fields, no rows. A grid over it shows its titles
    // without a statement being run for them.
    void setClosedFields(const QStringList& fields);
    // Reads every remaining row (needed before whole-list work such as exports).
    void fetchAll();
    int fieldIndex(const QString& field) const;
    // Columns holding money besides those whose names are declared as money
    // (e.g. a sum computed under a new name).
    void setCurrencyFields(const QStringList& fields);

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    // A closed model has nothing to fetch.
    bool canFetchMore(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void cacheColumns();
    void runQuery();

    DbConnection& m_connection;
    QStringList m_fieldNames; // read once per query: record() copies every field
    QList<bool> m_currencyColumn;
    QString m_sql;
    SqlParams m_params;
    QString m_orderBy; // a quoted column of the result and its direction, or empty
    QStringList m_currency;
    QStringList m_closedFields;
};
