// The command line of jjgz-setup and how it treats an existing folder.

#include "CommandLine.h"
#include "SetupTestSupport.h"

#include "DbError.h"
#include "TestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTextStream>
#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>

namespace {

// Exit status of one run, and what the tool wrote to its output and error streams.
struct ToolRun {
    int status;
    QString out;
    QString err;
};

// The database password a laid-out folder's jjgz.ini holds.
QString passwordOf(const QString& dir) {
    // Reads the [DataBase] group of the folder's jjgz.ini and returns its Password value.
    return readIni(QDir(dir).filePath(QStringLiteral("jjgz.ini")))
        .value(QStringLiteral("DataBase"))
        .value(QStringLiteral("Password"));
}

// Runs the command line in process, with both streams writing into strings. FakeMessages takes
// whatever the run would show, so no dialog ever appears.
ToolRun runTool(const QStringList& arguments) {
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    FakeMessages messages;
    const int status = Setup::runCommandLine(arguments, outStream, errStream, messages);
    return {status, out, err};
}

// One refused command line. The label becomes the test's name, and complaint only needs to appear
// somewhere in the error text.
struct BadArguments {
    const char* label;
    QStringList arguments;
    const char* complaint; // part of the message
};

class CommandLineRefuses : public ::testing::TestWithParam<BadArguments> {};

// Every refusal exits with 2, names what is wrong, points to --help and writes nothing to standard
// output. Failures while laying out a folder exit with 1 instead, as the tests further down
// expect.
TEST_P(CommandLineRefuses, WithAClearMessageAndStatusTwo) {
    const ToolRun run = runTool(GetParam().arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.contains(QString::fromUtf8(GetParam().complaint))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("--help"))) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
}

// Counts must be positive: --employees=0, --plans=0 and --piece-records -5 are all refused, even
// though an unset piece-record count is held below zero internally. The sizing options need
// --demo. A password must not be empty, span two lines or end in a blank.
INSTANTIATE_TEST_SUITE_P(
    Setup, CommandLineRefuses,
    ::testing::Values(
        BadArguments{"NoFolder", {}, "no program folder"},
        BadArguments{"OnlyOptions", {QStringLiteral("--demo")}, "no program folder"},
        BadArguments{"TwoFolders", {QStringLiteral("a"), QStringLiteral("b")}, "only one program folder"},
        BadArguments{
            "UnknownOption", {QStringLiteral("--demos"), QStringLiteral("a")}, "unknown option '--demos'"},
        BadArguments{"EmployeesWithoutValue",
                     {QStringLiteral("a"), QStringLiteral("--demo"), QStringLiteral("--employees")},
                     "--employees needs"},
        BadArguments{"EmployeesNotANumber",
                     {QStringLiteral("--demo"), QStringLiteral("--employees"), QStringLiteral("many"),
                      QStringLiteral("a")},
                     "'many'"},
        BadArguments{"NoEmployees",
                     {QStringLiteral("--demo"), QStringLiteral("--employees=0"), QStringLiteral("a")},
                     "'0'"},
        BadArguments{"NegativeRecords",
                     {QStringLiteral("--demo"), QStringLiteral("--piece-records"), QStringLiteral("-5"),
                      QStringLiteral("a")},
                     "'-5'"},
        BadArguments{
            "NoPlans", {QStringLiteral("--demo"), QStringLiteral("--plans=0"), QStringLiteral("a")}, "'0'"},
        BadArguments{"PlansWithoutDemo",
                     {QStringLiteral("--plans"), QStringLiteral("300"), QStringLiteral("a")},
                     "add --demo"},
        BadArguments{"SizesWithoutDemo",
                     {QStringLiteral("--employees"), QStringLiteral("20"), QStringLiteral("a")},
                     "add --demo"},
        BadArguments{"PasswordWithoutValue",
                     {QStringLiteral("a"), QStringLiteral("--db-password")},
                     "--db-password needs"},
        BadArguments{"EmptyPassword", {QStringLiteral("--db-password="), QStringLiteral("a")}, "不能为空"},
        BadArguments{"PasswordOverTwoLines",
                     {QStringLiteral("--db-password"), QStringLiteral("ab\ncd"), QStringLiteral("a")},
                     "换行"},
        BadArguments{"PasswordEndingInABlank",
                     {QStringLiteral("--db-password"), QStringLiteral("abcd "), QStringLiteral("a")},
                     "空白"}),
    [](const auto& info) { return std::string(info.param.label); });

