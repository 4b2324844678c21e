/*
 * Holds the small helpers the data layer shares: date formats and week numbers, a year-month
 * check, and safe copying of database files. A database copy goes through the engine's VACUUM INTO
 * on a separate connection, is written under a temporary name and is renamed into place only when
 * complete. File copies and moves follow the same rule, writing beside the target, syncing to disk
 * and then replacing the target with one rename. Failures are reported as false, except by the two
 * functions that throw.
 */
#include "Helpers.h"

#include "DbConnection.h"
#include "DbError.h"
#include "DbQuery.h"
#include "FileModes.h"
#include "TDataModule1.h"
#include "Version.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <unistd.h>

QString DateToYmd(const QDate& date) {
    return date.toString(QStringLiteral("yyyyMMdd"));
}

QString TodayYmd() {
    return DateToYmd(QDate::currentDate());
}

QString ChineseDate(const QDate& date) {
    return QStringLiteral("%1年%2月%3日").arg(date.year()).arg(date.month()).arg(date.day());
}

QString TodayChineseDate() {
    return ChineseDate(QDate::currentDate());
}

namespace {
// 1 for Sunday … 7 for Saturday.
int sundayFirstDayOfWeek(const QDate& date) {
    // Qt numbers Monday 1 to Sunday 7, so this maps Sunday 7 to 1, Monday 1 to 2 and Saturday 6 to
    // 7.
    return date.dayOfWeek() % 7 + 1;
}
} // namespace

int WeekOfYear(const QDate& date) {
    const QDate jan1(date.year(), 1, 1);
    // Each date is moved to the Saturday that ends its week, and the week number is the gap in
    // whole weeks plus one. When 1 January is a Sunday, 7 January gives week 1 and 8 January gives
    // week 2.
    const qint64 d = date.toJulianDay() + 7 - sundayFirstDayOfWeek(date);
    const qint64 j = jan1.toJulianDay() + 7 - sundayFirstDayOfWeek(jan1);
    return int((d - j) / 7) + 1;
}

QString WeekdayName(const QDate& date) {
    static const char* const names[] = {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};
    return QString::fromUtf8(names[sundayFirstDayOfWeek(date) - 1]);
}

bool IsValidYearMonth(const QString& text) {
    if (text.size() != 6)
        return false;
    for (QChar c : text)
        if (!c.isDigit() || c.unicode() > 127)
            return false;
    const int year = text.left(4).toInt();
    const int month = text.mid(4, 2).toInt();
    return year >= 1 && month >= 1 && month <= 12;
}

namespace {

void syncFile(const QString& path) {
    QFile file(path);
    // A file that cannot be opened is not synced, and no error is reported.
    if (file.open(QIODevice::ReadWrite))
        ::fsync(file.handle());
}

} // namespace

bool CompactDatabase(TDataModule1& dm, const QString& source, const QString& target) {
    // An existing target is refused rather than overwritten.
    if (QFileInfo::exists(target))
        return false;
    // Written under a temporary name and renamed when complete, so a crash
    // never leaves a half copy under the real name.
    const QString partial = target + QStringLiteral(".part");
    QFile::remove(partial);
    try {
        // A separate connection, named after the module's address, keeps the copy off dm's own
        // connection.
        DbConnection connection(QStringLiteral("compact-%1").arg(quintptr(&dm)));
        connection.open(source, dm.databasePassword());
        VacuumInto(connection, partial);
        connection.close();
    } catch (const DbError&) {
        return false;
    }
    // QFile::rename does not overwrite, so a target that appeared during the copy makes this fail
    // and the partial file is removed.
    if (!QFile::rename(partial, target)) {
        QFile::remove(partial);
        return false;
    }
    return true;
}

bool CompactDatabaseOver(TDataModule1& dm, const QString& source, const QString& target) {
    // CompactDatabase refuses an existing target, so the copy goes to the ".new" name and
    // RenameOver then replaces the target.
    const QString fresh = target + QStringLiteral(".new");
    QFile::remove(fresh);
    if (!CompactDatabase(dm, source, fresh))
        return false;
    if (!RenameOver(fresh, target)) {
        QFile::remove(fresh);
        return false;
    }
    return true;
}

