/*
 * Tests the main window's backups of the open account set: the automatic copy made when the window
 * closes, and the copy made by hand through a save dialog. Each test sets the backup settings row,
 * scripted file-dialog answers and message replies, then checks the files left on disk, the
 * messages shown, and the backup's content as read through a separate connection by inspect.
 */
#include "FileDialogs.h"
#include "MainWindowFixture.h"

#include "DbConnection.h"
#include "DbError.h"
#include "DbQuery.h"
#include "Helpers.h"
#include "MainClientArea.h"
#include "ReferenceListWindows.h"
#include "Setup.h"
#include "TFormMain.h"
#include "TableModel.h"
#include "TestFiles.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QToolButton>

#include <optional>

namespace {

// Shown first on every manual backup; the expected messages of each case come after it.
const QString kSingleUserWarning = QStringLiteral("备份数据需要单用户操作，请确认其它用户已经退出！");

// What an independent connection finds in a backup: whether the engine
// passes it, its account-set name and a row count.
struct BackupCheck {
    QString integrity;
    QString accountName;
    // Starts at -1 so that a count that was never read cannot pass as 0.
    qint64 employees = -1;
    qint64 banksNamed = -1;
};

// bankName defaults to "-", a name no test here inserts, so banksNamed stays 0 unless a name is
// given.
BackupCheck inspect(const QString& path, const QString& bankName = QStringLiteral("-")) {
    BackupCheck check;
    // A connection under its own name, so the fixture's connection is left alone; it is closed
    // before returning.
    DbConnection connection(QStringLiteral("backup-check"));
    connection.open(path, Setup::kDefaultDatabasePassword);
    {
        DbQuery q(connection);
        OpenSql(QStringLiteral("PRAGMA integrity_check"), q);
        check.integrity = q.asString(0);
        OpenSql(QStringLiteral("select name from account"), q);
        check.accountName = q.asString(0);
        OpenSql(QStringLiteral("select count(*) from zgqk"), q);
        check.employees = q.asInt(0);
        OpenSql(QStringLiteral("select count(*) from bank where name = :n"), q,
                {{QStringLiteral(":n"), bankName}});
        check.banksNamed = q.asInt(0);
    }
    connection.close();
    return check;
}

// File names only, sorted by name, so lists compare independent of directory order.
QStringList filesIn(const QString& dir) {
    return QDir(dir).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

using MainWindowBackup = MainWindowFixture;

// ---------------------------------------------------------------------------
// At exit

TEST_F(MainWindowBackup, TwoExitsOnOneDayLeaveOneFileWithTheLaterState) {
    // The trailing separator makes the setting a folder; the next test shows what happens without
    // it.
    const QString dir = folder.file(QStringLiteral("自动备份/"));
    ASSERT_TRUE(QDir().mkpath(dir));
    setBackupRow(dir, true);
    // The name holds the set and the day, so a second exit on the same day produces the same name.
    const QString expected = QStringLiteral("演示帐套在") + TodayYmd() + QStringLiteral("的备份.mdb");

    auto first = makeWindow();
    first->show();
    EXPECT_TRUE(first->close());
    EXPECT_EQ(filesIn(dir), QStringList{expected});
    // The first backup does not hold the bank that is inserted next.
    EXPECT_EQ(inspect(dir + expected, QStringLiteral("晚间银行")).banksNamed, 0);

    exec(QStringLiteral("insert into bank(id, name) values('99', '晚间银行')"));
    auto second = makeWindow();
    second->show();
    EXPECT_TRUE(second->close());
    // Still one file: the later exit replaced it, and it now holds the bank.
    EXPECT_EQ(filesIn(dir), QStringList{expected});
    const BackupCheck check = inspect(dir + expected, QStringLiteral("晚间银行"));
    EXPECT_EQ(check.banksNamed, 1);
    EXPECT_EQ(check.integrity, QStringLiteral("ok"));
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(MainWindowBackup, AFolderWithoutFinalSeparatorPutsTheFileBesideIt) {
    // No trailing separator: setting and file name are joined as they are, so the file lands
    // beside the folder with the folder's name as prefix.
    const QString dir = folder.file(QStringLiteral("备份区"));
    ASSERT_TRUE(QDir().mkpath(dir));
    setBackupRow(dir, true);
    auto w = makeWindow();
    w->show();
    EXPECT_TRUE(w->close());
    const QString beside =
        folder.file(QStringLiteral("备份区演示帐套在") + TodayYmd() + QStringLiteral("的备份.mdb"));
    EXPECT_TRUE(QFileInfo::exists(beside));
    EXPECT_TRUE(filesIn(dir).isEmpty());
    EXPECT_EQ(inspect(beside).integrity, QStringLiteral("ok"));
}

TEST_F(MainWindowBackup, NoBackupWithoutAutomaticSettings) {
    struct Case {
        const char* name;
        std::optional<bool> automatic; // no value: no settings row
    };
    // Backup by hand and a missing settings row both mean no file at exit.
    const Case cases[] = {{"backup by hand", false}, {"no settings", std::nullopt}};
    const QString dir = folder.file(QStringLiteral("自动备份/"));
    ASSERT_TRUE(QDir().mkpath(dir));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty settings table.
        exec(QStringLiteral("delete from backup"));
        if (c.automatic)
            setBackupRow(dir, *c.automatic);
        const QStringList before = filesIn(folder.path());
        auto w = makeWindow();
        w->show();
        EXPECT_TRUE(w->close());
        EXPECT_TRUE(filesIn(dir).isEmpty());
        // Nothing new appears in the program folder either.
        EXPECT_EQ(filesIn(folder.path()), before);
    }
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(MainWindowBackup, AFailedExitBackupIsReportedAndTheWindowStillCloses) {
    // A folder that does not exist makes the copy fail.
    setBackupRow(folder.file(QStringLiteral("不存在的目录/")), true);
    auto w = makeWindow();
    w->show();
    // close still returns true: the failure is reported but does not keep the window open.
    EXPECT_TRUE(w->close());
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("备份操作失败，请检查数据备份设置")});
}

// The day's earlier backup is replaced only by a complete new one: a backup
// that fails leaves it as it was.
TEST_F(MainWindowBackup, AFailedExitBackupKeepsTheEarlierBackupOfTheDay) {
    const QString dir = folder.file(QStringLiteral("自动备份/"));
    ASSERT_TRUE(QDir().mkpath(dir));
    setBackupRow(dir, true);
    // The exact name today's automatic backup would use.
    const QString earlier =
        dir + Setup::kDemoSetName + QStringLiteral("帐套在") + TodayYmd() + QStringLiteral("的备份.mdb");
    writeFileBytes(earlier, "the earlier backup");
    auto w = makeWindow();
    w->show();
    // The set's file cannot be read when the copy is made.
    state.accountFile = folder.file(QStringLiteral("不在这里/演示.mdb"));
    EXPECT_TRUE(w->close());
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("备份操作失败，请检查数据备份设置")});
    EXPECT_EQ(fileBytes(earlier), QByteArray("the earlier backup"));
    // No partial or temporary file is left beside the earlier backup.
    EXPECT_EQ(filesIn(dir), QStringList{QFileInfo(earlier).fileName()});
}