// Each option is given here in one of its two forms, "--x value" or "--x=value". The folder may
// follow the options. A password with a space and non-ASCII letters is kept whole, and an empty
// result from parseArguments means success.
TEST(CommandLine, ParsesEveryOptionInBothForms) {
    Setup::Command command;
    EXPECT_TRUE(Setup::parseArguments(
                    {QStringLiteral("--demo"), QStringLiteral("--employees"), QStringLiteral("2000"),
                     QStringLiteral("--piece-records=2000000"), QStringLiteral("--plans"),
                     QStringLiteral("300"), QStringLiteral("--force"), QStringLiteral("--db-password=密码 1"),
                     QStringLiteral("--group"), QStringLiteral("wage"), QStringLiteral("/opt/jjgz")},
                    command)
                    .isEmpty());
    EXPECT_TRUE(command.options.demo);
    EXPECT_TRUE(command.options.force);
    EXPECT_EQ(command.options.employees, 2000);
    EXPECT_EQ(command.options.pieceRecords, 2000000);
    EXPECT_EQ(command.options.plans, 300);
    EXPECT_EQ(command.dir, QStringLiteral("/opt/jjgz"));
    EXPECT_EQ(command.options.databasePassword, QStringLiteral("密码 1"));
    EXPECT_TRUE(command.passwordGiven);
    EXPECT_EQ(command.options.group, QStringLiteral("wage"));

    // Defaults with only a folder given: no demo, no force, no password given, no plans, and a
    // piece-record count below zero.
    Setup::Command plain;
    EXPECT_TRUE(Setup::parseArguments({QStringLiteral("dir")}, plain).isEmpty());
    EXPECT_FALSE(plain.options.demo);
    EXPECT_FALSE(plain.options.force);
    EXPECT_LT(plain.options.pieceRecords, 0);
    EXPECT_FALSE(plain.passwordGiven);
    EXPECT_EQ(plain.options.plans, 0);
}

// Both -h and --help exit with 0 and print usage naming each option.
TEST(CommandLine, HelpPrintsUsageAndSucceeds) {
    for (const QString& flag : {QStringLiteral("--help"), QStringLiteral("-h")}) {
        const ToolRun run = runTool({flag});
        EXPECT_EQ(run.status, 0);
        for (const char* part :
             {"Usage", "--demo", "--employees", "--piece-records", "--db-password", "--group", "--force"})
            EXPECT_TRUE(run.out.contains(QString::fromLatin1(part))) << part;
    }
}

// The folder does not exist yet, and neither does its parent "新建", so the run must create both.
// Progress goes to the error stream and mentions db.mdb. The new database must open with the
// password written to jjgz.ini.
TEST(CommandLine, LaysOutAFolderAndReportsProgress) {
    TempFolder folder;
    const QString dir = folder.file(QStringLiteral("新建/程序"));
    const ToolRun run = runTool({dir});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("db.mdb")));
    EXPECT_TRUE(QFileInfo::exists(dir + QStringLiteral("/jjgz.ini")));
    EXPECT_NO_THROW(OpenedDb(dir + QStringLiteral("/db.mdb"), passwordOf(dir)));
}

