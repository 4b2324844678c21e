#pragma once

#include <QString>

class DbConnection;

// The database structure delivered with the installation: versioned SQL
// scripts compiled into the program. Only the installation tool applies them;
// the program itself issues no data-definition statements.
namespace Schema {

enum class Kind { System, Account };

// The structure version written to PRAGMA user_version.
int version(Kind kind);
// The SQL script of one kind of database.
QString script(Kind kind);
// Runs the script on an open, empty database, stamps user_version and writes
// the password record for `password`. Throws DbError.
void create(DbConnection& connection, Kind kind, const QString& password);
// Runs a script of several statements (triggers included) one by one.
void runScript(DbConnection& connection, const QString& script);
// Writes (or replaces) the password record of the open database.
void writePasswordRecord(DbConnection& connection, const QString& password);

} // namespace Schema
