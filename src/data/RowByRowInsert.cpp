/*
 * Gives each row its own savepoint. The insert and the three savepoint commands are prepared once
 * in the constructor. insert sets the savepoint, binds and executes, and releases the savepoint on
 * success. On failure it translates the error before rolling back, so the caller gets an error
 * value and the other rows stay.
 */
#include "RowByRowInsert.h"

#include "DbConnection.h"
#include "SqlErrorTranslator.h"

#include <QSqlError>

namespace {

// A failing savepoint command throws with the driver's raw text, not a translated one.
void run(QSqlQuery& q) {
    if (!q.exec())
        throw DbError(q.lastError().text());
}

} // namespace

RowByRowInsert::RowByRowInsert(DbConnection& connection, const QString& insert)
    : m_connection(connection), m_sql(insert), m_insert(connection.database()),
      m_savepoint(connection.database()), m_release(connection.database()),
      m_rollback(connection.database()) {
    if (!m_insert.prepare(insert) || !m_savepoint.prepare(QStringLiteral("SAVEPOINT row_by_row")) ||
        !m_release.prepare(QStringLiteral("RELEASE row_by_row")) ||
        !m_rollback.prepare(QStringLiteral("ROLLBACK TO row_by_row")))
        throw DbError(connection.database().lastError().text());
}

std::optional<DbError> RowByRowInsert::insert(const SqlParams& params) {
    run(m_savepoint);
    for (const auto& [name, value] : params)
        m_insert.bindValue(name, DbQuery::toBindable(name, value));
    if (m_insert.exec()) {
        run(m_release);
        return std::nullopt;
    }
    const QSqlError error = m_insert.lastError();
    // Finished before translation, since the translator may run statements on the same connection.
    m_insert.finish();
    // The data layer names the kind of failure (it may re-run the statement
    // inside a savepoint of its own to learn which table).
    const DbError failure = translateSqlError(m_connection, m_sql, params, error);
    // ROLLBACK TO leaves the savepoint open, so RELEASE is still needed to drop it.
    run(m_rollback);
    run(m_release);
    return failure;
}
