/*
 * Keeps one process-wide log configuration (folder, size limit, number of kept files and masked
 * secrets) behind a mutex, which every function takes before touching it. Start-up sets the
 * folder, limits and secrets, and write() then formats an entry, masks the secrets and appends it,
 * rotating the files first when the entry would push the current file past the limit. The DbError
 * overload turns the error into detail lines and passes them to the list overload. Until a folder
 * is set, write() does nothing.
 */
#include "ErrorLog.h"

#include "DateText.h"
#include "DbError.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

namespace ErrorLog {

namespace {

const QString kFolderName = QStringLiteral("logs");
const QString kBaseName = QStringLiteral("jjgz");
const QString kMask = QStringLiteral("******");

// Every member is read and written only while mutex is held.
struct State {
    QMutex mutex;
    QString folder; // the logs folder, with a trailing "/"
    qint64 maxBytes = kDefaultMaxBytes;
    int keptFiles = kDefaultKeptFiles;
    QStringList secrets;
};

// A function-local static is built on first use, and C++ makes that first construction
// thread-safe.
State& state() {
    static State s;
    return s;
}

QString fileIn(const QString& folder, int number) {
    // Number 0 gives "jjgz.log" and 2 gives "jjgz.2.log" in the folder.
    return folder + kBaseName + (number == 0 ? QString() : QLatin1Char('.') + QString::number(number)) +
           QStringLiteral(".log");
}

// jjgz.log becomes jjgz.1.log, jjgz.1.log becomes jjgz.2.log, ...; the file
// beyond the kept number goes.
void rotate(const State& s) {
    // With keptFiles 3, the files are moved as follows: .3 is removed, .2 becomes .3, .1 becomes
    // .2 and the base file becomes .1. Renames run from the top down so each target name is
    // already free.
    QFile::remove(fileIn(s.folder, s.keptFiles));
    for (int n = s.keptFiles - 1; n >= 0; --n)
        if (QFileInfo::exists(fileIn(s.folder, n)))
            QFile::rename(fileIn(s.folder, n), fileIn(s.folder, n + 1));
}

QString masked(QString text, const QStringList& secrets) {
    for (const QString& secret : secrets)
        text.replace(secret, kMask);
    return text;
}

} // namespace

void setProgramFolder(const QString& programFolder) {
    State& s = state();
    QMutexLocker lock(&s.mutex);
    if (programFolder.isEmpty()) {
        s.folder.clear();
        return;
    }
    QString folder = QDir(programFolder).absoluteFilePath(kFolderName);
    s.folder = folder + QLatin1Char('/');
}

void setLimits(qint64 maxBytes, int keptFiles) {
    State& s = state();
    QMutexLocker lock(&s.mutex);
    s.maxBytes = maxBytes;
    // At least one rotated file is kept, so 0 or a negative count becomes 1.
    s.keptFiles = qMax(1, keptFiles);
}

void addSecret(const QString& secret) {
    State& s = state();
    QMutexLocker lock(&s.mutex);
    // Empty texts and duplicates are not added.
    if (!secret.isEmpty() && !s.secrets.contains(secret))
        s.secrets << secret;
}

void reset() {
    State& s = state();
    QMutexLocker lock(&s.mutex);
    s.folder.clear();
    s.maxBytes = kDefaultMaxBytes;
    s.keptFiles = kDefaultKeptFiles;
    s.secrets.clear();
}

QString filePath() {
    State& s = state();
    QMutexLocker lock(&s.mutex);
    return s.folder.isEmpty() ? QString() : fileIn(s.folder, 0);
}

QString shownPath() {
    return kFolderName + QLatin1Char('/') + kBaseName + QStringLiteral(".log");
}

void write(const QString& doing, const QStringList& details) {
    State& s = state();
    QMutexLocker lock(&s.mutex);
    // mkpath runs on every write, so a removed logs folder is made again. If it cannot be made,
    // the entry is dropped without any error.
    if (s.folder.isEmpty() || !QDir().mkpath(s.folder))
        return;
    QString entry = DateText::fromDateTime(QDateTime::currentDateTime()) + QStringLiteral(" ") + doing +
                    QLatin1Char('\n');
    // Each detail is indented four spaces, including the lines after any newline it contains, and
    // empty details are skipped.
    for (const QString& line : details)
        if (!line.isEmpty())
            entry += QStringLiteral("    ") +
                     QString(line).replace(QLatin1Char('\n'), QStringLiteral("\n    ")) + QLatin1Char('\n');
    // Masking runs on the finished entry, so a secret inside `doing` or a detail is covered too.
    const QByteArray bytes = masked(entry, s.secrets).toUtf8();
    const QString path = fileIn(s.folder, 0);
    const qint64 size = QFileInfo(path).size();
    // A missing or empty file never rotates, so a single entry larger than maxBytes is still
    // written. With a 1 MiB limit, a 1,048,000-byte file and a 700-byte entry, the files rotate
    // first.
    if (size > 0 && size + bytes.size() > s.maxBytes)
        rotate(s);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(bytes);
}

void write(const QString& doing, const DbError& error) {
    // Only the parameter names go into the entry; the bound values are never taken from the error.
    QStringList details{QStringLiteral("错误: ") + error.text()};
    if (!error.statement().isEmpty())
        details << QStringLiteral("语句: ") + error.statement();
    if (!error.parameterNames().isEmpty())
        details << QStringLiteral("参数: ") + error.parameterNames().join(QStringLiteral(", ")) +
                       QStringLiteral(" (值不记录)");
    // The engine's text is skipped when it equals the translated text, so the same words are not
    // logged twice.
    if (!error.engineText().isEmpty() && error.engineText() != error.text())
        details << QStringLiteral("数据库引擎: ") + error.engineText();
    write(doing, details);
}

} // namespace ErrorLog
