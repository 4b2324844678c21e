/*
 * Wraps one QSqlQuery, prepared in the constructor on a connection that is made open first. exec,
 * firstRow and scalar each go through run, which binds and executes. Each of them then calls
 * finish, so the same statement can run again. Failures are turned into the data layer's text by
 * translateSqlError and thrown through throwDbError.
 */
#include "PreparedStatement.h"

#include "DbConnection.h"
#include "SqlErrorTranslator.h"

#include <QSqlError>
#include <QSqlRecord>

namespace {

// Called from the initializer list, because m_query needs an open database before it can be
// prepared.
QSqlDatabase openDatabase(DbConnection& connection) {
    connection.ensureOpen();
    return connection.database();
}

} // namespace

PreparedStatement::PreparedStatement(DbConnection& connection, const QString& sql)
    : m_connection(connection), m_sql(sql), m_query(openDatabase(connection)) {
    m_query.setForwardOnly(true);
    if (!m_query.prepare(sql))
        throwDbError(m_query.lastError(), translateSqlError(m_connection, m_sql, {}, m_query.lastError()));
}

void PreparedStatement::run(const SqlParams& params) {
    for (const auto& [name, value] : params)
        m_query.bindValue(name, DbQuery::toBindable(name, value));
    if (!m_query.exec()) {
        const QSqlError error = m_query.lastError();
        // The error is copied first, then the query is finished, so that it can still be reused
        // after the throw.
        m_query.finish();
        throwDbError(error, translateSqlError(m_connection, m_sql, params, error));
    }
}

void PreparedStatement::exec(const SqlParams& params) {
    run(params);
    // Both are read before finish releases the result.
    m_rowsAffected = m_query.numRowsAffected();
    m_lastInsertId = m_query.lastInsertId().toLongLong();
    m_query.finish();
}

QVariantList PreparedStatement::firstRow(const SqlParams& params) {
    run(params);
    QVariantList row;
    if (m_query.next()) {
        const int n = m_query.record().count();
        for (int i = 0; i < n; ++i)
            row << m_query.value(i);
    }
    // An error raised while fetching the row is checked only after finish has reset the query.
    const QSqlError error = m_query.lastError();
    m_query.finish();
    if (error.isValid())
        throwDbError(error, translateSqlError(m_connection, m_sql, params, error));
    return row;
}

QVariant PreparedStatement::scalar(const SqlParams& params) {
    const QVariantList row = firstRow(params);
    return row.isEmpty() ? QVariant() : row.first();
}
