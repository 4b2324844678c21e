#pragma once

#include "DbError.h"
#include "DbQuery.h"

#include <QSqlError>
#include <QString>

// Turns an engine error into the error to raise, with the text the user sees
// and the kind of failure. Constraint failures get
// the Chinese texts the program recognises; for a failed foreign key the
// statement is re-run with deferred checks inside a savepoint to learn which
// table is concerned, then rolled back.
DbError translateSqlError(DbConnection& connection, const QString& sql, const SqlParams& params,
                          const QSqlError& error);
