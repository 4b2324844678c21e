#pragma once

#include "Money.h"

#include <QDate>
#include <QDateTime>
#include <QString>

class DbConnection;
class TDataModule1;

QString DateToYmd(const QDate& date);
inline QString DateToYmd(const QDateTime& value) {
    return DateToYmd(value.date());
}
QString TodayYmd();
QString ChineseDate(const QDate& date);
QString TodayChineseDate();
// Week within the year, Sunday to Saturday; week 1 holds 1 January.
int WeekOfYear(const QDate& date);
QString WeekdayName(const QDate& date);
// Six characters, year then month, naming a real month.
bool IsValidYearMonth(const QString& text);

// Copies a database through the engine into `target`, which must not exist.
// The copy is complete and consistent even while the source is open.
bool CompactDatabase(TDataModule1& dm, const QString& source, const QString& target);
// Like CompactDatabase, but into a target that may exist: the copy is made
// beside it first and replaces it only when complete, so a failed copy leaves
// the earlier file as it was.
bool CompactDatabaseOver(TDataModule1& dm, const QString& source, const QString& target);
// Writes a complete, consistent copy of the database open on `connection` to
// `target` through the engine and flushes it to disk. `target` must not exist.
// Throws DbError, leaving no file behind.
void VacuumInto(DbConnection& connection, const QString& target);
// Does the file open with the installation's password and pass SQLite's
// integrity check?
bool DatabaseIsSound(TDataModule1& dm, const QString& path);
// The name of a copy kept of a database file before an operation rewrites it:
// the file's name up to its first dot, then `purpose`, then ".mdb".
QString SafetyCopyName(const QString& path, const QString& purpose);
// The name of the pre-repair copy for a database file.
QString PreRepairCopyName(const QString& path);
// The copy kept beside a database file before its structure is upgraded.
QString PreUpgradeCopyPath(const QString& path);
// Copies a file's bytes, replacing the target. Throws std::runtime_error.
void CopyFileContents(const QString& source, const QString& target);
// Copies a file whole: under a temporary name beside the target first, renamed
// over the target only when complete. No on any failure, leaving no partial
// file and the target as it was.
bool CopyFileWhole(const QString& source, const QString& target);
// Renames a file over another in one step, so `to` always holds one of the two.
bool RenameOver(const QString& from, const QString& to);
// Puts `from` in the place of `to`: by rename, or, across file systems, by a
// whole copy and then removing `from`. No on failure, with `to` unchanged.
bool MoveFileOver(const QString& from, const QString& to);

QString ProgramVersion();
QString DesktopFolder();
