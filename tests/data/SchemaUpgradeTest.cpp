#include "SchemaUpgrade.h"
#include "DbConnection.h"
#include "DbError.h"
#include "DbQuery.h"
#include "FakeMessages.h"
#include "Helpers.h"
#include "Installation.h"
#include "Schema.h"
#include "SchemaSteps.h"
#include "TDataModule1.h"
#include "TempFolder.h"
#include "TestFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

// The fixtures carry the password record of a new installation.
const QString kPassword = Installation::kDefaultDatabasePassword;

// A file as a released version of the program made it, and where the program
// opens such a file.
struct Fixture {
    const char* script;
    const char* fileName;
    DbConnection TDataModule1::*connection;
    const char* fileWord;
};
const Fixture kAccountSet{"account-v1.sql", "演示.mdb", &TDataModule1::ADOConnection1, "帐套文件"};
const Fixture kSystemDatabase{"system-v1.sql", "db.mdb", &TDataModule1::ADOConnection2, "系统数据库文件"};
const Fixture kBoth[] = {kAccountSet, kSystemDatabase};

QString u(const char* text) {
    return QString::fromUtf8(text);
}

// Runs the sqlite3 shell on a file: an independent reader of what the program wrote.
QString shell(const QString& path, const QString& command, bool write = false) {
    QProcess process;
    QStringList arguments;
    if (!write)
        arguments << QStringLiteral("-readonly");
    process.start(QStringLiteral("sqlite3"), arguments << path << command);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        ADD_FAILURE() << "sqlite3 " << command.toStdString() << ": "
                      << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

int userVersion(const QString& path) {
    return shell(path, QStringLiteral("PRAGMA user_version")).toInt();
}

// Every row of every table, one line each, in an order that does not depend on
// where the engine stored them.
QStringList rows(const QString& path) {
    QStringList lines;
    for (const QString& line : shell(path, QStringLiteral(".dump")).split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("INSERT INTO ")))
            lines << line;
    lines.sort();
    return lines;
}

// Tables, indexes, triggers and views with their definitions.
// The planner's statistics are no part of the structure.
QStringList structure(const QString& path) {
    QStringList lines = shell(path, QStringLiteral("select type, name, tbl_name, sql from sqlite_master "
                                                   "where name not like 'sqlite_stat%'"))
                            .split(QStringLiteral("\n"));
    lines.sort();
    return lines;
}

// Steps for both kinds that bring version 1 to 3: an SQL text that adds a
// table with a row, then a function that adds a row through a bound value.
UpgradeStep addNoteTable() {
    return SchemaSteps::sql(QStringLiteral("create table upgrade_note(version integer, note text);\n"
                                           "insert into upgrade_note values(2, '版本2');\n"));
}

void addNote3(DbConnection& connection) {
    DbQuery q(connection);
    ExecSql(QStringLiteral("insert into upgrade_note values(:version, :note)"), q,
            {{QStringLiteral(":version"), 3}, {QStringLiteral(":note"), QStringLiteral("版本3")}});
}

SchemaSteps toVersion3(const UpgradeStep& third = addNote3) {
    return SchemaSteps({addNoteTable(), third}, {addNoteTable(), third});
}

// The safety copy an upgrade keeps beside a file.
QString copyOf(const QString& path) {
    const QFileInfo file(path);
    return file.absolutePath() + QLatin1Char('/') + file.baseName() + u("升级前备份.mdb");
}

class SchemaUpgradeTest : public ::testing::Test {
protected:
    // Lays out the file of a fixture in `where`.
    QString lay(const Fixture& fixture, const TempFolder& where) {
        QFile script(QStringLiteral(":/fixtures/") + u(fixture.script));
        EXPECT_TRUE(script.open(QIODevice::ReadOnly)) << fixture.script;
        const QString path = where.file(u(fixture.fileName));
        DbConnection setup(QStringLiteral("fixture"));
        setup.openForSetup(path);
        Schema::runScript(setup, QString::fromUtf8(script.readAll()));
        setup.close();
        return path;
    }

