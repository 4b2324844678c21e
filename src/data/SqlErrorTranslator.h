#pragma once

#include "DbQuery.h"

#include <QSqlError>
#include <QString>

// Turns an engine error into the text the user sees. Constraint failures get
// the Chinese texts the program recognises; for a failed foreign key the
// statement is re-run with deferred checks inside a savepoint to learn which
// table is concerned, then rolled back.
QString translateSqlError(DbConnection& connection, const QString& sql, const SqlParams& params,
                          const QSqlError& error);
