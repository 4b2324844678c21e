#pragma once

#include <QString>

class DbConnection;

// The batch number a new payment takes: `base` when no sfgzb row carries it,
// else the first of base-1, base-2, … that none carries. Run it inside the
// payment's write transaction so that no other payment takes the same number.
// Throws DbError.
QString FreeBatchNumber(DbConnection& account, const QString& base);