// The folder holds the database password and the books: only its user reads
// it, or, with --group, the members of that group.
TEST(CommandLine, TheProgramFolderIsReadableByItsUserOrItsGroupOnly) {
    // Maps each path below dir, dir included, relative to dir, to its permission bits in octal.
    // The mask 07777 keeps the setuid, setgid and sticky bits along with read, write and execute,
    // so a setgid folder with mode 02770 shows as "2770".
    const auto modesBelow = [](const QString& dir) {
        QMap<QString, QString> modes;
        const auto add = [&](const QString& path) {
            struct stat info {};
            EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
            modes.insert(QDir(dir).relativeFilePath(path), QString::number(info.st_mode & 07777, 8));
        };
        add(dir);
        QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            add(it.next());
        return modes;
    };
    // Uses the caller's effective group, which the process surely belongs to, so --group can
    // succeed without extra setup.
    const struct group* own = ::getgrgid(::getegid());
    ASSERT_NE(own, nullptr);
    const struct {
        QStringList options;
        const char* folder;
        const char* file;
    } cases[] = {
        {{QStringLiteral("--demo")}, "700", "600"},
        {{QStringLiteral("--demo"), QStringLiteral("--group"), QString::fromLocal8Bit(own->gr_name)},
         "2770",
         "660"},
    };
    // Without --group, folders are 700 and files 600. With a group, folders are 2770 and files
    // 660. The setgid bit makes new files in those folders take the folder's group.
    for (const auto& c : cases) {
        TempFolder folder;
        const QString dir = folder.file(QStringLiteral("程序"));
        const ToolRun run = runTool(c.options + QStringList{dir});
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        const QMap<QString, QString> modes = modesBelow(dir);
        EXPECT_TRUE(modes.contains(QStringLiteral("jjgz.ini")));
        EXPECT_TRUE(modes.contains(QStringLiteral("备份")));
        // Every entry is checked, folders against the folder mode and everything else against the
        // file mode, so no single file can be left readable by others.
        for (auto it = modes.begin(); it != modes.end(); ++it)
            EXPECT_EQ(
                it.value(),
                QString::fromLatin1(QFileInfo(dir + QLatin1Char('/') + it.key()).isDir() ? c.folder : c.file))
                << it.key().toStdString();
    }
    // A group name that does not exist ends with status 1 and a message, not with the status 2 of
    // a bad command line.
    const ToolRun refused = runTool(
        {QStringLiteral("--group"), QStringLiteral("没有这个组"), TempFolder().file(QStringLiteral("x"))});
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("没有这个用户组"))) << refused.err.toStdString();
}

// Installations do not share one database password: each gets a fresh random
// one unless one is given, and a replaced installation keeps its own, so the
// account sets made there still open.
TEST(CommandLine, EachInstallationGetsItsOwnDatabasePassword) {
    // The runs happen in order. The fourth one replaces the first folder with --force, so it can
    // be compared with the password the first run wrote.
    TempFolder folder;
    const struct {
        const char* what;
        QString dir;
        QStringList arguments;
    } runs[] = {
        {"first", folder.file(QStringLiteral("一")), {}},
        {"second", folder.file(QStringLiteral("二")), {}},
        {"given",
         folder.file(QStringLiteral("三")),
         {QStringLiteral("--db-password"), QStringLiteral("厂里的密码")}},
        {"first replaced", folder.file(QStringLiteral("一")), {QStringLiteral("--force")}},
    };
    QStringList passwords;
    for (const auto& r : runs) {
        SCOPED_TRACE(r.what);
        const ToolRun run = runTool(r.arguments + QStringList{r.dir});
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        passwords << passwordOf(r.dir);
        // The account set 标准.mdb must open with the same password as db.mdb.
        for (const QString& file : {QStringLiteral("/db.mdb"), QStringLiteral("/标准.mdb")})
            EXPECT_NO_THROW(OpenedDb(r.dir + file, passwords.last()));
    }
    // A generated password has 20 characters and differs between installations and from
    // kDefaultDatabasePassword. A given password is taken as it is, and a forced reinstall keeps
    // the password of the folder it replaces.
    EXPECT_EQ(passwords[0].size(), 20);
    EXPECT_NE(passwords[0], passwords[1]);
    EXPECT_NE(passwords[0], Setup::kDefaultDatabasePassword);
    EXPECT_EQ(passwords[2], QStringLiteral("厂里的密码"));
    EXPECT_EQ(passwords[3], passwords[0]);
}

