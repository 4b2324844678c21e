/*
 * A second SQLite connection to a database file that fails at once on a lock instead of waiting,
 * for tests to hold or contend for the file; ReadOnlyPath strips write bits and, where that does
 * not stop writes, sets the immutable flag, restoring both when it goes.
 */
#include "OtherProgram.h"

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The atomic counter gives each instance its own connection name, so several can be open at once.
QString connectionName() {
    static QAtomicInt counter;
    return QStringLiteral("other-program-%1").arg(counter.fetchAndAddRelaxed(1));
}

QString run(const QString& connection, const QString& sql) {
    QSqlQuery q(QSqlDatabase::database(connection, false));
    return q.exec(sql) ? QString() : q.lastError().text();
}

} // namespace

OtherProgram::OtherProgram(const QString& path) : m_name(connectionName()) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    db.setDatabaseName(path);
    db.open();
    // With no busy wait, a statement that meets another connection's lock fails at once with the
    // engine's error.
    run(m_name, QStringLiteral("PRAGMA busy_timeout = 0"));
    // Reads the file once, as a program does that has it open.
    count(QStringLiteral("select count(*) from sqlite_master"));
}

OtherProgram::~OtherProgram() {
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

bool OtherProgram::holdWithWrite(const QString& sql) {
    return run(m_name, QStringLiteral("BEGIN EXCLUSIVE")).isEmpty() && run(m_name, sql).isEmpty();
}

QString OtherProgram::commit() {
    return run(m_name, QStringLiteral("COMMIT"));
}

QString OtherProgram::write(const QString& sql) {
    return run(m_name, sql);
}

qint64 OtherProgram::count(const QString& sql) {
    QSqlQuery q(QSqlDatabase::database(m_name, false));
    return q.exec(sql) && q.next() ? q.value(0).toLongLong() : -1;
}

ReadOnlyPath::ReadOnlyPath(const QString& path) : m_path(path), m_folder(QFileInfo(path).isDir()) {
    const QByteArray name = QFile::encodeName(m_path);
    struct stat info {};
    // The mode is kept for the destructor; clearing the write bits then keeps the rest: 0644
    // becomes 0444, a 0755 folder 0555.
    if (::stat(name.constData(), &info) == 0)
        m_mode = info.st_mode & 07777;
    ::chmod(name.constData(), m_mode & 0555);
    if (!refusesWrites())
        m_immutable = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), m_path}) == 0;
    m_works = refusesWrites();
}

ReadOnlyPath::~ReadOnlyPath() {
    // The immutable flag goes first, since the permissions of an immutable file cannot be changed.
    if (m_immutable)
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), m_path});
    ::chmod(QFile::encodeName(m_path).constData(), m_mode);
}

bool ReadOnlyPath::refusesWrites() const {
    if (m_folder) {
        const QByteArray probe = QFile::encodeName(m_path + QStringLiteral("/.write-probe"));
        // A folder refuses writes when no new file can be created in it; the probe file is removed
        // again.
        const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0)
            return true;
        ::close(fd);
        ::unlink(probe.constData());
        return false;
    }
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_WRONLY);
    if (fd < 0)
        return true;
    ::close(fd);
    return false;
}
