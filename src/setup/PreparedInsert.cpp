/*
 * Prepares one SQL statement per object and reruns it with positional bindings; a failed prepare
 * or exec throws DbError with the driver message and the SQL text.
 */
#include "PreparedInsert.h"

#include "DbConnection.h"
#include "DbError.h"

#include <QSqlError>

PreparedInsert::PreparedInsert(DbConnection& connection, const QString& sql)
    : m_query(connection.database()), m_sql(sql) {
    if (!m_query.prepare(sql))
        throw DbError(m_query.lastError().text() + QStringLiteral("\n") + sql);
}

void PreparedInsert::run(std::initializer_list<QVariant> values) {
    // Positions count from 0, in the order the values are listed.
    int position = 0;
    for (const QVariant& value : values)
        m_query.bindValue(position++, value);
    exec();
}

void PreparedInsert::exec() {
    if (!m_query.exec())
        throw DbError(m_query.lastError().text() + QStringLiteral("\n") + m_sql);
}
