/*
 * Upgrades a database file of an older structure version in place, in a fixed order: read the kind
 * and version, take the file for this connection alone, read them again, write a safety copy, then
 * run the missing steps with foreign keys off inside one transaction and stamp user_version. The
 * kind comes from which table the file holds, and the version from user_version. Every failure
 * reaches the caller as a SchemaUpgradeError naming the kind of file and its path, and the
 * messages state whether the file was changed.
 */
#include "SchemaUpgrade.h"

#include "DbConnection.h"
#include "DbQuery.h"
#include "Helpers.h"
#include "SchemaSteps.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

#include <exception>

namespace SchemaUpgrade {

namespace {

QString fileWord(Schema::Kind kind) {
    return kind == Schema::Kind::System ? QStringLiteral("系统数据库文件") : QStringLiteral("帐套文件");
}

// Yields 0 when the query returns no row, and closes the query before returning.
qint64 scalar(DbConnection& connection, const QString& sql, const SqlParams& params = {}) {
    DbQuery q(connection);
    OpenSql(sql, q, params);
    const qint64 value = q.isEmpty() ? 0 : q.asInt(0);
    q.close();
    return value;
}

bool hasTable(DbConnection& connection, const QString& name) {
    return scalar(connection,
                  QStringLiteral("select count(*) from sqlite_master where type = 'table' and name = :name"),
                  {{QStringLiteral(":name"), name}}) > 0;
}

// Pragmas and transaction control take no bound values.
void run(DbConnection& connection, const QString& statement) {
    // Uses a plain QSqlQuery because these statements take no bound values.
    QSqlQuery q(connection.database());
    if (!q.exec(statement))
        throw DbError(q.lastError().text());
}

void refuseNewer(const FileVersion& file, const QString& path) {
    throw SchemaUpgradeError(
        fileWord(file.kind) +
        QStringLiteral("的版本(%1)比本程序新，请使用新版本的程序打开。\n").arg(file.version) + path);
}

// Takes the file for this connection alone until the connection closes.
void takeExclusiveUse(DbConnection& connection, Schema::Kind kind) {
    // The busy case gets its own message, asking the user to close the program on every computer;
    // any other DbError says the file was left unchanged.
    try {
        connection.takeExclusiveUse();
    } catch (const DbBusyError&) {
        throw SchemaUpgradeError(fileWord(kind) +
                                 QStringLiteral("需要升级才能在本程序中使用，但它正被其他程序使用。"
                                                "请在所有电脑上关闭使用它的程序后再打开。\n") +
                                 connection.path());
    } catch (const DbError& e) {
        throw SchemaUpgradeError(fileWord(kind) +
                                 QStringLiteral("需要升级，但无法独占使用它，文件没有改变。\n") +
                                 connection.path() + QLatin1Char('\n') + e.text());
    }
}

// The safety copy, written complete under a temporary name and then put in
// place of any copy an earlier upgrade left.
void keepSafetyCopy(DbConnection& connection, Schema::Kind kind, const QString& copy) {
    const QString partial = copy + QStringLiteral(".part");
    // Clears a partial copy that an earlier, interrupted try may have left.
    QFile::remove(partial);
    const QString failed =
        fileWord(kind) + QStringLiteral("需要升级，但无法建立升级前备份，文件没有改变。\n") + copy;
    try {
        VacuumInto(connection, partial);
    } catch (const DbError& e) {
        throw SchemaUpgradeError(failed + QLatin1Char('\n') + e.text());
    }
    // If the rename fails, the partial copy is removed and any copy from an earlier upgrade stays
    // as it was.
    if (!RenameOver(partial, copy)) {
        QFile::remove(partial);
        throw SchemaUpgradeError(failed);
    }
}

} // namespace

// A user_version of 0, or a file with neither table, yields no version, so callers leave the file
// alone. The account table is tested before zt. Example: user_version 3 and a table zt give
// System, version 3.
std::optional<FileVersion> read(DbConnection& connection) {
    const int version = int(scalar(connection, QStringLiteral("PRAGMA user_version")));
    if (version == 0)
        return std::nullopt;
    if (hasTable(connection, QStringLiteral("account")))
        return FileVersion{Schema::Kind::Account, version};
    if (hasTable(connection, QStringLiteral("zt")))
        return FileVersion{Schema::Kind::System, version};
    return std::nullopt;
}

// Throws for a file newer than the program. Example: with three system steps the newest version is
// 4, so a system file of version 2 needs an upgrade.
bool needed(DbConnection& connection, const SchemaSteps& steps) {
    const std::optional<FileVersion> file = read(connection);
    if (!file)
        return false;
    if (file->version > steps.newest(file->kind))
        refuseNewer(*file, connection.path());
    return file->version < steps.newest(file->kind);
}

QString upgrade(const QString& path, const QString& password, const SchemaSteps& steps) {
    DbConnection connection(QStringLiteral("schema-upgrade"));
    connection.open(path, password);
    std::optional<FileVersion> file = read(connection);
    if (!file)
        return {};
    takeExclusiveUse(connection, file->kind);
    // Read again under the lock: another program may have upgraded the file
    // in the meantime.
    file = read(connection);
    if (!file)
        return {};
    const int newest = steps.newest(file->kind);
    if (file->version > newest)
        refuseNewer(*file, path);
    if (file->version == newest)
        return {};

    const QString copy = PreUpgradeCopyPath(path);
    // The copy is made before any change, so a failed upgrade leaves both the file and its backup.
    keepSafetyCopy(connection, file->kind, copy);
    try {
        ForeignKeysOff foreignKeysOff(connection);
        Transaction transaction(connection);
        runSteps(connection, file->kind, steps, file->version);
        transaction.commit();
    } catch (const DbError& e) {
        throw SchemaUpgradeError(fileWord(file->kind) +
                                 QStringLiteral("从版本%1升级到版本%2失败，文件没有改变，仍是版本%1。\n")
                                     .arg(file->version)
                                     .arg(newest) +
                                 e.text() + QStringLiteral("\n升级前备份: ") + copy);
    }
    // Closing the connection ends its exclusive use of the file.
    connection.close();
    return fileWord(file->kind) +
           QStringLiteral("已从版本%1升级到版本%2。\n升级前的文件保存在: ").arg(file->version).arg(newest) +
           copy;
}

void runSteps(DbConnection& connection, Schema::Kind kind, const SchemaSteps& steps, int from) {
    const int newest = steps.newest(kind);
    // Example: from 2 with newest 4 runs to(3) and then to(4). When from equals newest, no step
    // runs and only the stamp is written.
    for (int version = from + 1; version <= newest; ++version) {
        const QString failed = QStringLiteral("升级到版本%1这一步出错: ").arg(version);
        try {
            steps.to(kind, version)(connection);
        } catch (const DbError& e) {
            throw DbError(failed + e.text());
        } catch (const std::exception& e) {
            throw DbError(failed + QString::fromUtf8(e.what()));
        }
    }
    // The version is our own number, never user input.
    run(connection, QStringLiteral("PRAGMA user_version = %1").arg(newest));
}

ForeignKeysOff::ForeignKeysOff(DbConnection& connection) : m_connection(connection) {
    run(m_connection, QStringLiteral("PRAGMA foreign_keys = OFF"));
}

// Errors are swallowed because a destructor must not throw.
ForeignKeysOff::~ForeignKeysOff() {
    try {
        run(m_connection, QStringLiteral("PRAGMA foreign_keys = ON"));
    } catch (const DbError&) {
        // Only a connection that is closing fails here; the next open sets it again.
    }
}

} // namespace SchemaUpgrade