void VacuumInto(DbConnection& connection, const QString& target) {
    try {
        DbQuery q(connection);
        // The target path is bound as a parameter, so quotes in the path cannot change the
        // statement.
        ExecSql(QStringLiteral("VACUUM INTO :target"), q, {{QStringLiteral(":target"), target}});
    } catch (const DbError&) {
        // Anything the engine wrote before failing is removed, then the same DbError is rethrown.
        QFile::remove(target);
        throw;
    }
    // The engine makes its files readable by all before the creation mask.
    FileModes::settle(target);
    syncFile(target);
}

QString SafetyCopyName(const QString& path, const QString& purpose) {
    const QString name = QFileInfo(path).fileName();
    // The name is cut at its first dot, so "ledger.v2.db" gives "ledger" + purpose + ".mdb".
    const int dot = name.indexOf(QLatin1Char('.'));
    // A name without a dot contributes nothing, so its copy is plain <purpose>.mdb.
    return name.left(dot < 0 ? 0 : dot) + purpose + QStringLiteral(".mdb");
}

QString PreRepairCopyName(const QString& path) {
    return SafetyCopyName(path, QStringLiteral("修复前备份"));
}

QString PreUpgradeCopyPath(const QString& path) {
    return QFileInfo(path).absoluteDir().filePath(SafetyCopyName(path, QStringLiteral("升级前备份")));
}

bool DatabaseIsSound(TDataModule1& dm, const QString& path) {
    try {
        DbConnection connection(QStringLiteral("verify-%1").arg(quintptr(&dm)));
        connection.open(path, dm.databasePassword());
        DbQuery q(connection);
        OpenSql(QStringLiteral("PRAGMA integrity_check"), q);
        // SQLite's integrity check returns a single row reading "ok" for a sound file and rows
        // describing problems otherwise.
        const bool ok = q.recordCount() == 1 && q.asString(0) == QStringLiteral("ok");
        q.close();
        connection.close();
        return ok;
    } catch (const DbError&) {
        return false;
    }
}

bool CopyFileWhole(const QString& source, const QString& target) {
    const QString partial = target + QStringLiteral(".part");
    try {
        CopyFileContents(source, partial);
    } catch (const std::runtime_error&) {
        QFile::remove(partial);
        return false;
    }
    // A size mismatch catches a copy that stopped short without reporting an error.
    if (QFileInfo(partial).size() != QFileInfo(source).size() || !RenameOver(partial, target)) {
        QFile::remove(partial);
        return false;
    }
    return true;
}

bool RenameOver(const QString& from, const QString& to) {
    // On POSIX, std::rename replaces an existing `to` in one step, unlike QFile::rename. It fails
    // across file systems, which MoveFileOver relies on.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool MoveFileOver(const QString& from, const QString& to) {
    if (RenameOver(from, to))
        return true;
    if (!CopyFileWhole(from, to))
        return false;
    // If removing the source fails, that is ignored and the move still counts as done.
    QFile::remove(from);
    return true;
}

void CopyFileContents(const QString& source, const QString& target) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw std::runtime_error(("cannot read " + source + ": " + in.errorString()).toStdString());
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error(("cannot write " + target + ": " + out.errorString()).toStdString());
    char buffer[1 << 16];
    // The byte count is taken when the file is opened. A read returning 0 or less before that many
    // bytes have been read throws.
    qint64 left = in.size();
    while (left > 0) {
        const qint64 n = in.read(buffer, std::min<qint64>(left, sizeof buffer));
        if (n <= 0 || out.write(buffer, n) != n)
            throw std::runtime_error(("cannot copy " + source + " to " + target).toStdString());
        left -= n;
    }
    // Flushing and then fsync puts the bytes on disk before any rename makes the copy visible
    // under the real name.
    out.flush();
    ::fsync(out.handle());
}

QString ProgramVersion() {
    return QStringLiteral(JJGZ_VERSION);
}

QString DesktopFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}
