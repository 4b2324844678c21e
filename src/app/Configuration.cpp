/*
 * Reads the program's ini file into AppState and, when asked, gives the database password, which
 * falls back to Installation::kDefaultDatabasePassword when the key is absent.
 */
#include "Configuration.h"

#include "AppState.h"
#include "IniFile.h"
#include "Messages.h"

bool LoadConfiguration(AppState& state, Messages& messages, QString* databasePassword,
                       const QString& fileName) {
    // programFolder is joined directly to the file name, so it must end with a separator.
    IniFile ini(state.programFolder + fileName);
    // A missing or unreadable file leaves every state field unchanged.
    if (!ini.exists() || !ini.load()) {
        messages.show(QStringLiteral("无法读取配置文件！"));
        return false;
    }
    state.accountName = ini.value(QStringLiteral("Account"), QStringLiteral("Name"));
    state.accountFile = ini.value(QStringLiteral("Account"), QStringLiteral("File"));
    state.support.remoteSupport =
        ini.value(QStringLiteral("Support"), QStringLiteral("RemoteSupport")).trimmed();
    state.support.customDevelopment =
        ini.value(QStringLiteral("Support"), QStringLiteral("CustomDevelopment")).trimmed();
    if (databasePassword)
        *databasePassword = ini.value(QStringLiteral("DataBase"), QStringLiteral("Password"),
                                      Installation::kDefaultDatabasePassword);
    return true;
}
