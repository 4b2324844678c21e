/*
 * Drives StartUp, which takes a program folder, a message sink and a StartupUi and returns a
 * StartedProgram or nothing. ScriptedUi stands in for the windows: it records each window start-up
 * asks for, in order, and gives back answers set by the test. InstalledFolder gives each test its
 * own demo installation in a temporary folder, with helpers that damage, replace or reconfigure
 * its files before start() runs. The tests compare the window sequence, the messages shown and,
 * for refused files, the file bytes before and after. A separate test checks that SingleInstance
 * hands its lock to only one holder at a time.
 */
#include "StartUp.h"
#include "DbError.h"
#include "FakeMessages.h"
#include "IniFile.h"
#include "OtherProgram.h"
#include "ProgramFolder.h"
#include "Setup.h"
#include "SingleInstance.h"
#include "TDataModule1.h"
#include "TempFolder.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <gtest/gtest.h>

namespace {

// Records which windows start-up showed and answers them from the test.
struct ScriptedUi : StartupUi {
    // Window names are appended in call order and compared with whole lists such as kFullRun.
    QStringList shown;
    // Holds the account name the chooser was given, so tests can see which set start-up meant to
    // open.
    QString chooserSaw;
    // The chooser's answer; true sends start-up on to the account manager.
    bool askForOther = false;
    // By default the manager reports a cancel; tests replace it to pick a set by writing into the
    // state.
    std::function<bool(TDataModule1&, AppState&)> manager = [](TDataModule1&, AppState&) { return false; };
    bool signInSucceeds = true;

