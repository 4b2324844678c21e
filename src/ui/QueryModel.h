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
    void reopen() { open(m_sql, m_params); }
    void close() { clear(); }
    // Reads every remaining row (needed before whole-list work such as exports).
    void fetchAll();
    int fieldIndex(const QString& field) const;
    void setCurrencyFields(const QStringList& fields);

    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void cacheColumns();

    DbConnection& m_connection;
    QStringList m_fieldNames;     // read once per query: record() copies every field
    QList<bool> m_currencyColumn;
    QString m_sql;
    SqlParams m_params;
    QStringList m_currency;
};
