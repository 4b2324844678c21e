#pragma once

#include "DbError.h"
#include "Schema.h"

#include <QString>

#include <optional>

class DbConnection;
class SchemaSteps;

// A file that cannot be brought to the structure this program works with: it
// is newer than the program, it is in use elsewhere while it needs upgrading,
// or its upgrade failed. The text tells the user which; the file is as it was.
class SchemaUpgradeError : public DbError {
public:
    using DbError::DbError;
};

// Brings a database file of an older structure version up to date when it is
// opened: a safety copy beside it first, then every missing step and the new
// version stamp in one transaction, all with exclusive use of the file.
namespace SchemaUpgrade {

struct FileVersion {
    Schema::Kind kind;
    int version;
};

// The kind and stamped version of the file open on `connection`. Nothing for
// a file without a version stamp or of neither kind; an account set is told
// by its table account, the system database by its table zt.
std::optional<FileVersion> read(DbConnection& connection);

// Does the file open on `connection` need upgrading to the newest version of
// `steps`? Throws SchemaUpgradeError when the file is newer than that.
bool needed(DbConnection& connection, const SchemaSteps& steps);

// Upgrades the file at `path` on a connection of its own, which must be the
// only one using the file; the caller's connections to it are closed.
// Returns the text that tells the user where the safety copy lies, empty when
// nothing was to be done. Throws SchemaUpgradeError, leaving the file as it
// was.
QString upgrade(const QString& path, const QString& password, const SchemaSteps& steps);

// Runs the steps of `kind` that follow version `from` and stamps the newest
// version, inside the caller's transaction. Throws DbError naming the step.
void runSteps(DbConnection& connection, Schema::Kind kind, const SchemaSteps& steps, int from);

// Turns foreign keys off for the life of the object; must be made outside a
// transaction. The steps run so, as a table rebuilt by dropping and renaming
// it would otherwise take its related rows with it.
class ForeignKeysOff {
public:
    explicit ForeignKeysOff(DbConnection& connection);
    ~ForeignKeysOff();
    ForeignKeysOff(const ForeignKeysOff&) = delete;
    ForeignKeysOff& operator=(const ForeignKeysOff&) = delete;

private:
    DbConnection& m_connection;
};

} // namespace SchemaUpgrade