    void showSplash() override { shown << QStringLiteral("splash"); }
    void hideSplash() override { shown << QStringLiteral("hide splash"); }
    bool chooseOtherAccountSet(const AppState& state) override {
        shown << QStringLiteral("chooser");
        chooserSaw = state.accountName;
        return askForOther;
    }
    bool runAccountManager(TDataModule1& dm, AppState& state) override {
        shown << QStringLiteral("manager");
        return manager(dm, state);
    }
    bool runSignIn(TDataModule1& dm, AppState&) override {
        shown << QStringLiteral("sign-in");
        // By the time sign-in is asked for, the account set's connection must already be open.
        EXPECT_TRUE(dm.ADOConnection1.isOpen());
        return signInSucceeds;
    }
};

// A demo installation in a temporary folder, started with scripted windows.
struct InstalledFolder {
    // An ASSERT in a void helper returns only from the helper, and the calling test goes on.
    void writeFile(const QString& name, const QByteArray& bytes) {
        QFile f(folder.file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The password record of another installation (one this installation's
    // password does not verify).
    void replacePasswordRecord(const QString& path) {
        {
            // The block ends db and q before removeDatabase runs, because Qt warns when a
            // connection is removed while still in use.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("record"));
            db.setDatabaseName(path);
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            // Only the password row changes, so the file stays a readable database.
            ASSERT_TRUE(q.exec(QStringLiteral("update dbinfo set value = 'x' where name = 'password'")));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("record"));
    }
    // A file that cannot be read gives an empty array, so comparisons still run instead of failing
    // here.
    QByteArray bytesOf(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void setIni(const QString& section, const QString& key, const QString& value) {
        // Rewrites one key of the folder's jjgz.ini in place.
        ASSERT_TRUE(IniFile::update(folder.file(QStringLiteral("jjgz.ini")), {{section, key, value}}));
    }
    // Each call runs a fresh start-up with the same messages and ui, so their records build up
    // until a test clears them.
    std::unique_ptr<StartedProgram> start() { return StartUp(folder.path(), messages, ui); }

    // Every InstalledFolder copies its own installation, so cases never share files.
    ProgramFolder folder{testInstallation(true)};
    FakeMessages messages;
    ScriptedUi ui;
};

// The windows of a start-up that reaches a successful sign-in.
const QStringList kFullRun = {"splash", "chooser", "sign-in", "hide splash"};
const QString kDemoFile = Setup::kDemoSetName + QStringLiteral(".mdb");

} // namespace

TEST(StartUp, RunsToTheSignInAndKeepsTheCurrentSet) {
    InstalledFolder in;
    auto program = in.start();
    ASSERT_TRUE(program);
    EXPECT_EQ(in.ui.shown, kFullRun);
    // With a default installation the chooser is offered the demo set as the current one.
    EXPECT_EQ(in.ui.chooserSaw, Setup::kDemoSetName);
    EXPECT_EQ(program->state.programFolder, in.folder.path());
    EXPECT_TRUE(program->dm->ADOConnection2.isOpen());
    // The folder is a copy of an installation laid out elsewhere: its own
    // books are opened, not those of the folder it was copied from.
    EXPECT_EQ(program->dm->ADOConnection1.path(), in.folder.file(kDemoFile));
    // A normal start shows no messages at all.
    EXPECT_TRUE(in.messages.shown().isEmpty());
}

TEST(StartUp, MissingConfigurationEndsTheProgram) {
    InstalledFolder in;
    QFile::remove(in.folder.file(QStringLiteral("jjgz.ini")));
    EXPECT_FALSE(in.start());
    EXPECT_EQ(in.messages.texts(), QStringList{QStringLiteral("无法读取配置文件！")});
    // Without the configuration start-up stops right after the splash, before the chooser.
    EXPECT_EQ(in.ui.shown, QStringList{QStringLiteral("splash")});
}

TEST(StartUp, DamagedSystemDatabaseIsRepairedOnceAndWithoutItTheProgramEnds) {
    InstalledFolder in;
    // A file filled with one repeated byte is not a database, so opening the system database fails
    // and a repair is tried.
    in.writeFile(QStringLiteral("db.mdb"), QByteArray(8192, '\x5a'));
    EXPECT_FALSE(in.start());
    EXPECT_EQ(in.messages.texts(),
              (QStringList{QStringLiteral("无法连接到数据库,系统会尝试修复，请稍后再次登录!"),
                           QStringLiteral("修复操作失败")}));
    // Exactly two messages: the repair attempt, then its failure.
    EXPECT_EQ(in.ui.shown, QStringList{QStringLiteral("splash")}) << "no sign-in without the system database";
}

TEST(StartUp, AnotherInstallationsSystemDatabaseIsNotRepairedAndEndsTheProgram) {
    InstalledFolder in;
    const QString systemDb = in.folder.file(QStringLiteral("db.mdb"));
    in.replacePasswordRecord(systemDb);
    const QByteArray before = in.bytesOf(systemDb);
    EXPECT_FALSE(in.start());
    ASSERT_EQ(in.messages.texts().size(), 1) << in.messages.texts().join('\n').toStdString();
    EXPECT_TRUE(in.messages.texts()[0].startsWith(QStringLiteral("系统数据库不属于本系统的这次安装")));
    EXPECT_EQ(in.ui.shown, QStringList{QStringLiteral("splash")});
    // The foreign file is refused without a repair attempt, so its bytes stay the same.
    EXPECT_EQ(in.bytesOf(systemDb), before) << "the file is left as it was";
}

TEST(StartUp, AnUnopenableAccountSetEndsTheProgram) {
    struct Case {
        const char* what;
        std::function<void(InstalledFolder&)> arrange;
    };
    const QList<Case> cases = {
        {"missing file", [](InstalledFolder& in) { QFile::remove(in.folder.file(kDemoFile)); }},
        {"not a database", [](InstalledFolder& in) { in.writeFile(kDemoFile, "not a database"); }},
        {"another installation's set",
         [](InstalledFolder& in) { in.replacePasswordRecord(in.folder.file(kDemoFile)); }},
        {"file still None",
         [](InstalledFolder& in) {
             // The account File key still names no real file.
             in.setIni(QStringLiteral("Account"), QStringLiteral("File"), QStringLiteral("None"));
         }},
    };
    for (const Case& c : cases) {
        InstalledFolder in;
        c.arrange(in);
        // The check below reads the last message with value(), which gives an empty string instead
        // of reading out of range when nothing was shown.
        EXPECT_FALSE(in.start()) << c.what;
        // The reason follows, for a set refused for its password too.
        EXPECT_TRUE(in.messages.texts()
                        .value(in.messages.texts().size() - 1)
                        .startsWith(QStringLiteral("无法连接到数据库!")))
            << c.what;
        EXPECT_FALSE(in.ui.shown.contains(QStringLiteral("sign-in"))) << c.what;
    }
}

TEST(StartUp, WithoutAnAccountSectionTheManagerPicksTheSet) {
    InstalledFolder in;
    IniFile ini(in.folder.file(QStringLiteral("jjgz.ini")));
    ASSERT_TRUE(ini.load());
    QFile::remove(in.folder.file(QStringLiteral("jjgz.ini")));
    // The new configuration has a DataBase section and no Account section.
    in.writeFile(QStringLiteral("jjgz.ini"), "[DataBase]\nPassword=pkelmov735y\n");

    // Keeping "None" fails at the account database.
    EXPECT_FALSE(in.start());
    // With no Account section the chooser is offered the name None.
    EXPECT_EQ(in.ui.chooserSaw, QStringLiteral("None"));
    ASSERT_EQ(in.messages.texts().size(), 1);
    EXPECT_TRUE(in.messages.texts()[0].startsWith(QStringLiteral("无法连接到数据库!\n")))
        << "with its reason";

    // "其它帐套" lets the manager choose a registered set (its path relative
    // to the program folder, as the registry stores it).
    in.messages.clear();
    // Clears what the first start recorded, so only the second run is checked.
    in.ui.shown.clear();
    in.ui.askForOther = true;
    in.ui.manager = [](TDataModule1&, AppState& state) {
        state.accountName = Setup::kCleanSetName;
        // The relative path must be resolved against the program folder, as the check on the
        // opened file below shows.
        state.accountFile = QStringLiteral("./") + Setup::kCleanSetName + QStringLiteral(".mdb");
        return true;
    };
    auto program = in.start();
    ASSERT_TRUE(program);
    EXPECT_EQ(in.ui.shown, (QStringList{"splash", "chooser", "manager", "sign-in", "hide splash"}));
    // A set picked through the manager leaves openManagerRequested set on the started program.
    EXPECT_TRUE(program->state.openManagerRequested);
    EXPECT_EQ(program->dm->ADOConnection1.path(),
              in.folder.file(Setup::kCleanSetName + QStringLiteral(".mdb")));
}

TEST(StartUp, CancellingTheManagerOrTheSignInEndsTheProgram) {
    InstalledFolder manager;
    manager.ui.askForOther = true;
    // The default manager cancels, so start-up ends before sign-in.
    EXPECT_FALSE(manager.start());
    EXPECT_FALSE(manager.ui.shown.contains(QStringLiteral("sign-in")));

    InstalledFolder signIn;
    signIn.ui.signInSucceeds = false;
    EXPECT_FALSE(signIn.start());
    // A failed sign-in ends start-up before the splash is hidden.
    EXPECT_EQ(signIn.ui.shown, (QStringList{"splash", "chooser", "sign-in"}));
}

TEST(SingleInstance, ASecondStartFindsTheLockHeld) {
    TempFolder folder;
    {
        SingleInstance first(QStringLiteral("jjgz-test"), folder.path());
        EXPECT_TRUE(first.isFirst());
        SingleInstance second(QStringLiteral("jjgz-test"), folder.path());
        // A second holder with the same name and folder in the same scope does not get the lock.
        EXPECT_FALSE(second.isFirst());
    }
    SingleInstance again(QStringLiteral("jjgz-test"), folder.path());
    // Once both have been destroyed, a new holder gets the lock again.
    EXPECT_TRUE(again.isFirst()) << "the lock goes with the first instance";
}

// A file of a newer version than the program knows is not damage: start-up
// ends with the reason and neither repairs nor changes the file.
TEST(StartUp, ANewerFileEndsTheProgramWithItsReasonAndStaysAsItWas) {
    struct Case {
        const char* what;
        QString file;
        bool chooserShown;
    };
    // The system database is checked before the chooser and the account set after it, so only the
    // second case reaches the chooser.
    const Case cases[] = {{"system database", QStringLiteral("db.mdb"), false},
                          {"account set", kDemoFile, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InstalledFolder in;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("newer"));
            db.setDatabaseName(in.folder.file(c.file));
            ASSERT_TRUE(db.open());
            // Raises the file's SQLite user_version, the version mark the test relies on start-up
            // to read.
            QSqlQuery(db).exec(QStringLiteral("PRAGMA user_version = 999"));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("newer"));
        const QByteArray before = fileBytes(in.folder.file(c.file));
        EXPECT_FALSE(in.start());
        ASSERT_FALSE(in.messages.texts().isEmpty());
        EXPECT_TRUE(in.messages.texts().last().contains(QStringLiteral("比本程序新")))
            << in.messages.texts().join('\n').toStdString();
        // No message may use the wording of the repair messages from the damaged-database test.
        EXPECT_FALSE(in.messages.texts().join('\n').contains(QStringLiteral("修复")));
        EXPECT_EQ(in.ui.shown.contains(QStringLiteral("chooser")), c.chooserShown);
        EXPECT_FALSE(in.ui.shown.contains(QStringLiteral("sign-in")));
        EXPECT_EQ(fileBytes(in.folder.file(c.file)), before);
    }
}

// Another program inside a long write on a database is not damage: start-up
// says the file is in use and offers to try again; nothing is repaired or
// replaced, and the other program's write stands.
TEST(StartUp, ADatabaseInUseElsewhereIsOfferedAgainAndNeverRepaired) {
    struct Case {
        const char* what;
        QString file;
        bool tryAgain;
        QStringList shown;
    };
    const Case cases[] = {
        {"system database, tried again", QStringLiteral("db.mdb"), true, kFullRun},
        {"account set, given up", kDemoFile, false, {"splash", "chooser"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InstalledFolder in;
        const QString path = in.folder.file(c.file);
        auto other = std::make_unique<OtherProgram>(path);
        // The other program holds an uncommitted write, keeping the file locked while start-up
        // runs.
        ASSERT_TRUE(other->holdWithWrite(QStringLiteral("create table other_program(x)")));
        // The answer to the in-use question is scripted, and when trying again the callback
        // commits, so the retry finds the file free.
        in.messages.scriptAnswer(c.tryAgain, [&] {
            if (c.tryAgain) {
                EXPECT_EQ(other->commit(), QString());
            }
        });
        auto program = in.start();
        EXPECT_EQ(bool(program), c.tryAgain);
        EXPECT_EQ(in.ui.shown, c.shown);
        // Even with a retry only one message appears, the in-use question.
        ASSERT_EQ(in.messages.texts().size(), 1) << in.messages.texts().join('\n').toStdString();
        EXPECT_TRUE(in.messages.texts().first().startsWith(DbErrorText::inUse(path)));
        EXPECT_EQ(in.messages.shown().first().icon, MessageIcon::Question);

        if (!c.tryAgain) {
            // When start-up gave up, the other program commits only afterwards, so its write must
            // still go through.
            EXPECT_EQ(other->commit(), QString());
        }
        // Both are released before the file is reopened, so no open connection is left holding it.
        other.reset();
        program.reset();
        OtherProgram after(path);
        // The count only works if the other program's table exists, which shows its committed
        // write was kept.
        EXPECT_EQ(after.count(QStringLiteral("select count(*) from other_program")), 0)
            << "the other program's table is in the file";
    }
}

// Books the program cannot write to are refused before the sign-in, with
// the reason, instead of failing on the first write.
TEST(StartUp, ReadOnlyBooksAreRefusedBeforeTheSignIn) {
    struct Case {
        const char* what;
        // An empty name stands for the program folder itself.
        QString readOnly; // relative to the program folder
        QString books;    // the current set's file, relative to the program folder
        const char* said;
        QStringList shown;
    };
    const QString sub = QStringLiteral("只读");
    const Case cases[] = {
        {"read-only account file", kDemoFile, kDemoFile, "帐套文件是只读的", {"splash", "chooser"}},
        {"account set in a read-only folder",
         sub,
         sub + QLatin1Char('/') + kDemoFile,
         "帐套文件是只读的",
         {"splash", "chooser"}},
        {"read-only program folder", QString(), kDemoFile, "系统数据库文件是只读的", {"splash"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InstalledFolder in;
        // For the sub-folder case the demo file is moved into it and the configuration is pointed
        // at its new relative path.
        if (c.books != kDemoFile) {
            ASSERT_TRUE(QDir(in.folder.path()).mkpath(QFileInfo(c.books).path()));
            ASSERT_TRUE(QFile::rename(in.folder.file(kDemoFile), in.folder.file(c.books)));
            in.setIni(QStringLiteral("Account"), QStringLiteral("File"), c.books);
        }
        const QByteArray before = fileBytes(in.folder.file(c.books));
        // The path stays read-only for as long as readOnly exists, covering the whole start-up
        // below.
        ReadOnlyPath readOnly(in.folder.file(c.readOnly));
        if (!readOnly.works())
            GTEST_SKIP() << "nothing stops this user from writing here";
        EXPECT_FALSE(in.start());
        EXPECT_EQ(in.ui.shown, c.shown);
        ASSERT_EQ(in.messages.texts().size(), 1);
        EXPECT_TRUE(in.messages.texts().first().contains(QString::fromUtf8(c.said)))
            << in.messages.texts().first().toStdString();
        // A refused file must come through start-up unchanged.
        EXPECT_EQ(fileBytes(in.folder.file(c.books)), before);
    }
}
