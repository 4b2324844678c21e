#include "StartUp.h"

#include "Installation.h"
#include "SchemaUpgrade.h"

#include "Configuration.h"
#include "DbError.h"
#include "FileModes.h"
#include "Helpers.h"
#include "Messages.h"
#include "TDataModule1.h"

#include "DatabaseRepair.h"

#include <QDir>
#include <QFileInfo>

namespace {

enum class Opened { ForWork, ReadOnly, GaveUp };

// Opens `path` on `connection` for the run. A file another program holds is
// sound but unavailable for now: the user is told so and may try again.
// Other failures throw as TDataModule1::openDatabase does.
Opened openForWork(TDataModule1& dm, DbConnection& connection, const QString& path, Messages& messages) {
    for (;;) {
        try {
            dm.openDatabase(connection, path);
            if (connection.isWritable())
                return Opened::ForWork;
            connection.close();
            return Opened::ReadOnly;
        } catch (const DbBusyError& e) {
            connection.close();
            if (!messages.ask(e.text() + QStringLiteral("\n\n要再试一次吗？选“否”将退出程序。")))
                return Opened::GaveUp;
        }
    }
}

// The program records into both databases from the first window on, so
// read-only files are refused before anything could fail on them.
QString systemReadOnlyText(const QString& path) {
    return QStringLiteral("系统数据库文件是只读的（文件或它所在的文件夹不允许写入），本程序不能在这里运行。"
                          "请把程序目录放到可以写入的位置，或取消文件的只读属性后再启动。\n") +
           path;
}

QString accountReadOnlyText(const QString& path) {
    return QStringLiteral("帐套文件是只读的（文件或它所在的文件夹不允许写入）。本程序要在帐套中记录数据，"
                          "不能使用只读的帐套，程序将退出。请把帐套文件复制到可以写入的文件夹，"
                          "或取消它的只读属性后再进入。\n") +
           path;
}

} // namespace

std::unique_ptr<StartedProgram> StartUp(const QString& programFolder, Messages& messages, StartupUi& ui) {
    auto program = std::make_unique<StartedProgram>();
    AppState& state = program->state;
    state.programFolder = programFolder;
    // Files the program makes (logs, backups, new sets of books) are shared
    // as the program folder is: with its group, or with nobody.
    FileModes::applyToProcess(FileModes::sharingOf(programFolder));

    ui.showSplash();
    QString password;
    if (!LoadConfiguration(state, messages, &password))
        return nullptr;
    program->dm = std::make_unique<TDataModule1>(messages, password);
    TDataModule1& dm = *program->dm;

    const QString systemDb = programFolder + Installation::kSystemDatabaseFileName;
    try {
        switch (openForWork(dm, dm.ADOConnection2, systemDb, messages)) {
        case Opened::ForWork:
            break;
        case Opened::ReadOnly:
            messages.show(systemReadOnlyText(systemDb));
            return nullptr;
        case Opened::GaveUp:
            return nullptr;
        }
    } catch (const SchemaUpgradeError& e) {
        // A file of a newer version, or one that another program is using,
        // is not damaged: a repair would replace it under that program.
        messages.show(e.text());
        return nullptr;
    } catch (const DbForeignFileError&) {
        // Another installation's file is sound: no repair, and no program
        // without its own system database.
        messages.show(
            QStringLiteral(
                "系统数据库不属于本系统的这次安装（与配置文件中的数据库密码不符），程序不能继续运行：\n") +
            systemDb);
        return nullptr;
    } catch (const DbError&) {
        messages.show(QStringLiteral("无法连接到数据库,系统会尝试修复，请稍后再次登录!"));
        messages.show(RepairDatabase(dm, systemDb));
        try {
            // The repaired file is used at once when it opens now.
            dm.openDatabase(dm.ADOConnection2, systemDb);
        } catch (const DbError&) {
            // The program never works without its system database.
            return nullptr;
        }
    }

    state.openManagerRequested = ui.chooseOtherAccountSet(state);
    if (state.openManagerRequested && !ui.runAccountManager(dm, state))
        return nullptr;

    const QString accountDb = accountFilePath(state);
    try {
        switch (openForWork(dm, dm.ADOConnection1, accountDb, messages)) {
        case Opened::ForWork:
            break;
        case Opened::ReadOnly:
            messages.show(accountReadOnlyText(accountDb));
            return nullptr;
        case Opened::GaveUp:
            return nullptr;
        }
    } catch (const SchemaUpgradeError& e) {
        messages.show(QStringLiteral("无法连接到数据库!\n") + e.text());
        return nullptr;
    } catch (const DbError& e) {
        // The reason, when there is one in Chinese: a missing file, a wrong
        // password, a file of another program.
        messages.show(QStringLiteral("无法连接到数据库!") +
                      (e.isUntranslated() ? QString() : QStringLiteral("\n") + e.text()));
        return nullptr;
    }

    if (!ui.runSignIn(dm, state))
        return nullptr;
    ui.hideSplash();
    return program;
}
