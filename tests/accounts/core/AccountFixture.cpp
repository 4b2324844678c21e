/*
 * Test helpers over the fixture's own program folder. They give the paths of the demo and clean
 * set files, run one-off statements, counts and integrity checks on any database file, and read
 * the system registry table zt. Each file helper opens a DbConnection under a fresh name with the
 * data module's database password and lets it go on return. They never use the data module's
 * connections; only registry reads go through ADOConnection2.
 */
#include "AccountFixture.h"

#include "DbConnection.h"
#include "Helpers.h"
#include "Setup.h"
#include "TestFiles.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>

namespace {

// A process-wide atomic counter gives every helper connection its own name (account-test-0,
// account-test-1, …), so no two connections the helpers make share a name, even across threads.
QString connectionName() {
    static QAtomicInt counter;
    return QStringLiteral("account-test-%1").arg(counter.fetchAndAddRelaxed(1));
}

} // namespace

// The demo books are built with 12 passed to Books::demo; the state then points at the fixture
// folder with the demo set as the current account and its file.
AccountFixture::AccountFixture() : BooksFixture(Books::demo(12)) {
    state.programFolder = folder.path();
    state.accountName = Setup::kDemoSetName;
    state.accountFile = demoFile();
}

QString AccountFixture::demoFile() const {
    return folder.file(Setup::kDemoSetName + QStringLiteral(".mdb"));
}

QString AccountFixture::cleanFile() const {
    return folder.file(Setup::kCleanSetName + QStringLiteral(".mdb"));
}

void AccountFixture::execIn(const QString& path, const QString& sql, const SqlParams& params) {
    DbConnection connection(connectionName());
    connection.open(path, dm.databasePassword());
    DbQuery q(connection);
    ExecSql(sql, q, params);
}

qint64 AccountFixture::scalarIn(const QString& path, const QString& sql, const SqlParams& params) {
    DbConnection connection(connectionName());
    connection.open(path, dm.databasePassword());
    DbQuery q(connection);
    OpenSql(sql, q, params);
    // The result is column 0 of the first row, read as an integer.
    return q.asInt(0);
}

qint64 AccountFixture::countIn(const QString& path, const QString& table) {
    return scalarIn(path, QStringLiteral("select count(*) from ") + table);
}

// One connection and one query serve every table named; the map has one key per table, and a
// repeated name just overwrites its count.
QMap<QString, qint64> AccountFixture::countsIn(const QString& path, const QStringList& tables) {
    DbConnection connection(connectionName());
    connection.open(path, dm.databasePassword());
    DbQuery q(connection);
    QMap<QString, qint64> counts;
    for (const QString& table : tables) {
        OpenSql(QStringLiteral("select count(*) from ") + table, q);
        counts[table] = q.asInt(0);
    }
    return counts;
}

QString AccountFixture::integrityOf(const QString& path) {
    DbConnection connection(connectionName());
    connection.open(path, dm.databasePassword());
    DbQuery q(connection);
    // SQLite's integrity check returns the single row "ok" for a sound file; only the first row's
    // text is returned, so a damaged file yields its first finding.
    OpenSql(QStringLiteral("PRAGMA integrity_check"), q);
    return q.asString(0);
}

QList<AccountFixture::Registered> AccountFixture::registry() {
    DbQuery q(dm.ADOConnection2);
    // Ordering by rowid keeps rows in insertion order, so a row added by the code under test comes
    // last.
    OpenSql(QStringLiteral("select name, filename, filepath, [memo] from zt order by rowid"), q);
    QList<Registered> rows;
    for (q.first(); !q.eof(); q.next())
        rows.append({q.asString(0), q.asString(1), q.asString(2), q.asString(3)});
    return rows;
}

AccountFixture::Registered AccountFixture::registered(const QString& name) {
    // The first row with that name wins; with none, a default Registered with every field empty is
    // returned.
    for (const Registered& r : registry())
        if (r.name == name)
            return r;
    return {};
}

void AccountFixture::copyDatabase(const QString& from, const QString& to) {
    // The destination folder is created first. The copy goes through CompactDatabase, and a
    // failure fails the current test, naming the target, and returns from this helper.
    QDir().mkpath(QFileInfo(to).absolutePath());
    ASSERT_TRUE(CompactDatabase(dm, from, to)) << to.toStdString();
}

QByteArray AccountFixture::bytesOf(const QString& path) {
    return fileBytes(path);
}

QStringList AccountFixture::databaseFiles() const {
    // Only the folder's top level is listed, *.mdb files sorted by name, so two listings compare
    // equal when no file was added or removed.
    return QDir(folder.path()).entryList({QStringLiteral("*.mdb")}, QDir::Files, QDir::Name);
}
