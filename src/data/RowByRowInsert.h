#pragma once

#include "DbError.h"
#include "DbQuery.h"

#include <QSqlQuery>
#include <QString>

#include <optional>

class DbConnection;

// Inserts rows one at a time inside the caller's transaction, each under a
// savepoint of its own, so a row the database refuses is undone alone and the
// others stay. The statement and the savepoint commands are prepared once:
// preparing them anew for every row cost more than inserting it.
class RowByRowInsert {
public:
    // Throws DbError when a statement cannot be prepared.
    RowByRowInsert(DbConnection& connection, const QString& insert);

    // Inserts one row with `params` bound. Returns nothing when it went in,
    // else the data layer's error for it (its kind names duplicates and
    // missing related rows); the row is then undone. Throws DbError when a
    // savepoint command fails.
    std::optional<DbError> insert(const SqlParams& params);

private:
    DbConnection& m_connection;
    QString m_sql;
    QSqlQuery m_insert;
    QSqlQuery m_savepoint;
    QSqlQuery m_release;
    QSqlQuery m_rollback;
};
