#pragma once

#include <QString>
#include <optional>

struct AppState;
class TDataModule1;

// The backup setting of an account set (table `backup`) and the automatic
// backup made when the program ends. No widgets.
namespace BackupSettings {

struct Setting {
    bool automatic = false;
    QString folder; // used as stored, with or without a final separator
};

// The setting the status bar shows: the one row stored; a set without a row
// is backed up by hand (nothing backs it up at exit). Nothing for two or more
// rows, and errors read as nothing.
std::optional<Setting> shownSetting(TDataModule1& dm);
// The status bar text of a setting: 【自动备份到…】, 【手工备份】 or nothing.
QString modeText(const std::optional<Setting>& setting);

enum class ExitBackup {
    NotDue, // no automatic backup is set
    Done,
    Failed,
};
// The file an automatic backup of the set writes on `day` (yyyyMMdd).
QString exitBackupFile(const QString& folder, const QString& accountName, const QString& day);
// Makes the automatic backup of the open account set when its first stored
// setting asks for one: a compacted copy named by exitBackupFile for today,
// replacing a copy of the same day. The account connection is closed.
ExitBackup backUpAtExit(TDataModule1& dm, const AppState& state);

} // namespace BackupSettings
