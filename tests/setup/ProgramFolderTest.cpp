// What every laid-out program folder holds, checked through the engine for
// the clean folder and the demo folder alike.

#include "Installation.h"
#include "SetupTestSupport.h"

#include "DbError.h"
#include "Helpers.h"
#include "PasswordHash.h"
#include "Permissions.h"
#include "TDataModule1.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// One instantiation of the folder tests: label names the test instance, and demo picks the demo
// folder instead of the clean one.
struct FolderCase {
    const char* label;
    bool demo;
};

class ProgramFolder : public ::testing::TestWithParam<FolderCase> {
protected:
    // Tests append file names straight onto this path, as in dir() + "db.mdb", so it is expected
    // to end with a separator.
    QString dir() const {
        return GetParam().demo ? installedFolders().demo.path() : installedFolders().clean.path();
    }
    QString currentSetName() const { return GetParam().demo ? Setup::kDemoSetName : Setup::kCleanSetName; }
    QString currentSetPath() const {
        return QDir(dir()).absoluteFilePath(currentSetName() + QStringLiteral(".mdb"));
    }
    // Both folders register the clean set, and the demo folder holds the demo set as well, so
    // every per-set check runs twice there.
    QStringList registeredSets() const {
        QStringList sets = {Setup::kCleanSetName};
        if (GetParam().demo)
            sets << Setup::kDemoSetName;
        return sets;
    }
};

TEST_P(ProgramFolder, IniNamesTheCurrentSetAndCarriesEveryKey) {
    const IniFile ini = readIni(dir() + QStringLiteral("jjgz.ini"));
    EXPECT_EQ(ini.value(QStringLiteral("Account")).value(QStringLiteral("Name")), currentSetName());
    // Relative to the program folder, so that a copied folder uses its own books.
    const QString file = ini.value(QStringLiteral("Account")).value(QStringLiteral("File"));
    EXPECT_EQ(file, QStringLiteral("./") + currentSetName() + QStringLiteral(".mdb"));
    // Both operator entries hold the string "0", not an empty value.
    EXPECT_EQ(ini.value(QStringLiteral("Operator")).value(QStringLiteral("Dep.")), QStringLiteral("0"));
    EXPECT_EQ(ini.value(QStringLiteral("Operator")).value(QStringLiteral("Name")), QStringLiteral("0"));
    EXPECT_TRUE(ini.value(QStringLiteral("LogOn")).contains(QStringLiteral("UserName")));
    EXPECT_TRUE(ini.value(QStringLiteral("LogOn")).contains(QStringLiteral("PassWord")));
    EXPECT_TRUE(ini.value(QStringLiteral("ClientServer")).contains(QStringLiteral("ServerName")));
    EXPECT_TRUE(ini.value(QStringLiteral("DataBase")).contains(QStringLiteral("DataBaseName")));
    // The ini records the same password that every database must open with in the next test but
    // one.
    EXPECT_EQ(ini.value(QStringLiteral("DataBase")).value(QStringLiteral("Password")),
              Setup::kDefaultDatabasePassword);
}

TEST_P(ProgramFolder, SystemDatabaseRegistersEverySetByItsFileInTheProgramFolder) {
    OpenedDb system(dir() + QStringLiteral("db.mdb"));
    const QStringList rows =
        system.rows(QStringLiteral("select name, filename, filepath from zt order by name"));
    // Equal sizes, together with the contains checks below, mean zt lists exactly the registered
    // sets and nothing else.
    ASSERT_EQ(rows.size(), registeredSets().size());
    for (const QString& set : registeredSets()) {
        // Columns come back joined by '|', so a set named S is expected as "S|S.mdb|./".
        const QString expected = set + QStringLiteral("|") + set + QStringLiteral(".mdb|./");
        EXPECT_TRUE(rows.contains(expected)) << rows.join(QLatin1Char('\n')).toStdString();
        // filepath + filename, taken from the program folder, is the file.
        EXPECT_TRUE(
            QFileInfo::exists(QDir(dir()).filePath(QStringLiteral("./") + set + QStringLiteral(".mdb"))));
        OpenedDb account(dir() + set + QStringLiteral(".mdb"));
        // Each set's own account table holds exactly one row, and that row names the set.
        EXPECT_EQ(account.rows(QStringLiteral("select name from account")), QStringList{set});
    }
}

TEST_P(ProgramFolder, EveryDatabaseOpensWithTheSetPasswordAndNoOther) {
    QStringList files = {QStringLiteral("db.mdb")};
    for (const QString& set : registeredSets())
        files << set + QStringLiteral(".mdb");
    for (const QString& file : files) {
        // Labels any failure inside the loop with the file being checked.
        SCOPED_TRACE(file.toStdString());
        EXPECT_NO_THROW(OpenedDb(dir() + file, Setup::kDefaultDatabasePassword));
        // Both a different password and an empty one must be refused with DbError.
        EXPECT_THROW(OpenedDb(dir() + file, QStringLiteral("pkelmov735Y")), DbError);
        EXPECT_THROW(OpenedDb(dir() + file, QString()), DbError);
    }
}