TEST_F(MainWindowBackup, UnreadableSettingsMeanNoBackupAndNoMessage) {
    // Without the settings table there is neither a backup nor a message.
    exec(QStringLiteral("drop table backup"));
    auto w = makeWindow();
    w->show();
    EXPECT_TRUE(w->close());
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(MainWindowBackup, ExitActionClosesThroughTheSameProcedure) {
    const QString dir = folder.file(QStringLiteral("自动备份/"));
    ASSERT_TRUE(QDir().mkpath(dir));
    setBackupRow(dir, true);
    auto w = makeWindow();
    w->show();
    // The exit button closes the window along the same path, so the automatic backup is made.
    w->toolButton(QStringLiteral("ActionTc"))->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(filesIn(dir).size(), 1);
}

// A row still being edited in a docked window is stored before the copy is
// made, so that neither the database nor its backup lose it.
TEST_F(MainWindowBackup, DockedWindowsCloseAndStoreTheirEditsBeforeTheExitBackup) {
    const QString dir = folder.file(QStringLiteral("自动备份/"));
    ASSERT_TRUE(QDir().mkpath(dir));
    setBackupRow(dir, true);
    auto w = makeWindow();
    w->show();
    w->action(QStringLiteral("ActionBank"))->trigger();
    ASSERT_EQ(w->clientArea()->subWindowList().size(), 1);
    auto* banks = qobject_cast<TFormBank*>(w->clientArea()->subWindowList().first()->widget());
    ASSERT_NE(banks, nullptr);
    // A new row still being edited, not yet stored.
    banks->table()->insert();
    banks->table()->setValue(QStringLiteral("id"), QStringLiteral("88"));
    banks->table()->setValue(QStringLiteral("name"), QStringLiteral("未保存银行"));

    EXPECT_TRUE(w->close());
    // Runs pending deferred deletions so the docked windows are gone before the checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The edited row reached the database and, as checked below, the backup.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from bank where name = '未保存银行'")), 1);
    const QStringList files = filesIn(dir);
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(inspect(dir + files.first(), QStringLiteral("未保存银行")).banksNamed, 1);
}

// ---------------------------------------------------------------------------
// By hand

TEST_F(MainWindowBackup, ManualBackupCases) {
    // Where the scripted file dialog points the backup.
    enum class Target {
        Cancel,
        NewFile,
        AccountFileItself,
        AccountFileOtherSpelling,
        SystemDatabase,
        Existing,
        MissingFolder
    };
    struct Case {
        const char* name;
        Target target;
        std::optional<bool> replace; // the answer to the question, when asked
        QStringList messages;        // after the single-user warning
        bool backupMade;
    };
    // The overwrite question; its reply is scripted per case.
    const QString asked = QStringLiteral("文件已经存在,覆盖吗?");
    const Case cases[] = {
        {"cancelled", Target::Cancel, std::nullopt, {}, false},
        {"new file", Target::NewFile, std::nullopt, {QStringLiteral("备份成功")}, true},
        {"onto the database",
         Target::AccountFileItself,
         std::nullopt,
         {QStringLiteral("备份文件不能和源文件相同,无法备份")},
         false},
        {"onto the database by another path",
         Target::AccountFileOtherSpelling,
         std::nullopt,
         {QStringLiteral("备份文件不能和源文件相同,无法备份")},
         false},
        {"onto the open system database",
         Target::SystemDatabase,
         std::nullopt,
         {QStringLiteral("备份文件不能是正在使用的数据库文件,无法备份")},
         false},
        {"existing, keep it",
         Target::Existing,
         false,
         {asked, QStringLiteral("请更换保存位置或删除后，再操作")},
         false},
        {"existing, replace it", Target::Existing, true, {asked, QStringLiteral("备份成功")}, true},
        {"missing folder", Target::MissingFolder, std::nullopt, {QStringLiteral("备份操作失败")}, false},
    };
    // Both database files are read before any backup, so that afterwards it can be checked that no
    // case changed them.
    const QByteArray databaseBefore = fileBytes(accountPath);
    const QString systemPath = folder.file(Setup::kSystemDatabaseFileName);
    const QByteArray systemBefore = fileBytes(systemPath);
    ASSERT_FALSE(databaseBefore.isEmpty());
    ASSERT_TRUE(QDir().mkpath(folder.file(QStringLiteral("备份目标"))));
    auto w = makeWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        QString path;
        switch (c.target) {
        case Target::Cancel:
            break;
        case Target::NewFile:
            path = folder.file(QStringLiteral("备份目标/新备份.mdb"));
            // Removed so every run starts with the target absent.
            QFile::remove(path);
            break;
        case Target::AccountFileItself:
            path = accountPath;
            break;
        case Target::AccountFileOtherSpelling:
            // The account file reached through "..", so refusing it needs a comparison of resolved
            // paths, not of the texts.
            path = folder.file(QStringLiteral("备份目标/../演示.mdb"));
            break;
        case Target::SystemDatabase:
            path = systemPath;
            break;
        case Target::Existing:
            path = folder.file(QStringLiteral("备份目标/旧文件.mdb"));
            writeFileBytes(path, "an older file");
            break;
        case Target::MissingFolder:
            path = folder.file(QStringLiteral("没有这个目录/备份.mdb"));
            break;
        }
        // For Cancel the dialog answers with an empty path, and only the warning is shown.
        fileDialogs.scriptAnswer(path);
        if (c.replace)
            messages.scriptAnswer(*c.replace);

        w->action(QStringLiteral("ActionBackupA"))->trigger();

        EXPECT_EQ(messages.texts(), QStringList{kSingleUserWarning} + c.messages);
        for (const FakeMessages::Shown& shown : messages.shown())
            if (shown.text == asked) {
                EXPECT_EQ(shown.caption, QStringLiteral("询问"));
                EXPECT_EQ(shown.icon, MessageIcon::Question);
            }
        // The proposed name is the account file's base name, "的备份" and today's date, with the
        // account-file filter.
        EXPECT_EQ(fileDialogs.proposals().last(),
                  QStringLiteral("演示的备份") + TodayYmd() + QStringLiteral(".mdb"));
        EXPECT_EQ(fileDialogs.filters().last(), FileFilters::kAccountFiles);
        if (c.backupMade) {
            const BackupCheck check = inspect(path);
            EXPECT_EQ(check.integrity, QStringLiteral("ok"));
            EXPECT_EQ(check.accountName, Setup::kDemoSetName);
            EXPECT_EQ(check.employees, scalar(QStringLiteral("select count(*) from zgqk")));
            // The fixture's connection is open again after the copy.
            EXPECT_TRUE(dm.ADOConnection1.isOpen());
        } else if (c.target == Target::Existing) {
            EXPECT_EQ(fileBytes(path), QByteArray("an older file"));
        } else if (!path.isEmpty() && c.target != Target::AccountFileItself &&
                   c.target != Target::AccountFileOtherSpelling && c.target != Target::SystemDatabase) {
            EXPECT_FALSE(QFileInfo::exists(path));
        }
        // The databases are never touched, and the account set is usable again.
        EXPECT_EQ(fileBytes(accountPath), databaseBefore);
        EXPECT_EQ(fileBytes(systemPath), systemBefore);
        // The account set still answers queries after every case.
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from account")), 1);
    }
}

