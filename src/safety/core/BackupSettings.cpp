/*
 * Reads the backup setting from the single row of the backup table and, when the program exits,
 * uses it to write a compacted copy of the account database named by the day. shownSetting and
 * backUpAtExit read the table separately and differ on several rows: the first returns no setting,
 * the second uses the first row. modeText turns a setting into the label that is shown.
 * backUpAtExit closes the connection before compacting and leaves it closed.
 */
#include "BackupSettings.h"

#include "AppState.h"
#include "DbError.h"
#include "DbQuery.h"
#include "Helpers.h"
#include "TDataModule1.h"

#include <QFile>
#include <QFileInfo>

namespace BackupSettings {

std::optional<Setting> shownSetting(TDataModule1& dm) {
    DbQuery q(dm.ADOConnection1);
    try {
        OpenSql(QStringLiteral("select count(*) from backup"), q);
        // An empty table counts as manual backup with no folder.
        if (q.asInt(0) == 0)
            return Setting{false, QString()};
        // More than one row gives no setting, and modeText then shows nothing.
        if (q.asInt(0) != 1)
            return std::nullopt;
        OpenSql(QStringLiteral("select auto,backuppath from backup"), q);
        if (!q.isEmpty())
            return Setting{q.asBool(QStringLiteral("auto")), q.asString(QStringLiteral("backuppath"))};
    } catch (const DbError&) {
    }
    // Reached on a database error or when the second query returns no row.
    return std::nullopt;
}

QString modeText(const std::optional<Setting>& setting) {
    if (!setting)
        return {};
    return setting->automatic ? QStringLiteral("【自动备份到") + setting->folder + QStringLiteral("】")
                              : QStringLiteral("【手工备份】");
}

QString exitBackupFile(const QString& folder, const QString& accountName, const QString& day) {
    // The folder is joined with no separator, so it must already end with one.
    return folder + accountName + QStringLiteral("帐套在") + day + QStringLiteral("的备份.mdb");
}

ExitBackup backUpAtExit(TDataModule1& dm, const AppState& state) {
    std::optional<Setting> setting;
    {
        DbQuery q(dm.ADOConnection1);
        try {
            OpenSql(QStringLiteral("select count(*) from backup"), q);
            // Unlike shownSetting, several rows do not stop this: the first row is used.
            if (q.asInt(0) != 0) {
                OpenSql(QStringLiteral("select backuppath,auto from backup"), q);
                q.first();
                if (!q.eof())
                    setting =
                        Setting{q.asBool(QStringLiteral("auto")), q.asString(QStringLiteral("backuppath"))};
            }
        } catch (const DbError&) {
            // A database error counts as no setting, so the result is NotDue.
            setting.reset();
        }
    }
    if (!setting || !setting->automatic)
        return ExitBackup::NotDue;
    // The connection is closed before compacting and stays closed whatever the result.
    if (dm.ADOConnection1.isOpen())
        dm.ADOConnection1.close();
    // The day's earlier copy is replaced only by a complete new one.
    const QString file = exitBackupFile(setting->folder, state.accountName, TodayYmd());
    // Done or Failed follows the result of CompactDatabaseOver alone.
    return CompactDatabaseOver(dm, accountFilePath(state), file) ? ExitBackup::Done : ExitBackup::Failed;
}

} // namespace BackupSettings
