#pragma once

#include "DbQuery.h"

#include <QSqlQuery>
#include <QString>
#include <QVariant>

class DbConnection;

// A statement prepared once and run many times with new values, for loops
// over many rows where preparing the statement anew would cost more than
// running it. Values are bound as DbQuery binds them. Failures throw DbError
// with the data layer's text.
class PreparedStatement {
public:
    PreparedStatement(DbConnection& connection, const QString& sql);

    // Runs the statement; rowsAffected() tells how many rows it changed.
    void exec(const SqlParams& params);
    // Runs a query and returns its first row (empty when there is none).
    QVariantList firstRow(const SqlParams& params);
    // The first column of the first row (null when there is no row).
    QVariant scalar(const SqlParams& params);
    int rowsAffected() const { return m_rowsAffected; }
    // The counter value given to the row the last exec() inserted.
    qint64 lastInsertId() const { return m_lastInsertId; }

private:
    void run(const SqlParams& params);

    DbConnection& m_connection;
    QString m_sql;
    QSqlQuery m_query;
    int m_rowsAffected = 0;
    qint64 m_lastInsertId = 0;
};