// A backup opens as an account set of its own and holds every row.
TEST_F(MainWindowBackup, ABackupIsACompleteAccountSet) {
    const QString path = folder.file(QStringLiteral("完整.mdb"));
    fileDialogs.scriptAnswer(path);
    auto w = makeWindow();
    w->action(QStringLiteral("ActionBackupA"))->trigger();
    EXPECT_EQ(messages.texts().last(), QStringLiteral("备份成功"));

    // A separate data module opens the backup as an account set of its own, with the default
    // database password.
    TDataModule1 other(messages, Setup::kDefaultDatabasePassword);
    ASSERT_NO_THROW(other.openDatabase(other.ADOConnection1, path));
    DbQuery q(other.ADOConnection1);
    // Every listed table holds as many rows as in the live database.
    for (const char* table :
         {"zgqk", "jjgzl", "chejian", "pinming", "pmgx", "czy", "permission", "modules", "company"}) {
        SCOPED_TRACE(table);
        const QString sql = QStringLiteral("select count(*) from ") + QString::fromLatin1(table);
        OpenSql(sql, q);
        EXPECT_EQ(q.asInt(0), scalar(sql));
    }
    OpenSql(QStringLiteral("PRAGMA integrity_check"), q);
    EXPECT_EQ(q.asString(0), QStringLiteral("ok"));
    // An empty result means no foreign-key violations.
    OpenSql(QStringLiteral("PRAGMA foreign_key_check"), q);
    EXPECT_TRUE(q.isEmpty());
    // The query is closed before the module closes its connections.
    q.close();
    other.closeAll();
}
