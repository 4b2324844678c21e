#include "ProgramFolder.h"

#include "FakeMessages.h"

#include <QAtomicInt>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Marks a kept installation as complete; written after the last file.
const QString kCompleteMark = QStringLiteral(".complete");

QString cacheRoot() {
#ifdef JJGZ_TEST_CACHE_DIR
    return QStringLiteral(JJGZ_TEST_CACHE_DIR);
#else
    return QDir::tempPath() + QStringLiteral("/jjgz-test-installations");
#endif
}

QString shortHash(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().left(16));
}

// Names the code that lays the installation out: the libraries holding the
// installation tool and the schema (size and time of each), and Qt. A
// rebuilt library names another folder, so a stale installation is never used.
QString buildKey() {
    QByteArray key = qVersion();
#ifdef JJGZ_TEST_TEMPLATE_INPUTS
    for (const QString& file :
         QStringLiteral(JJGZ_TEST_TEMPLATE_INPUTS).split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        const QFileInfo info(file);
        key += '|' + file.toUtf8() + '|' + QByteArray::number(info.size()) + '|' +
               QByteArray::number(info.lastModified().toMSecsSinceEpoch());
    }
#endif
    return shortHash(key);
}

QString optionsKey(const Setup::Options& options) {
    const QDate today = options.today.isValid() ? options.today : QDate::currentDate();
    QByteArray key;
    key += options.demo ? "demo" : "clean";
    key += '|' + QByteArray::number(options.employees) + '|' + QByteArray::number(options.pieceRecords);
    key += '|' + options.databasePassword.toUtf8() + '|' + today.toString(Qt::ISODate).toUtf8();
    return shortHash(key);
}

// Removes the installations kept for other builds of this tree.
void removeStaleBuilds(const QDir& root, const QString& current) {
    QLockFile lock(root.filePath(QStringLiteral(".lock")));
    lock.setStaleLockTime(0);
    if (!lock.lock())
        return;
    for (const QString& name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (name != current)
            QDir(root.filePath(name)).removeRecursively();
}

void copyTree(const QString& from, const QString& to) {
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    const QDir source(from);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        const QString relative = source.relativeFilePath(entry.filePath());
        if (relative == kCompleteMark)
            continue;
        const QString target = QDir(to).filePath(relative);
        if (entry.isDir()) {
            if (!QDir().mkpath(target))
                throw std::runtime_error("cannot create " + target.toStdString());
        } else if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(entry.filePath(), target)) {
            throw std::runtime_error("cannot copy " + entry.filePath().toStdString());
        }
    }
}

// The installation writes its folder's path into the demo's backup
// settings; a copy gets its own path there, as if it had been laid out where
// it lies. jjgz.ini names the books relative to the program folder and is
// copied as it is.
void moveFolderPaths(const QString& folder, const QString& from, const QString& to) {
    static QAtomicInt counter;
    for (const QString& name : QDir(folder).entryList({QStringLiteral("*.mdb")}, QDir::Files)) {
        const QString connection =
            QStringLiteral("program-folder-copy-%1").arg(counter.fetchAndAddRelaxed(1));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(QDir(folder).filePath(name));
            if (!db.open())
                throw std::runtime_error("cannot open " + name.toStdString());
            QSqlQuery q(db);
            if (q.exec(
                    QStringLiteral("select 1 from sqlite_master where type = 'table' and name = 'backup'")) &&
                q.next()) {
                q.prepare(QStringLiteral("update backup set backuppath = replace(backuppath, :from, :to)"));
                q.bindValue(QStringLiteral(":from"), from);
                q.bindValue(QStringLiteral(":to"), to);
                if (!q.exec())
                    throw std::runtime_error("cannot update the backup settings of " + name.toStdString());
            }
            q.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(connection);
    }
}

} // namespace

Setup::Options testInstallation(bool demo, int employees, qint64 pieceRecords) {
    Setup::Options options;
    options.demo = demo;
    options.employees = employees;
    options.pieceRecords = pieceRecords;
    options.today = kTestToday;
    return options;
}

QString installationTemplate(const Setup::Options& options) {
    const QDir root(QDir::cleanPath(cacheRoot()));
    const QString build = buildKey();
    const QString buildFolder = root.filePath(build);
    if (!QFileInfo::exists(buildFolder)) {
        QDir().mkpath(root.path());
        removeStaleBuilds(root, build);
        QDir().mkpath(buildFolder);
    }
    const QString folder = QDir(buildFolder).filePath(optionsKey(options));
    const QString mark = QDir(folder).filePath(kCompleteMark);
    if (QFileInfo::exists(mark))
        return folder;

    // Only the process holding the lock lays the installation out; a lock
    // whose process has ended is taken over, however old.
    QLockFile lock(folder + QStringLiteral(".lock"));
    lock.setStaleLockTime(0);
    if (!lock.lock())
        throw std::runtime_error("cannot lock " + folder.toStdString());
    if (QFileInfo::exists(mark))
        return folder;
    QDir(folder).removeRecursively();
    Setup::Options layout = options;
    layout.force = false;
    layout.progress = nullptr;
    FakeMessages messages;
    Setup::layOutProgramFolder(folder, layout, messages);
    QFile complete(mark);
    if (!complete.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write " + mark.toStdString());
    return folder;
}

ProgramFolder::ProgramFolder(const Setup::Options& options) {
    const QString source = installationTemplate(options);
    copyTree(source, m_folder.path());
    moveFolderPaths(m_folder.path(), source + QLatin1Char('/'), m_folder.path());
}
