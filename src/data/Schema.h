#pragma once

#include <QString>

class DbConnection;

// The database structure delivered with the installation: SQL scripts
// compiled into the program, which make version 1, and the numbered upgrade
// steps that follow it (SchemaSteps). Only the installation tool makes new
// files; the program itself issues data-definition statements only to upgrade
// a file of an older version (SchemaUpgrade).
namespace Schema {

enum class Kind { System, Account };

// The structure version this program writes to PRAGMA user_version.
int version(Kind kind);
// The SQL script of one kind of database.
QString script(Kind kind);
// Runs the script and the program's upgrade steps on an open, empty database,
// stamps user_version and writes the password record for `password`, all in
// one transaction. Throws DbError.
void create(DbConnection& connection, Kind kind, const QString& password);
// Runs a script of several statements (triggers included) one by one.
void runScript(DbConnection& connection, const QString& script);
// Writes (or replaces) the password record of the open database.
void writePasswordRecord(DbConnection& connection, const QString& password);

} // namespace Schema