TEST_P(ProgramFolder, NoWorkFilesAreLeftBehind) {
    // Hidden entries are listed too, and the comparison is exact, so any extra file left in the
    // folder fails the test.
    QStringList names = QDir(dir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    names.sort();
    QStringList expected = {QStringLiteral("db.mdb"),
                            QStringLiteral("help.html"),
                            QStringLiteral("jjgz.ini"),
                            Installation::kProductTemplateFileName,
                            Installation::kProcessTemplateFileName,
                            Installation::kEmployeeTemplateFileName};
    for (const QString& set : registeredSets())
        expected << set + QStringLiteral(".mdb");
    // Only the demo folder carries the extra 备份 entry.
    if (GetParam().demo)
        expected << QStringLiteral("备份");
    // Both lists are sorted, so only the names are compared and the listing order does not matter.
    expected.sort();
    EXPECT_EQ(names, expected);
}

TEST_P(ProgramFolder, NationalitiesAreTheFiftySixByCode) {
    OpenedDb db(currentSetPath());
    // The second count rules out duplicate names among the 56 rows.
    EXPECT_EQ(db.count(QStringLiteral("select count(*) from mz")), 56);
    EXPECT_EQ(db.count(QStringLiteral("select count(distinct name) from mz")), 56);
    const QStringList samples = db.rows(
        QStringLiteral("select id, name from mz where id in ('01', '02', '03', '15', '56') order by id"));
    EXPECT_EQ(samples,
              (QStringList{QStringLiteral("01|汉族"), QStringLiteral("02|蒙古族"), QStringLiteral("03|回族"),
                           QStringLiteral("15|土家族"), QStringLiteral("56|基诺族")}));
    // Codes run without gaps from 01 to 56.
    EXPECT_EQ(db.count(QStringLiteral(
                  "select count(*) from mz where cast(id as integer) between 1 and 56 and length(id) = 2")),
              56);
    // bank and jg only need at least three rows each, not a fixed list.
    EXPECT_GE(db.count(QStringLiteral("select count(*) from bank")), 3);
    EXPECT_GE(db.count(QStringLiteral("select count(*) from jg")), 3);
}

TEST_P(ProgramFolder, WageRulesCarryTheNamesTheComputationLooksFor) {
    OpenedDb db(currentSetPath());
    // Ordering by id ties each parameter name to its position in the expected list.
    const QStringList attendance = db.rows(QStringLiteral("select csmc from kqgzjsbf order by id"));
    EXPECT_EQ(attendance, (QStringList{
                              QStringLiteral("每月满勤天数"),
                              QStringLiteral("全勤每天工资(元)"),
                              QStringLiteral("请假每月累计超过规定天数（含），扣发全勤工资，这个天数是："),
                              QStringLiteral("请假每月累计在规定天数内，每天扣发工资金额(元)"),
                              QStringLiteral("每月旷工达到一定次数，则扣发全勤工资，这个次数是："),
                              QStringLiteral("每月迟到达到一定次数，则扣发全勤工资，这个次数是："),
                              QStringLiteral("每月早退达到一定次数，则扣发全勤工资，这个次数是："),
                          }));
    // All seven parameters must hold a positive value.
    EXPECT_EQ(db.count(QStringLiteral("select count(*) from kqgzjsbf where csz > 0")), 7);

    // Here count is given a plain value query, so the number compared is csz itself for row 1, and
    // for row 2 below, rather than a row count.
    EXPECT_EQ(db.count(QStringLiteral("select csz from glgzjsbf where id = 1")), 12);
    EXPECT_GT(db.count(QStringLiteral("select csz from glgzjsbf where id = 2")), 0);
    EXPECT_EQ(db.count(QStringLiteral("select count(*) from glgzjsbf")), 2);

    // ifnull turns a missing jsffdm into an empty last column, so items without a method end in
    // '|'.
    const QStringList items =
        db.rows(QStringLiteral("select dm, mc, kk, autocal, ifnull(jsffdm, '') from gzdmb where dm in ('GL', "
                               "'KQ', 'J00', 'J01', 'J02') order by dm"));
    EXPECT_EQ(items, (QStringList{QStringLiteral("GL|工龄工资|0|1|工龄工资计算办法"),
                                  QStringLiteral("J00|计件工资|0|1|"), QStringLiteral("J01|计时工资|0|1|"),
                                  QStringLiteral("J02|扣款加班|0|1|"),
                                  QStringLiteral("KQ|考勤工资|0|1|考勤工资计算办法")}));
    // The methods the items name exist.
    EXPECT_EQ(
        db.count(QStringLiteral(
            "select count(*) from gzdmb where jsffdm is not null and jsffdm not in (select mc from jsff)")),
        0);
    // The method named by GL exists exactly once in jsff, and the option below exists exactly once
    // in gzjsff.
    EXPECT_EQ(db.count(QStringLiteral("select count(*) from jsff where mc = '工龄工资计算办法'")), 1);
    EXPECT_EQ(
        db.count(QStringLiteral("select count(*) from gzjsff where options = '计件工资是否考核产品完成率'")),
        1);
}

TEST_P(ProgramFolder, AdministratorHoldsEveryGatedActionWithAnEmptyPassword) {
    FakeMessages messages;
    // TDataModule1 opens the current set through its own connection so that HasPermission can
    // consult it, while OpenedDb reads the same file directly.
    TDataModule1 dm(messages, Setup::kDefaultDatabasePassword);
    dm.openDatabase(dm.ADOConnection1, currentSetPath());
    OpenedDb db(currentSetPath());

    // typeof(kl) being text with an empty value means the administrator password is an empty
    // string, not null.
    EXPECT_EQ(db.rows(QStringLiteral("select bm, xm, typeof(kl), kl from czy where bm = 1")),
              QStringList{QStringLiteral("1|") + Setup::kAdministratorName + QStringLiteral("|text|")});
    // The administrator's department must exist in bumen.
    EXPECT_EQ(db.count(QStringLiteral(
                  "select count(*) from bumen where bm = (select bumen from czy where bm = 1)")),
              1);

    const QStringList actions = db.rows(QStringLiteral("select actionname from modules"));
    EXPECT_GE(actions.size(), 40);
    // A distinct count equal to the row count means no action name appears twice.
    EXPECT_EQ(db.count(QStringLiteral("select count(distinct actionname) from modules")), actions.size());
    // Every action belongs to role 0, 1 or 2 and has a non-empty name.
    EXPECT_EQ(db.count(QStringLiteral(
                  "select count(*) from modules where actor not in (0, 1, 2) or name is null or name = ''")),
              0);
    // Operator 1 is the administrator row checked above, and it must pass the permission check for
    // every action in modules.
    for (const QString& action : actions)
        EXPECT_TRUE(HasPermission(dm, QStringLiteral("1"), action)) << action.toStdString();

    // Actions of each role, and the ones left open to everybody or registered
    // by the program itself at start.
    const struct {
        const char* action;
        int actor; // -1: not in modules
    } expected[] = {
        {"ActionPermission", 0}, {"ActionCzy", 0},     {"ActionCompany", 0},   {"ActionJjgzllr", 1},
        {"ActionGzff", 1},       {"ActionYgzff", 1},   {"ActionKqqklr", 1},    {"ActionJjgzlcx", 2},
        {"ActionCjgztj", 2},     {"ActionYgzffcx", 2}, {"ActionPlkkjblr", -1}, {"ActionGzbCx", -1},
        {"ActionTc", -1},        {"ActionHelp", -1},   {"ActionAbout", -1},
    };
    for (const auto& e : expected) {
        const QString action = QString::fromLatin1(e.action);
        const QVariant actor = db.value(QStringLiteral("select actor from modules where actionname = :a"),
                                        {{QStringLiteral(":a"), action}});
        // value returns an invalid QVariant when the query yields no row, which is how an action
        // that is absent from modules shows here.
        if (e.actor < 0) {
            EXPECT_FALSE(actor.isValid()) << e.action;
        } else {
            EXPECT_EQ(actor.toInt(), e.actor) << e.action;
        }
    }
}

TEST_P(ProgramFolder, CompanyAndAccountRowsAreSingle) {
    OpenedDb db(currentSetPath());
    EXPECT_EQ(db.count(QStringLiteral("select count(*) from company")), 1);
    EXPECT_EQ(db.count(QStringLiteral("select count(*) from account")), 1);
}

// Test names take the label, which gives a Clean instance and a Demo instance.
INSTANTIATE_TEST_SUITE_P(Setup, ProgramFolder,
                         ::testing::Values(FolderCase{"Clean", false}, FolderCase{"Demo", true}),
                         [](const auto& info) { return std::string(info.param.label); });

// The clean set has no rows in any of these tables and only the administrator in czy.
TEST(CleanProgramFolder, HoldsNoBooksYet) {
    OpenedDb db(installedFolders().clean.path() + Setup::kCleanSetName + QStringLiteral(".mdb"));
    for (const char* table : {"zgqk", "chejian", "pinming", "pmgx", "plan", "workplan", "jjgzl", "jsgzl",
                              "kkjb", "cqb", "gdgz", "backup", "sfgzb", "ygzffb"})
        EXPECT_EQ(db.count(QStringLiteral("select count(*) from ") + QString::fromLatin1(table)), 0) << table;
    // The single company row has an empty name and a null picture, so the joined row reads "|1".
    EXPECT_EQ(db.rows(QStringLiteral("select name, picture is null from company")),
              QStringList{QStringLiteral("|1")});
    EXPECT_EQ(db.count(QStringLiteral("select count(*) from czy")), 1);
}

} // namespace
