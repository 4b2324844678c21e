// The command line of jjgz-setup and how it treats an existing folder.

#include "CommandLine.h"
#include "SetupTestSupport.h"

#include "DbError.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

struct ToolRun {
    int status;
    QString out;
    QString err;
};

ToolRun runTool(const QStringList& arguments) {
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    FakeMessages messages;
    const int status = Setup::runCommandLine(arguments, outStream, errStream, messages);
    return {status, out, err};
}

struct BadArguments {
    const char* label;
    QStringList arguments;
    const char* complaint; // part of the message
};

class CommandLineRefuses : public ::testing::TestWithParam<BadArguments> {};

TEST_P(CommandLineRefuses, WithAClearMessageAndStatusTwo) {
    const ToolRun run = runTool(GetParam().arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.contains(QString::fromUtf8(GetParam().complaint))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("--help"))) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
}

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
                     "add --demo"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(CommandLine, ParsesEveryOptionInBothForms) {
    Setup::Command command;
    EXPECT_TRUE(Setup::parseArguments({QStringLiteral("--demo"), QStringLiteral("--employees"),
                                       QStringLiteral("2000"), QStringLiteral("--piece-records=2000000"),
                                       QStringLiteral("--plans"), QStringLiteral("300"),
                                       QStringLiteral("--force"), QStringLiteral("/opt/jjgz")},
                                      command)
                    .isEmpty());
    EXPECT_TRUE(command.options.demo);
    EXPECT_TRUE(command.options.force);
    EXPECT_EQ(command.options.employees, 2000);
    EXPECT_EQ(command.options.pieceRecords, 2000000);
    EXPECT_EQ(command.options.plans, 300);
    EXPECT_EQ(command.dir, QStringLiteral("/opt/jjgz"));

    Setup::Command plain;
    EXPECT_TRUE(Setup::parseArguments({QStringLiteral("dir")}, plain).isEmpty());
    EXPECT_FALSE(plain.options.demo);
    EXPECT_FALSE(plain.options.force);
    EXPECT_LT(plain.options.pieceRecords, 0);
    EXPECT_EQ(plain.options.plans, 0);
}

TEST(CommandLine, HelpPrintsUsageAndSucceeds) {
    for (const QString& flag : {QStringLiteral("--help"), QStringLiteral("-h")}) {
        const ToolRun run = runTool({flag});
        EXPECT_EQ(run.status, 0);
        for (const char* part : {"Usage", "--demo", "--employees", "--piece-records", "--force"})
            EXPECT_TRUE(run.out.contains(QString::fromLatin1(part))) << part;
    }
}

TEST(CommandLine, LaysOutAFolderAndReportsProgress) {
    TempFolder folder;
    const QString dir = folder.file(QStringLiteral("新建/程序"));
    const ToolRun run = runTool({dir});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("db.mdb")));
    EXPECT_TRUE(QFileInfo::exists(dir + QStringLiteral("/jjgz.ini")));
    EXPECT_NO_THROW(OpenedDb(dir + QStringLiteral("/db.mdb")));
}

TEST(ExistingFolder, IsRefusedWithoutForceAndLeftAsItWas) {
    const ProgramFolder folder(testOptions(false));
    writeFileBytes(folder.file(QStringLiteral("jjgz.ini")), "[Account]\nName=mine\n");
    const QByteArray systemBefore = fileBytes(folder.file(QStringLiteral("db.mdb")));

    const ToolRun run = runTool({QStringLiteral("--demo"), folder.path()});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("--force"))) << run.err.toStdString();
    EXPECT_EQ(fileBytes(folder.file(QStringLiteral("jjgz.ini"))), QByteArray("[Account]\nName=mine\n"));
    EXPECT_EQ(fileBytes(folder.file(QStringLiteral("db.mdb"))), systemBefore);
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("演示.mdb"))));

    FakeMessages messages;
    EXPECT_THROW(Setup::layOutProgramFolder(folder.path(), testOptions(true), messages), Setup::SetupError);
}

TEST(ExistingFolder, IsReplacedWithForce) {
    const ProgramFolder folder(testOptions(false));
    writeFileBytes(folder.file(QStringLiteral("其它文件.txt")), "kept");

    const ToolRun run = runTool({QStringLiteral("--demo"), QStringLiteral("--employees"), QStringLiteral("5"),
                                 QStringLiteral("--piece-records"), QStringLiteral("40"),
                                 QStringLiteral("--force"), folder.path()});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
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
    ASSERT_TRUE(QDir().mkpath(folder.file(QStringLiteral("db.mdb/occupied"))));
    Setup::Options options = testOptions(true);
    options.employees = 3;
    options.pieceRecords = 10;
    options.force = true;
    FakeMessages messages;
    EXPECT_THROW(Setup::layOutProgramFolder(folder.path(), options, messages), Setup::SetupError);

    QStringList left = QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    EXPECT_EQ(left, QStringList{QStringLiteral("db.mdb")});
}

TEST(FailedInstallation, RefusesAnEmptyPasswordBeforeWritingAnything) {
    TempFolder folder;
    Setup::Options options = testOptions(false);
    options.databasePassword.clear();
    FakeMessages messages;
    EXPECT_THROW(Setup::layOutProgramFolder(folder.path(), options, messages), Setup::SetupError);
    EXPECT_TRUE(QDir(folder.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

} // namespace