// ProgramFolder lays out a complete installation first.
TEST(ExistingFolder, IsRefusedWithoutForceAndLeftAsItWas) {
    const ProgramFolder folder(testOptions(false));
    // jjgz.ini gets content of the test's own, so that any rewrite would show.
    writeFileBytes(folder.file(QStringLiteral("jjgz.ini")), "[Account]\nName=mine\n");
    const QByteArray systemBefore = fileBytes(folder.file(QStringLiteral("db.mdb")));

    // Without --force the run ends with status 1, tells the user about --force and changes
    // nothing: the ini and db.mdb keep their bytes, and no demo set appears.
    const ToolRun run = runTool({QStringLiteral("--demo"), folder.path()});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("--force"))) << run.err.toStdString();
    EXPECT_EQ(fileBytes(folder.file(QStringLiteral("jjgz.ini"))), QByteArray("[Account]\nName=mine\n"));
    EXPECT_EQ(fileBytes(folder.file(QStringLiteral("db.mdb"))), systemBefore);
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("演示.mdb"))));

    FakeMessages messages;
    // The library call refuses the same folder by throwing SetupError, even with the demo options.
    EXPECT_THROW(Setup::layOutProgramFolder(folder.path(), testOptions(true), messages), Setup::SetupError);
}

TEST(ExistingFolder, IsReplacedWithForce) {
    const ProgramFolder folder(testOptions(false));
    // A file the installation did not make must survive the replacement unchanged.
    writeFileBytes(folder.file(QStringLiteral("其它文件.txt")), "kept");

    const ToolRun run = runTool({QStringLiteral("--demo"), QStringLiteral("--employees"), QStringLiteral("5"),
                                 QStringLiteral("--piece-records"), QStringLiteral("40"),
                                 QStringLiteral("--force"), folder.path()});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    // After the replacement, jjgz.ini names the demo set, zt in db.mdb holds 2 rows, and the demo
    // set holds exactly the 40 piece-work records asked for.
    EXPECT_EQ(readIni(folder.file(QStringLiteral("jjgz.ini")))
                  .value(QStringLiteral("Account"))
                  .value(QStringLiteral("Name")),
              Setup::kDemoSetName);
    EXPECT_EQ(fileBytes(folder.file(QStringLiteral("其它文件.txt"))), QByteArray("kept"));
    OpenedDb system(folder.file(QStringLiteral("db.mdb")));
    EXPECT_EQ(system.count(QStringLiteral("select count(*) from zt")), 2);
    OpenedDb demo(folder.file(QStringLiteral("演示.mdb")));
    EXPECT_EQ(demo.count(QStringLiteral("select count(*) from jjgzl")), 40);
}

// A folder that holds other files but no jjgz.ini or databases is not an installation, so it is
// laid out and the other file is kept.
TEST(ExistingFolder, WithOtherFilesButNoInstallationIsAccepted) {
    TempFolder folder;
    writeFileBytes(folder.file(QStringLiteral("jjgz")), "the program");
    EXPECT_EQ(runTool({folder.path()}).status, 0);
    EXPECT_EQ(fileBytes(folder.file(QStringLiteral("jjgz"))), QByteArray("the program"));
    EXPECT_TRUE(QFileInfo::exists(folder.file(QStringLiteral("jjgz.ini"))));
}

TEST(FailedInstallation, LeavesNothingThatLooksInstalled) {
    // db.mdb cannot be put in place when a folder of that name is in the way;
    // the account sets already moved in are taken away again.
    TempFolder folder;
    // A folder named db.mdb with an entry inside cannot be replaced by the database file.
    ASSERT_TRUE(QDir().mkpath(folder.file(QStringLiteral("db.mdb/occupied"))));
    Setup::Options options = testOptions(true);
    options.employees = 3;
    options.pieceRecords = 10;
    options.force = true;
    FakeMessages messages;
    EXPECT_THROW(Setup::layOutProgramFolder(folder.path(), options, messages), Setup::SetupError);

    // Afterwards the only entry left is the obstacle itself: no jjgz.ini, no account set, no work
    // folder and no lock file.
    QStringList left = QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    EXPECT_EQ(left, QStringList{QStringLiteral("db.mdb")});
}