    // Opens through the data module and returns the error text, or nothing when it opened.
    QString refusal(TDataModule1& dm, const Fixture& fixture, const QString& path) {
        try {
            dm.openDatabase(dm.*fixture.connection, path);
        } catch (const SchemaUpgradeError& e) {
            return e.text();
        } catch (const DbError& e) {
            return u("(not a SchemaUpgradeError) ") + e.text();
        }
        return {};
    }

    TempFolder folder;
    FakeMessages messages;
};

} // namespace

TEST_F(SchemaUpgradeTest, ReleasedFilesOpenWithTheirDataUpgradedOnlyWhenOlder) {
    struct Check {
        const char* sql;
        const char* expected;
    };
    struct Case {
        Fixture fixture;
        DbConnection TDataModule1::*connection;
        std::vector<Check> checks;
    };
    const Case cases[] = {
        {kAccountSet,
         &TDataModule1::ADOConnection1,
         {{"select count(*) from zgqk", "3"},
          {"select 姓名 from v_zgqk where 职工编号 = '0001'", "江娜燕"},
          {"select mc from chejian where dm = '02'", "缝制车间"},
          {"select 产品名称 || '/' || 工序名称 from v_jjgzl where 流水号 = 3", "休闲西裤/合缝"},
          {"select sum(金额) from v_jjgzl", "506.64"},
          {"select count(*) from pmgx where pmdm = 'P003'", "3"},
          {"select xm from czy where bm = 2", "王丽"},
          {"select count(*) from permission where empid = 2", "2"},
          // Bank file layouts come with the upgrade.
          {"select group_concat(mc || ':' || n, '/') from (select mc, (select count(*) from dfmbl where mbid "
           "= "
           "id) as n from dfmb order by id)",
           "通用（Excel）:3/通用文本（逗号分隔，GBK）:3/通用文本（竖线分隔，UTF-8，含合计行）:4"}}},
        // A set opened to be registered or copied uses the third connection.
        {kAccountSet, &TDataModule1::ADOConnection3, {{"select name from account", "演示"}}},
        {kSystemDatabase,
         &TDataModule1::ADOConnection2,
         {{"select count(*) from zt", "2"},
          {"select filename from zt where name = '演示'", "演示.mdb"},
          {"select 合计 from v_gzb where bh = '0001'", "342.16"},
          {"select bh from v_wxzzgb", "0002"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture.script);
        TempFolder caseFolder;
        const QString path = lay(c.fixture, caseFolder);
        const QByteArray before = fileBytes(path);
        const Schema::Kind kind =
            c.fixture.script == kSystemDatabase.script ? Schema::Kind::System : Schema::Kind::Account;
        const bool current = userVersion(path) == Schema::version(kind);
        messages.clear();
        {
            TDataModule1 dm(messages, kPassword);
            dm.openDatabase(dm.*c.connection, path);
            DbQuery q(dm.*c.connection);
            for (const Check& check : c.checks) {
                OpenSql(u(check.sql), q);
                EXPECT_EQ(q.asString(0), u(check.expected)) << check.sql;
            }
            q.close();
            dm.closeAll();
        }
        // A current file is left alone; an older one is brought up to date once,
        // after a safety copy, and says so.
        EXPECT_EQ(fileBytes(path) == before, current);
        EXPECT_EQ(QFile::exists(copyOf(path)), !current);
        EXPECT_EQ(messages.texts().size(), current ? 0 : 1) << messages.texts().join(u("\n")).toStdString();
        EXPECT_EQ(userVersion(path), Schema::version(kind));
    }
}

TEST_F(SchemaUpgradeTest, ReleasedFilesBroughtUpToDateHaveTheStructureOfNewFiles) {
    // Fails when a script in resources/schema is edited instead of adding a step.
    for (const Schema::Kind kind : {Schema::Kind::Account, Schema::Kind::System}) {
        const Fixture& fixture = kind == Schema::Kind::Account ? kAccountSet : kSystemDatabase;
        SCOPED_TRACE(fixture.script);
        const QString released = lay(fixture, folder);
        {
            TDataModule1 dm(messages, kPassword);
            dm.openDatabase(dm.*fixture.connection, released);
            dm.closeAll();
        }
        const QString fresh = folder.file(u("new-") + u(fixture.fileName));
        {
            DbConnection setup(QStringLiteral("new"));
            setup.openForSetup(fresh);
            Schema::create(setup, kind, kPassword);
        }
        EXPECT_EQ(structure(released), structure(fresh));
        EXPECT_EQ(userVersion(released), Schema::version(kind));
        EXPECT_EQ(userVersion(fresh), Schema::version(kind));
    }
}

TEST_F(SchemaUpgradeTest, DoubledPermissionsAreMergedAndNumbersAreTakenOnceFromThenOn) {
    const QString path = lay(kAccountSet, folder);
    // A doubled permission (which made the action unavailable) and two
    // departments sharing a number, as an older program could leave them.
    shell(path,
          QStringLiteral("insert into permission values(2, 'ActionJjgzllr');"
                         "insert into bumen values(3, '生产二部');"),
          true);
    TDataModule1 dm(messages, kPassword);
    dm.openDatabase(dm.ADOConnection1, path);
    DbQuery q(dm.ADOConnection1);
    const auto count = [&](const char* sql) {
        OpenSql(u(sql), q);
        return q.asInt(0);
    };
    EXPECT_EQ(count("select count(*) from permission where empid = 2 and actionname = 'ActionJjgzllr'"), 1);
    EXPECT_EQ(count("select count(*) from permission where empid = 2"), 2);
    EXPECT_EQ(count("select count(*) from bumen where bm = 3"), 2);

    struct Case {
        const char* sql;
        bool refused;
    };
    const Case cases[] = {
        {"insert into permission(empid, actionname) values(2, 'ActionJjgzllr')", true},
        {"insert into permission(empid, actionname) values(2, 'ActionCompany')", false},
        {"insert into bumen(bm, mc) values(1, '后勤部')", true},
        {"insert into bumen(bm, mc) values(null, '后勤部')", true},
        {"update bumen set bm = 2 where mc = '管理部'", true},
        {"update bumen set bm = null where mc = '管理部'", true},
        {"insert into bumen(bm, mc) values(4, '后勤部')", false},
        {"update bumen set mc = '生产一部' where mc = '生产部'", false},
        {"update bumen set bm = 5, mc = '质检部' where mc = '后勤部'", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        QString error;
        try {
            ExecSql(u(c.sql), q);
        } catch (const DbError& e) {
            error = e.text();
        }
        EXPECT_EQ(!error.isEmpty(), c.refused) << error.toStdString();
        if (c.refused && QByteArray(c.sql).contains("permission")) {
            EXPECT_TRUE(error.contains(u("创建重复的值"))) << error.toStdString();
        }
    }
    q.close();
    dm.closeAll();
}

TEST_F(SchemaUpgradeTest, PhotosMoveToTheirOwnTableAndStillGoWithTheirEmployee) {
    const QString path = lay(kAccountSet, folder);
    shell(path, QStringLiteral("update zgqk set photo = x'FFD8FF00FFD9' where bh = '0001'"), true);
    TDataModule1 dm(messages, kPassword);
    dm.openDatabase(dm.ADOConnection1, path);
    DbQuery q(dm.ADOConnection1);
    const auto text = [&](const char* sql) {
        OpenSql(u(sql), q);
        return q.asString(0);
    };
    EXPECT_EQ(text("select hex(照片) from v_zgqk where 职工编号 = '0001'"), u("FFD8FF00FFD9"));
    EXPECT_EQ(text("select count(*) from pragma_table_info('zgqk') where name = 'photo'"), u("0"));

    // Through the view: a change of another column keeps the photo, a new
    // employee brings his own, an emptied photo goes, and so does the photo
    // of an employee who is deleted.
    ExecSql(u("update v_zgqk set 备注 = '换岗' where 职工编号 = '0001'"), q);
    EXPECT_EQ(text("select hex(照片) from v_zgqk where 职工编号 = '0001'"), u("FFD8FF00FFD9"));
    ExecSql(u("insert into v_zgqk(职工编号, 姓名, 照片) values('0100', '新人', x'FFD801')"), q);
    EXPECT_EQ(text("select hex(p.photo) from zgzp p join zgqk z on z.xh = p.xh where z.bh = '0100'"),
              u("FFD801"));
    ExecSql(u("update v_zgqk set 照片 = null where 职工编号 = '0001'"), q);
    ExecSql(u("delete from v_zgqk where 职工编号 = '0100'"), q);
    EXPECT_EQ(text("select count(*) from zgzp"), u("0"));
    q.close();
    dm.closeAll();
}

TEST_F(SchemaUpgradeTest, AnOlderFileIsUpgradedAfterASafetyCopy) {
    for (const Fixture& fixture : kBoth) {
        SCOPED_TRACE(fixture.script);
        messages.clear();
        TempFolder caseFolder;
        const QString path = lay(fixture, caseFolder);
        const QStringList released = rows(path);
        TDataModule1 dm(messages, kPassword, toVersion3());
        dm.openDatabase(dm.*fixture.connection, path);

        // Open on the upgraded file, every step run.
        DbQuery q(dm.*fixture.connection);
        OpenSql(QStringLiteral(
                    "select group_concat(note, ',') from (select note from upgrade_note order by version)"),
                q);
        EXPECT_EQ(q.asString(0), u("版本2,版本3"));
        q.close();
        dm.closeAll();
        EXPECT_EQ(userVersion(path), 3);
        const QStringList upgraded = rows(path);
        for (const QString& row : released)
            EXPECT_TRUE(upgraded.contains(row)) << "lost: " << row.toStdString();

        // The safety copy is a sound file of the old version with the same rows.
        const QString copy = copyOf(path);
        ASSERT_TRUE(QFile::exists(copy));
        EXPECT_TRUE(fileBytes(copy).startsWith(QByteArray("SQLite format 3\0", 16)));
        EXPECT_EQ(shell(copy, QStringLiteral("PRAGMA integrity_check")), u("ok"));
        EXPECT_EQ(userVersion(copy), 1);
        EXPECT_EQ(rows(copy), released);
        EXPECT_FALSE(QFile::exists(copy + QStringLiteral(".part")));

        ASSERT_EQ(messages.texts().size(), 1);
        EXPECT_EQ(messages.shown().first().text,
                  u(fixture.fileWord) + u("已从版本1升级到版本3。\n升级前的文件保存在: ") + copy);
        EXPECT_EQ(messages.shown().first().icon, MessageIcon::Information);

        // Opened again, the file is current and left alone.
        const QByteArray current = fileBytes(path);
        dm.openDatabase(dm.*fixture.connection, path);
        dm.closeAll();
        EXPECT_EQ(fileBytes(path), current);
        EXPECT_EQ(messages.texts().size(), 1);
    }
}

TEST_F(SchemaUpgradeTest, AnOlderFilePutBackWhileClosedIsUpgradedWhenItReopens) {
    const QString path = lay(kAccountSet, folder);
    const QByteArray released = fileBytes(path);
    TDataModule1 dm(messages, kPassword, toVersion3());
    dm.openDatabase(dm.ADOConnection1, path);
    // A restore closes the connections, puts an old file in place, and the
    // next statement reopens the connection.
    dm.ADOConnection1.close();
    writeFileBytes(path, released);
    DbQuery q(dm.ADOConnection1);
    OpenSql(QStringLiteral("select count(*) from upgrade_note"), q);
    EXPECT_EQ(q.asInt(0), 2);
    q.close();
    dm.closeAll();
    EXPECT_EQ(userVersion(path), 3);
    EXPECT_EQ(messages.texts().size(), 2);
}

TEST_F(SchemaUpgradeTest, AFailedStepLeavesTheFileAsItWas) {
    struct Case {
        const char* name;
        UpgradeStep third;
        const char* error;
    };
    const Case cases[] = {
        {"an SQL step", SchemaSteps::sql(QStringLiteral("insert into no_such_table values(1);\n")),
         "no_such_table"},
        {"a function step", [](DbConnection&) { throw DbError(QStringLiteral("重复的权限无法合并")); },
         "重复的权限无法合并"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        TempFolder caseFolder;
        const QString path = lay(kAccountSet, caseFolder);
        const QByteArray before = fileBytes(path);
        TDataModule1 dm(messages, kPassword, toVersion3(c.third));
        const QString text = refusal(dm, kAccountSet, path);
        const QString copy = copyOf(path);
        EXPECT_TRUE(text.startsWith(
            u("帐套文件从版本1升级到版本3失败，文件没有改变，仍是版本1。\n升级到版本3这一步出错: ")))
            << text.toStdString();
        EXPECT_TRUE(text.contains(u(c.error))) << text.toStdString();
        EXPECT_TRUE(text.endsWith(u("\n升级前备份: ") + copy)) << text.toStdString();

        // Nothing of step 2 either: the file is byte for byte as it was.
        EXPECT_EQ(fileBytes(path), before);
        EXPECT_EQ(userVersion(path), 1);
        EXPECT_EQ(userVersion(copy), 1);
        EXPECT_EQ(rows(copy), rows(path));
        EXPECT_TRUE(messages.texts().isEmpty());
        // The connection stays shut rather than reopening the old file later.
        EXPECT_FALSE(dm.ADOConnection1.isOpen());
        DbQuery q(dm.ADOConnection1);
        EXPECT_THROW(OpenSql(QStringLiteral("select 1"), q), DbError);
    }
}

TEST_F(SchemaUpgradeTest, ANewerFileIsRefusedUntouched) {
    for (const Fixture& fixture : kBoth) {
        SCOPED_TRACE(fixture.script);
        TempFolder caseFolder;
        const QString path = lay(fixture, caseFolder);
        shell(path, QStringLiteral("PRAGMA user_version = 4"), true);
        const QByteArray before = fileBytes(path);
        TDataModule1 dm(messages, kPassword, toVersion3());
        EXPECT_EQ(refusal(dm, fixture, path),
                  u(fixture.fileWord) + u("的版本(4)比本程序新，请使用新版本的程序打开。\n") + path);
        EXPECT_FALSE((dm.*fixture.connection).isOpen());
        EXPECT_EQ(fileBytes(path), before);
        EXPECT_FALSE(QFile::exists(copyOf(path)));
    }
}

TEST_F(SchemaUpgradeTest, AFileInUseElsewhereIsRefusedUntouched) {
    struct Case {
        const char* name;
        const char* sql;
    };
    // Another program in the middle of saving, or of reading a list.
    const Case cases[] = {
        {"write transaction", "update zgqk set bz = '调岗' where bh = '0002'"},
        {"read transaction", "select count(*) from jjgzl"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder caseFolder;
        const QString path = lay(kAccountSet, caseFolder);
        const QByteArray before = fileBytes(path);
        DbConnection other(QStringLiteral("other"));
        other.open(path, kPassword);
        other.beginTransaction();
        DbQuery q(other);
        q.setSql(u(c.sql));
        q.open();

        TDataModule1 dm(messages, kPassword, toVersion3());
        EXPECT_EQ(refusal(dm, kAccountSet, path), u("帐套文件需要升级才能在本程序中使用，但它正被其他程序使用"
                                                    "。请在所有电脑上关闭使用它的程序后再打开。\n") +
                                                      path);
        EXPECT_FALSE(dm.ADOConnection1.isOpen());
        EXPECT_FALSE(QFile::exists(copyOf(path)));
        other.rollback();
        other.close();
        EXPECT_EQ(fileBytes(path), before);

        // Once the other program lets go, the upgrade goes through.
        dm.openDatabase(dm.ADOConnection1, path);
        dm.closeAll();
        EXPECT_EQ(userVersion(path), 3);
    }
}

TEST_F(SchemaUpgradeTest, TablesListedInEntryOrderGetADeclaredKeyThatKeepsTheOrder) {
    struct Case {
        const Fixture* fixture;
        const char* table;
        const char* column; // a column whose values show the order
    };
    const Case cases[] = {
        {&kAccountSet, "bumen", "mc"},    {&kAccountSet, "modules", "actionname"},
        {&kAccountSet, "workplan", "ID"}, {&kAccountSet, "company", "name"},
        {&kSystemDatabase, "zt", "name"},
    };
    for (const Case& c : cases) {
        TempFolder where;
        const QString path = lay(*c.fixture, where);
        const QString table = u(c.table), column = u(c.column);
        const QString before =
            shell(path, QStringLiteral("select group_concat(%1, '|') from (select %1 from %2 order by rowid)")
                            .arg(column, table));
        TDataModule1 dm(messages, kPassword);
        DbConnection& connection = dm.*c.fixture->connection;
        dm.openDatabase(connection, path);
        EXPECT_EQ(connection.primaryKey(table), QStringLiteral("xh")) << c.table;
        DbQuery q(connection);
        OpenSql(QStringLiteral("select group_concat(%1, '|') from (select %1 from %2 order by xh)")
                    .arg(column, table),
                q);
        EXPECT_EQ(q.asString(0), before) << c.table;
        q.close();
        dm.closeAll();
        EXPECT_EQ(shell(path, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok")) << c.table;
    }
}

TEST_F(SchemaUpgradeTest, EveryTextGetsAWidthAndNoNulGetsPastIt) {
    const QString path = lay(kAccountSet, folder);
    // A NUL stored by an older build, behind which 40 characters hid from
    // the width check of 20; and an employee's remark longer than remarks
    // may be from now on.
    shell(path,
          QStringLiteral("insert into chejian(dm, mc) values('Z1', 'A' || char(0) || '%1');"
                         "update zgqk set bz = '%2' where xh = (select min(xh) from zgqk);")
              .arg(QString(40, QLatin1Char('x')), QString(2100, QLatin1Char('r'))),
          true);
    TDataModule1 dm(messages, kPassword);
    dm.openDatabase(dm.ADOConnection1, path);
    DbQuery q(dm.ADOConnection1);
    OpenSql(QStringLiteral("select mc from chejian where dm = 'Z1'"), q);
    EXPECT_EQ(q.asString(0), QStringLiteral("A") + QString(19, QLatin1Char('x')))
        << "the NUL is gone, and what hid behind it past the width";
    OpenSql(QStringLiteral("select max(length(bz)) from zgqk"), q);
    EXPECT_EQ(q.asInt(0), 2100) << "a long remark stays whole";

    // Statements that write a NUL without binding it meet the database's own guard.
    const auto refusal = [&](const QString& sql, const SqlParams& params = {}) {
        try {
            ExecSql(sql, q, params);
        } catch (const DbError& e) {
            return e.text();
        }
        return QStringLiteral("(stored)");
    };
    EXPECT_EQ(refusal(QStringLiteral("insert into chejian(dm, mc) values('Z2', 'A' || char(0) || 'B')")),
              DbErrorText::controlCharacter(QStringLiteral("mc")));
    // Remarks without a width before have one of 2,000 characters now.
    OpenSql(QStringLiteral("select min(id) from plan"), q);
    const SqlParams plan = {{QStringLiteral(":id"), q.asString(0)}};
    EXPECT_EQ(
        refusal(
            QStringLiteral("update plan set bz = '%1' where id = :id").arg(QString(2001, QLatin1Char('y'))),
            plan),
        DbErrorText::valueTooLong(QStringLiteral("bz")));
    EXPECT_EQ(
        refusal(
            QStringLiteral("update plan set bz = '%1' where id = :id").arg(QString(2000, QLatin1Char('y'))),
            plan),
        QStringLiteral("(stored)"));
    dm.closeAll();
    EXPECT_EQ(shell(path, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
}
