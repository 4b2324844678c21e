#include "StartUp.h"

#include "Installation.h"
#include "SchemaUpgrade.h"

#include "Configuration.h"
#include "DbError.h"
#include "Helpers.h"
#include "Messages.h"
#include "TDataModule1.h"

#include <QDir>
#include <QFileInfo>

std::unique_ptr<StartedProgram> StartUp(const QString& programFolder, Messages& messages, StartupUi& ui) {
    auto program = std::make_unique<StartedProgram>();
    AppState& state = program->state;
    state.programFolder = programFolder;

    ui.showSplash();
    QString password;
    if (!LoadConfiguration(state, messages, &password))
        return nullptr;
    program->dm = std::make_unique<TDataModule1>(messages, password);
    TDataModule1& dm = *program->dm;

    const QString systemDb = programFolder + Installation::kSystemDatabaseFileName;
    try {
        dm.openDatabase(dm.ADOConnection2, systemDb);
    } catch (const SchemaUpgradeError& e) {
        // A file of a newer version, or one that another program is using,
        // is not damaged: a repair would replace it under that program.
        messages.show(e.text());
        return nullptr;
    } catch (const DbError&) {
        messages.show(QStringLiteral("无法连接到数据库,系统会尝试修复，请稍后再次登录!"));
        RepairDatabase(dm, systemDb);
        try {
            // The repaired file is used at once when it opens now.
            dm.openDatabase(dm.ADOConnection2, systemDb);
        } catch (const DbError&) {
            // The registry stays unavailable; the chooser is still offered.
        }
    }

    state.openManagerRequested = ui.chooseOtherAccountSet(state);
    if (state.openManagerRequested && !ui.runAccountManager(dm, state))
        return nullptr;

    try {
        dm.openDatabase(dm.ADOConnection1, accountFilePath(state));
    } catch (const SchemaUpgradeError& e) {
        messages.show(QStringLiteral("无法连接到数据库!\n") + e.text());
        return nullptr;
    } catch (const DbError&) {
        messages.show(QStringLiteral("无法连接到数据库!"));
        return nullptr;
    }

    if (!ui.runSignIn(dm, state))
        return nullptr;
    ui.hideSplash();
    return program;
}