// A run that was killed leaves its work folder behind, and perhaps some of
// its files moved in but no jjgz.ini, which a run writes last. The next run
// removes the work folder and lays such a half-laid folder out again; a
// complete installation and files it did not leave stay refused.
TEST(FailedInstallation, AKilledRunIsClearedUpByTheNextOne) {
    // A name shaped like a run's work folder; the run is expected to remove it, whatever suffix it
    // carries.
    const QString work = QStringLiteral(".jjgz-setup-Ab12Cd");
    const struct {
        const char* what;
        QStringList left; // besides the work folder, when given
        bool workFolder;
        bool laidOut;
    } cases[] = {
        {"killed while building", {}, true, true},
        {"killed while moving in", {QStringLiteral("标准.mdb"), QStringLiteral("db.mdb")}, true, true},
        {"killed after jjgz.ini",
         {QStringLiteral("标准.mdb"), QStringLiteral("db.mdb"), QStringLiteral("jjgz.ini")},
         true,
         false},
        {"books without a trace of a run", {QStringLiteral("db.mdb")}, false, false},
    };
    // A folder with no jjgz.ini and only leftovers is laid out again. A folder with jjgz.ini, or
    // with books but no work folder, is refused as already installed, and its files stay
    // untouched.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        for (const QString& name : c.left)
            writeFileBytes(folder.file(name), "left behind");
        if (c.workFolder) {
            ASSERT_TRUE(QDir().mkpath(folder.file(work)));
            // A 1 MiB file in the work folder shows that the folder is removed with its contents.
            writeFileBytes(folder.file(work + QStringLiteral("/演示.mdb")), QByteArray(1 << 20, 'x'));
        }
        const ToolRun run = runTool({folder.path()});
        EXPECT_EQ(run.status, c.laidOut ? 0 : 1) << run.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(folder.file(work)));
        if (c.laidOut) {
            EXPECT_NO_THROW(OpenedDb(folder.file(QStringLiteral("db.mdb")), passwordOf(folder.path())));
            EXPECT_NO_THROW(OpenedDb(folder.file(QStringLiteral("标准.mdb")), passwordOf(folder.path())));
        } else {
            EXPECT_TRUE(run.err.contains(QStringLiteral("这里已经安装过了"))) << run.err.toStdString();
            for (const QString& name : c.left)
                EXPECT_EQ(fileBytes(folder.file(name)), QByteArray("left behind"));
        }
        // No name starting with ".jjgz-setup" may remain, whether the run succeeded or was
        // refused. This includes the lock file ".jjgz-setup.lock".
        QStringList entries =
            QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        EXPECT_FALSE(entries.join(QLatin1Char(' ')).contains(QStringLiteral(".jjgz-setup")))
            << entries.join(QLatin1Char(' ')).toStdString();
    }
}

// Two runs in one folder would take each other's files away.
TEST(FailedInstallation, RefusesAFolderAnotherRunWorksIn) {
    TempFolder folder;
    // The lock stays held for the whole run because other lives until the end of the test. The run
    // must then exit with 1, name the other jjgz-setup and write no jjgz.ini.
    QLockFile other(folder.file(QStringLiteral(".jjgz-setup.lock")));
    ASSERT_TRUE(other.tryLock(0));
    const ToolRun run = runTool({folder.path()});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("另一个 jjgz-setup"))) << run.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("jjgz.ini"))));
}

TEST(FailedInstallation, RefusesAnEmptyPasswordBeforeWritingAnything) {
    TempFolder folder;
    Setup::Options options = testOptions(false);
    options.databasePassword.clear();
    FakeMessages messages;
    EXPECT_THROW(Setup::layOutProgramFolder(folder.path(), options, messages), Setup::SetupError);
    // The folder stays completely empty, with not even a lock or work folder, so the password is
    // checked before anything is written.
    EXPECT_TRUE(QDir(folder.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

} // namespace
