/*
 * Repairs a database file in a fixed order: take the file exclusively, compact it into a temporary
 * file, check that copy, keep a byte copy of the original, then write the compacted pages back
 * into the same file. RepairDatabase picks a temporary name beside the file and turns each Result
 * into the text shown to the user.
 */
#include "DatabaseRepair.h"

#include "DbConnection.h"
#include "DbError.h"
#include "Helpers.h"
#include "TDataModule1.h"

#include <QFile>
#include <QFileInfo>

namespace DatabaseRepair {

Result repair(TDataModule1& dm, const QString& path, const QString& temp) {
    if (!QFileInfo(path).isFile())
        return Result::FileMissing;
    // A leftover temporary file from an earlier run is removed so the compaction starts without
    // it.
    QFile::remove(temp);
    // The data module's own connections are closed so they hold no lock that would make the
    // exclusive take fail.
    dm.closeAll();
    // The connection name is built from the data module's address, so repairs for different
    // modules use different Qt connections.
    DbConnection held(QStringLiteral("repair-%1").arg(quintptr(&dm)));
    try {
        held.open(path, dm.databasePassword());
        // A busy file at opening or while taking it alone is reported as InUse before anything has
        // been written.
        held.takeExclusiveUse();
    } catch (const DbBusyError&) {
        return Result::InUse;
    } catch (const DbError&) {
        return Result::CompactFailed;
    }
    try {
        VacuumInto(held, temp);
    } catch (const DbError&) {
        return Result::CompactFailed;
    }
    if (!DatabaseIsSound(dm, temp)) {
        QFile::remove(temp);
        return Result::CompactFailed;
    }
    // A byte copy is consistent here: this connection holds the file alone,
    // and a rollback journal left by a crash was rolled back when it took it.
    if (!CopyFileWhole(path, PreRepairCopyName(path))) {
        QFile::remove(temp);
        return Result::CopyFailed;
    }
    try {
        held.replaceContentWith(temp);
    } catch (const DbError&) {
        QFile::remove(temp);
        return Result::ReplaceFailed;
    }
    // Closing ends the exclusive locking mode and releases the file for the reopened connections.
    held.close();
    QFile::remove(temp);
    return Result::Done;
}

QString inUseText(const QString& path) {
    return QStringLiteral("数据库文件正被其他程序使用，不能修复，文件没有改变。"
                          "请关闭使用它的程序后再修复。\n") +
           path;
}

} // namespace DatabaseRepair

QString RepairDatabase(TDataModule1& dm, const QString& path) {
    // The temporary file lies in the same folder as the database.
    const QString temp = QFileInfo(path).absolutePath() + QStringLiteral("/temp985320981.mdb");
    switch (DatabaseRepair::repair(dm, path, temp)) {
    case DatabaseRepair::Result::FileMissing:
        return QStringLiteral("没有发现帐套文件!");
    case DatabaseRepair::Result::InUse:
        return DatabaseRepair::inUseText(path);
    case DatabaseRepair::Result::CompactFailed:
        return QStringLiteral("修复操作失败");
    case DatabaseRepair::Result::CopyFailed:
    case DatabaseRepair::Result::ReplaceFailed:
        return QStringLiteral("修复操作失败！");
    case DatabaseRepair::Result::Done:
        break;
    }
    return QStringLiteral("修复操作成功！");
}
