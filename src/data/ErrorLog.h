#pragma once

#include <QString>
#include <QStringList>

class DbError;

// The program's error log: logs/jjgz.log in the program folder. Windows show
// the user a Chinese message for an unexpected failure and write what a
// developer needs here (what was being done, the statement, the engine's
// words, where). At about 1 MB the file becomes jjgz.1.log (jjgz.1.log
// becomes jjgz.2.log, and so on); the oldest beyond the kept number goes.
// Nothing secret is written: bound values never, and the texts registered as
// secrets (the database password) are masked wherever they appear.
// Without a folder (before start-up has set one) nothing is written.
namespace ErrorLog {

inline constexpr qint64 kDefaultMaxBytes = 1024 * 1024;
inline constexpr int kDefaultKeptFiles = 3;

// Writes to `programFolder`/logs/ from now on; an empty folder stops writing.
void setProgramFolder(const QString& programFolder);
// The size at which the file rotates and how many rotated files are kept.
void setLimits(qint64 maxBytes, int keptFiles);
// A text that must never appear in the log, such as the database password.
void addSecret(const QString& secret);
// Forgets the folder, the limits and the secrets (for tests).
void reset();

// The current log file; empty when no folder is set.
QString filePath();
// The log file as the user is told of it, relative to the program folder.
QString shownPath();

// Writes one entry: the moment, what was being done and the details.
void write(const QString& doing, const QStringList& details);
// Writes one entry for a database failure: its text, statement, the names
// of the bound parameters and the engine's words.
void write(const QString& doing, const DbError& error);

} // namespace ErrorLog
