#include "DatabaseRepair.h"
#include "DbConnection.h"
#include "DbError.h"
#include "DbQuery.h"
#include "FakeMessages.h"
#include "Helpers.h"
#include "OtherProgram.h"
#include "PasswordHash.h"
#include "PreparedStatement.h"
#include "Schema.h"
#include "TDataModule1.h"
#include "TempFolder.h"
#include "TestFiles.h"
#include "TextCollation.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>

namespace {

// Written into the file's password record in SetUp and also handed to the data module;
// OpenRefusesForeignFiles pairs this same password with files that must still be refused.
const QString kPassword = QStringLiteral("secret-1");

// A small database with the shapes the engine must handle: a parent with a
// refusing and a cascading child, a unique code, a length check, defaults.
const char* const kScript = R"(
create table dbinfo(name text primary key, value text not null);
create table shop(dm text not null check(length(dm) <= 3), mc text);
create unique index shop_dm on shop(dm);
create table worker(xh integer primary key autoincrement, bh text check(bh <> ''), cjdm text references shop(dm));
create table work(xh integer primary key autoincrement,
                  zgxh integer references worker(xh) on delete cascade,
                  gzrq text, je real, yxbz integer default 1 check(yxbz in (0, 1)),
                  lrrq text default (datetime('now','localtime')));
)";

// Members are built in declaration order, so folder exists before path is set, and messages and dm
// exist before comm is built on dm's connection.
class Engine : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test gets its own file inside the temporary folder, so no test sees another's rows.
        path = folder.file(QStringLiteral("t.mdb"));
        // A separate named connection creates and fills the file and is closed before the data
        // module opens it, so the module's open sees a finished file that already has its password
        // record.
        DbConnection setup(QStringLiteral("setup"));
        setup.openForSetup(path);
        Schema::runScript(setup, QString::fromUtf8(kScript));
        // Stores kPassword's hash in dbinfo; the module's open checks the given password against
        // it, as the wrong-password case in OpenRefusesForeignFiles shows.
        Schema::writePasswordRecord(setup, kPassword);
        setup.close();
        dm.openDatabase(dm.ADOConnection1, path);
        // These seed rows are what the counts start from: shop holds 2 rows, and worker xh 1
        // belongs to A01, which the foreign-key tests try to delete or re-point.
        exec("insert into shop(dm, mc) values('A01', '一车间'), ('B02', '二车间')");
        exec("insert into worker(bh, cjdm) values('0001', 'A01')");
    }

    void exec(const char* sql, const SqlParams& params = {}) {
        ExecSql(QString::fromUtf8(sql), comm, params);
    }
    // Returns the DbError text of a failing statement, or "(no error)" when it succeeds, so one
    // EXPECT_EQ checks either outcome. Only DbError is caught; any other exception escapes to the
    // test.
    QString failure(const char* sql, const SqlParams& params = {}) {
        try {
            exec(sql, params);
        } catch (const DbError& e) {
            return e.text();
        }
        return QStringLiteral("(no error)");
    }
    // Reads column 0 of the first row as an integer and leaves comm positioned on that result.
    qint64 scalar(const char* sql, const SqlParams& params = {}) {
        OpenSql(QString::fromUtf8(sql), comm, params);
        return comm.asInt(0);
    }

    TempFolder folder;
    QString path;
    FakeMessages messages;
    // Takes messages by reference, so it must be declared after messages.
    TDataModule1 dm{messages, kPassword};
    DbQuery comm{dm.ADOConnection1}; // a query of the test's own on the account database
};

} // namespace

TEST_F(Engine, OpenSetsPragmasAndFunctions) {
    EXPECT_EQ(scalar("pragma foreign_keys"), 1);
    EXPECT_EQ(scalar("pragma synchronous"), 2);
    EXPECT_EQ(scalar("pragma busy_timeout"), 5000);
    // journal_mode comes back as text, so it is read with asString instead of scalar.
    OpenSql(QStringLiteral("pragma journal_mode"), comm);
    EXPECT_EQ(comm.asString(0), QStringLiteral("delete"));

    // The one name :d is used three times and bound once; year(null) checks that the functions
    // pass NULL through.
    OpenSql(QStringLiteral("select year(:d), month(:d), day(:d), year(null), now()"), comm,
            {{QStringLiteral(":d"), QDateTime(QDate(2023, 3, 5), QTime(8, 30))}});
    auto& q = comm;
    EXPECT_EQ(q.asInt(0), 2023);
    EXPECT_EQ(q.asInt(1), 3);
    EXPECT_EQ(q.asInt(2), 5);
    EXPECT_TRUE(q.value(3).isNull());
    // now() is checked to within five seconds, since the query and currentDateTime run at
    // different moments.
    EXPECT_LE(qAbs(q.asDateTime(4).secsTo(QDateTime::currentDateTime())), 5);
}

TEST_F(Engine, TextSortsByPinyinWithNumbersInTheirOrder) {
    // The order a clerk expects, and what plain code-point order gives instead.
    const QStringList expected = {QStringLiteral("007"),  QStringLiteral("08"),    QStringLiteral("10"),
                                  QStringLiteral("包装"), QStringLiteral("车间2"), QStringLiteral("车间10"),
                                  QStringLiteral("上领"), QStringLiteral("上袖"),  QStringLiteral("张三")};
    QStringList shuffled = expected;
    // Reversing puts every item out of place, so a sort that changed nothing would fail.
    std::reverse(shuffled.begin(), shuffled.end());
    QStringList sorted = shuffled;
    std::sort(sorted.begin(), sorted.end(),
              [](const QString& a, const QString& b) { return TextCollation::compare(a, b) < 0; });
    EXPECT_EQ(sorted, expected);
    sorted = shuffled;
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
        // sortKey must give the same order under plain operator< as compare does, so keys can be
        // sorted or indexed without the collation.
        return TextCollation::sortKey(a) < TextCollation::sortKey(b);
    });
    EXPECT_EQ(sorted, expected);
    // Texts the collation takes for equal still get one order.
    EXPECT_LT(TextCollation::compare(QStringLiteral("001"), QStringLiteral("01")), 0);
    // Both directions are checked so the tie-break is antisymmetric, which std::sort needs to get
    // a strict weak ordering.
    EXPECT_GT(TextCollation::compare(QStringLiteral("01"), QStringLiteral("001")), 0);

    // The same order in SQL on every connection; numbers are not text and stay numbers.
    exec("create table t(v)");
    for (const QString& text : shuffled)
        exec("insert into t(v) values(:v)", {{QStringLiteral(":v"), text}});
    // The registered collation and the key function must each give the expected order; the order
    // clause is printed on failure.
    for (const char* order : {"v collate pinyin", "pinyin_key(v)"}) {
        OpenSql(QStringLiteral("select v from t order by ") + QString::fromLatin1(order), comm);
        QStringList fromSql;
        for (auto& q = comm; !q.eof(); q.next())
            fromSql << q.asString(0);
        EXPECT_EQ(fromSql, expected) << order;
    }
    exec("delete from t");
    // Integers 10 and 9, a NULL and the text '9' are mixed in one untyped column.
    exec("insert into t(v) values(10), (9), (null), ('9')");
    OpenSql(QStringLiteral("select quote(v) from t order by pinyin_key(v)"), comm);
    QStringList mixed;
    for (auto& q = comm; !q.eof(); q.next())
        mixed << q.asString(0);
    // quote() shows each value's storage class: NULL first, the numbers in numeric order (9 before
    // 10), and then the text '9' after them.
    EXPECT_EQ(mixed, (QStringList{QStringLiteral("NULL"), QStringLiteral("9"), QStringLiteral("10"),
                                  QStringLiteral("'9'")}));
}

TEST_F(Engine, OpenRefusesForeignFiles) {
    QFile junk(folder.file(QStringLiteral("junk.mdb")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // 4096 bytes of 'x' give a file that exists and has content but is not a database.
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    {
        // A real database with one table but no password record; it leaves scope before the probes
        // run.
        DbConnection other(QStringLiteral("bare"));
        other.openForSetup(folder.file(QStringLiteral("bare.mdb")));
        Schema::runScript(other, QStringLiteral("create table t(x);"));
    }
    // The right password, hashed at another cost than the program's own:
    // a crafted file could set any cost the open would have to pay.
    ASSERT_TRUE(QFile::copy(path, folder.file(QStringLiteral("costly.mdb"))));
    {
        DbConnection other(QStringLiteral("costly"));
        other.openForSetup(folder.file(QStringLiteral("costly.mdb")));
        DbQuery q(other);
        // Replaces the copy's password record with the right password hashed at Interactive
        // strength, so the stored cost is the only thing that differs from the original.
        ExecSql(
            QStringLiteral("update dbinfo set value = :hash where name = 'password'"), q,
            {{QStringLiteral(":hash"), PasswordHash::hash(kPassword, PasswordHash::Strength::Interactive)}});
    }
    struct Case {
        QString path;
        QString password;
        QString text;
        bool foreign; // sound, but not this installation's: never to be repaired
    };
    // The first three cases must fail as plain DbError. The last two are complete databases
    // refused only on their password, and must fail as DbForeignFileError.
    const Case cases[] = {
        {folder.file(QStringLiteral("missing.mdb")), kPassword, QStringLiteral("数据库文件不存在"), false},
        {junk.fileName(), kPassword, QStringLiteral("不是本系统的数据库文件"), false},
        {folder.file(QStringLiteral("bare.mdb")), kPassword, QStringLiteral("不是本系统的数据库文件"), false},
        {path, QStringLiteral("wrong"), QStringLiteral("数据库密码不正确"), true},
        {folder.file(QStringLiteral("costly.mdb")), kPassword, QStringLiteral("数据库密码不正确"), true},
    };
    for (const auto& c : cases) {
        DbConnection connection(QStringLiteral("probe"));
        try {
            // open must throw; reaching the next line means a file was accepted.
            connection.open(c.path, c.password);
            ADD_FAILURE() << "opened " << c.path.toStdString();
        } catch (const DbError& e) {
            EXPECT_TRUE(e.text().contains(c.text)) << e.text().toStdString();
            EXPECT_EQ(dynamic_cast<const DbForeignFileError*>(&e) != nullptr, c.foreign)
                << e.text().toStdString();
        }
        // Whichever way the open failed, the connection is left closed.
        EXPECT_FALSE(connection.isOpen());
    }
    // Probing a missing path must not create an empty file there.
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("missing.mdb"))));
}

TEST_F(Engine, TextsWithControlCharactersAreRefusedNamingTheField) {
    // Forty characters the engine's length() would count as three, up to the NUL.
    const QString nul = QStringLiteral("A01") + QChar(0) + QString(36, QLatin1Char('x'));
    const struct {
        QString text;
        bool refused;
    } cases[] = {
        {nul, true},
        {QStringLiteral("a") + QChar(0x1B) + QStringLiteral("b"), true},
        {QStringLiteral("a") + QChar(0x7F), true},
        {QStringLiteral("第一行\n第二行\t制表\r"), false},
    };
    for (const auto& c : cases) {
        const qint64 before = scalar("select count(*) from worker");
        // Every case runs the same bound insert. A refused one must fail before any row is
        // written, which the count compared with before checks.
        const QString error = failure("insert into worker(bh, cjdm) values(:bh, 'A01')", {{":bh", c.text}});
        if (c.refused) {
            // The message names the column bh taken from the statement.
            EXPECT_EQ(error, QStringLiteral("“bh”中含有不允许的控制字符，请删除后再试。"));
            EXPECT_EQ(scalar("select count(*) from worker"), before);
        } else {
            // Newline, tab and carriage return are control characters that are still accepted.
            EXPECT_EQ(error, QStringLiteral("(no error)"));
        }
    }
    // Prepared statements refuse them alike.
    PreparedStatement insert(dm.ADOConnection1, QStringLiteral("insert into worker(bh) values(:bh)"));
    // PreparedStatement refuses the NUL text with the same DbError type.
    EXPECT_THROW(insert.exec({{QStringLiteral(":bh"), nul}}), DbError);
}

TEST_F(Engine, ValuesAreBoundAndReadBack) {
    // Quotes, a semicolon and a comment marker in a bound value must be stored as plain text. shop
    // still holding 2 rows shows that the embedded drop never ran.
    const QString quoted = QStringLiteral("O'Brien\"; drop table shop; --");
    exec("insert into worker(bh, cjdm) values(:bh, :cj)", {{":bh", quoted}, {":cj", "B02"}});
    EXPECT_EQ(scalar("select count(*) from worker where bh = :bh", {{":bh", quoted}}), 1);
    EXPECT_EQ(scalar("select count(*) from shop"), 2);

    // Money binds through QVariant::fromValue; 12.3456 reads back as 123456 units, which is four
    // decimal places.
    const SqlParams work = {{":zg", 1},
                            {":d", QDateTime(QDate(2023, 3, 5), QTime(9, 15, 7))},
                            {":je", QVariant::fromValue(Money::fromString(QStringLiteral("12.3456")))}};
    exec("insert into work(zgxh, gzrq, je) values(:zg, :d, :je)", work);
    // A QDate with no time and a plain double go through the same binding.
    exec("insert into work(zgxh, gzrq, je) values(:zg, :d, :je)",
         {{":zg", 1}, {":d", QDate(2023, 3, 6)}, {":je", -0.5}});
    auto& q = comm;
    OpenSql(QStringLiteral("select * from work order by xh"), q);
    ASSERT_EQ(q.recordCount(), 2);
    // A bound QDateTime is stored as "yyyy-MM-dd hh:mm:ss" text.
    EXPECT_EQ(q.asString(QStringLiteral("gzrq")), QStringLiteral("2023-03-05 09:15:07"));
    // Lookup by column name ignores case: JE finds je.
    EXPECT_EQ(q.asCurrency(QStringLiteral("JE")).units(), 123456);
    // yxbz and lrrq were not given, so they hold their column defaults.
    EXPECT_EQ(q.asInt(QStringLiteral("yxbz")), 1);
    EXPECT_LE(qAbs(q.asDateTime(QStringLiteral("lrrq")).secsTo(QDateTime::currentDateTime())), 5);
    q.next();
    // The date-only value reads back as midnight of that day.
    EXPECT_EQ(q.asDateTime(QStringLiteral("gzrq")), QDateTime(QDate(2023, 3, 6), QTime(0, 0)));
    q.next();
    EXPECT_TRUE(q.eof());
    // Reading past the end throws DbError instead of returning an empty value, and so does an
    // unknown column name.
    EXPECT_THROW(q.value(0), DbError);
    q.first();
    EXPECT_THROW(q.value(QStringLiteral("nosuch")), DbError);

    // A date range from 00:00:00 to 23:59:59 by bound values, the same name twice.
    const SqlParams range = {{":qsrq", QDateTime(QDate(2023, 3, 5), QTime(0, 0))},
                             {":jzrq", QDateTime(QDate(2023, 3, 5), QTime(23, 59, 59))}};
    // Only the 09:15:07 row on 2023-03-05 lies inside the range; the 2023-03-06 row does not, so
    // the count is 1.
    EXPECT_EQ(
        scalar("select count(*) from work where gzrq >= :qsrq and gzrq <= :jzrq and :qsrq < :jzrq", range),
        1);

    // An empty sum reads as 0 in every form.
    OpenSql(QStringLiteral("select sum(je) from work where zgxh = 99"), q);
    // sum over no rows is NULL; each numeric reader turns it into zero, and asString into an empty
    // string.
    EXPECT_EQ(q.asCurrency(0), Money());
    EXPECT_EQ(q.asDouble(0), 0.0);
    EXPECT_EQ(q.asInt(0), 0);
    EXPECT_EQ(q.asString(0), QString());
}

TEST_F(Engine, ConstraintErrorsGetTheTextsTheProgramRecognises) {
    struct Case {
        const char* sql;
        QString text;
    };
    // Each statement breaks one rule of kScript: the unique index, a missing parent on insert or
    // update, a child still pointing at A01, the length check, bh <> '', the yxbz list, or dm not
    // null. The texts name the table, the column, or table.column.
    const Case cases[] = {
        {"insert into shop(dm, mc) values('A01', 'again')", DbErrorText::duplicateValue()},
        {"insert into worker(bh, cjdm) values('0002', 'ZZZ')", DbErrorText::relatedRecordRequired("shop")},
        {"update worker set cjdm = 'ZZZ'", DbErrorText::relatedRecordRequired("shop")},
        {"insert into work(zgxh) values(42)", DbErrorText::relatedRecordRequired("worker")},
        {"delete from shop where dm = 'A01'", DbErrorText::relatedRecordsExist("worker")},
        {"update shop set dm = 'A09' where dm = 'A01'", DbErrorText::relatedRecordsExist("worker")},
        {"insert into shop(dm) values('LONG')", DbErrorText::valueTooLong("dm")},
        {"insert into worker(bh, cjdm) values('', 'A01')", DbErrorText::zeroLengthString("bh")},
        {"insert into work(zgxh, yxbz) values(1, 5)", DbErrorText::valueNotAllowed("yxbz")},
        {"insert into shop(dm) values(null)", DbErrorText::valueRequired("shop.dm")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(failure(c.sql), c.text) << c.sql;
    // A second duplicate, on B02, must be recognised by isDuplicateValue and not only by exact
    // text.
    EXPECT_TRUE(DbErrorText::isDuplicateValue(failure("insert into shop(dm) values('B02')")));
    // Nothing changed, and the probes left foreign keys enforced immediately.
    EXPECT_EQ(scalar("select count(*) from shop"), 2);
    EXPECT_EQ(scalar("select count(*) from worker"), 1);
    // 0 means foreign-key checks are not left deferred after the failures.
    EXPECT_EQ(scalar("pragma defer_foreign_keys"), 0);
}

TEST_F(Engine, CascadeAndRefusalInsideATransaction) {
    // Gives worker 1 a work row, so deleting that worker later can show the cascade.
    exec("insert into work(zgxh, je) values(1, 5)");
    Transaction t(dm.ADOConnection1);
    exec("insert into shop(dm, mc) values('C03', '三车间')");
    // The refusal happens while the transaction is open, after the C03 insert.
    EXPECT_EQ(failure("delete from shop where dm = 'A01'"), DbErrorText::relatedRecordsExist("worker"));
    // The failed statement and its probe leave the transaction's own work alone.
    EXPECT_TRUE(dm.ADOConnection1.inTransaction());
    EXPECT_EQ(scalar("select count(*) from shop where dm = 'C03'"), 1);
    // Deleting worker 1 cascades to its work row and leaves zero rows in work.
    exec("delete from worker where xh = 1");
    EXPECT_EQ(scalar("select count(*) from work"), 0);
    // After the commit, C03 is kept, giving 3 shops.
    t.commit();
    EXPECT_EQ(scalar("select count(*) from shop"), 3);
}

TEST_F(Engine, TransactionRollsBackUnlessCommitted) {
    {
        Transaction t(dm.ADOConnection1);
        exec("insert into shop(dm) values('X1')");
        // Starting a second Transaction on a connection already inside one throws DbError.
        EXPECT_THROW(Transaction(dm.ADOConnection1), DbError);
    }
    // The block ended without commit, so X1 was rolled back and the count stays 2.
    EXPECT_EQ(scalar("select count(*) from shop"), 2);
    {
        Transaction t(dm.ADOConnection1);
        exec("insert into shop(dm) values('X1')");
        t.commit();
    }
    EXPECT_EQ(scalar("select count(*) from shop"), 3);
    EXPECT_FALSE(dm.ADOConnection1.inTransaction());
}

TEST_F(Engine, ClosedConnectionReopensOnNextUse) {
    dm.closeAll();
    EXPECT_FALSE(dm.ADOConnection1.isOpen());
    EXPECT_EQ(scalar("select count(*) from shop"), 2);
    EXPECT_TRUE(dm.ADOConnection1.isOpen());
    EXPECT_EQ(scalar("pragma foreign_keys"), 1);
}

TEST_F(Engine, CompactCopiesAnOpenDatabaseCompletely) {
    Transaction t(dm.ADOConnection1);
    exec("insert into shop(dm) values('UNC')"); // uncommitted: not in the copy
    const QString target = folder.file(QStringLiteral("copy.mdb"));
    // Compaction succeeds while this same connection holds an open transaction.
    EXPECT_TRUE(CompactDatabase(dm, path, target));
    EXPECT_FALSE(CompactDatabase(dm, path, target)) << "the target must not exist";
    // A missing source returns false and leaves no target file behind.
    EXPECT_FALSE(
        CompactDatabase(dm, folder.file(QStringLiteral("none.mdb")), folder.file(QStringLiteral("x.mdb"))));
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("x.mdb"))));
    t.commit();

    dm.openDatabase(dm.ADOConnection3, target);
    DbQuery q(dm.ADOConnection3);
    OpenSql(QStringLiteral("select count(*) from shop"), q);
    // The count is 2, not 3: UNC was uncommitted when the copy was made, even though t commits
    // afterwards.
    EXPECT_EQ(q.asInt(0), 2);

    // The copy follows the creation mask fully, group write included, which
    // the engine's own 0644 would drop.
    const mode_t mask = ::umask(007);
    const QString shared = folder.file(QStringLiteral("shared.mdb"));
    EXPECT_TRUE(CompactDatabase(dm, path, shared));
    ::umask(mask);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(shared).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0660u);
    // q still reads copy.mdb through ADOConnection3, so this integrity check covers the first
    // copy.
    OpenSql(QStringLiteral("pragma integrity_check"), q);
    EXPECT_EQ(q.asString(0), QStringLiteral("ok"));
}

TEST_F(Engine, RepairKeepsAPreRepairCopyInTheCurrentFolder) {
    // The pre-repair copy is written to the current folder, so the test moves into its temporary
    // folder and moves back at the end.
    const QString saved = QDir::currentPath();
    QDir::setCurrent(folder.path());
    messages.show(RepairDatabase(dm, folder.file(QStringLiteral("absent.mdb"))));
    messages.show(RepairDatabase(dm, path));
    EXPECT_EQ(messages.texts(),
              (QStringList{QStringLiteral("没有发现帐套文件!"), QStringLiteral("修复操作成功！")}));
    // The copy's name is the stem of t.mdb plus the fixed suffix, as RepairCopyName tests.
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("t修复前备份.mdb"))));
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("temp985320981.mdb"))));
    // The module's connection is open again on the repaired file.
    EXPECT_EQ(scalar("select count(*) from worker"), 1); // reopened on the repaired file

    // A file that is no database of ours cannot be compacted: nothing changes.
    messages.clear();
    const QString junk = folder.file(QStringLiteral("junk.mdb"));
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a database");
    f.close();
    // Repairing junk fails, and the file's bytes are read back unchanged.
    messages.show(RepairDatabase(dm, junk));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("修复操作失败")});
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("not a database"));

    // A pre-repair copy that cannot be written leaves the database as it was.
    messages.clear();
    const QString copy = folder.file(QStringLiteral("t修复前备份.mdb"));
    ASSERT_TRUE(QFile::remove(copy));
    // A folder with the copy's name blocks the copy from being written.
    ASSERT_TRUE(QDir().mkdir(copy));
    const QByteArray before = fileBytes(path);
    messages.show(RepairDatabase(dm, path));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("修复操作失败！")});
    EXPECT_EQ(fileBytes(path), before);
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("temp985320981.mdb"))));
    // No partly written copy is left behind either.
    EXPECT_FALSE(QFile::exists(copy + QStringLiteral(".part")));
    QDir::setCurrent(saved);
}

// Another program inside a long write holds the file past the busy timeout:
// the file is sound, so opening says it is in use, and a repair, which needs
// the file alone, leaves it to that program, whose write then lands.
TEST_F(Engine, AFileHeldByAnotherProgramIsInUseAndRepairLeavesItAlone) {
    // Closes the module's own connection, so the only holder of the file is the other program.
    dm.closeAll();
    OtherProgram other(path);
    // The other program keeps a write transaction open for as long as the test needs.
    ASSERT_TRUE(other.holdWithWrite(QStringLiteral("insert into shop(dm) values('OTH')")));
    try {
        dm.openDatabase(dm.ADOConnection1, path);
        ADD_FAILURE() << "opened a file another program holds";
    } catch (const DbBusyError& e) {
        EXPECT_EQ(e.text(), DbErrorText::inUse(path));
    }

    const QString saved = QDir::currentPath();
    QDir::setCurrent(folder.path());
    messages.show(RepairDatabase(dm, path));
    QDir::setCurrent(saved);
    // The repair reports only that the file is in use, and it creates neither the pre-repair copy
    // nor the temporary file.
    EXPECT_EQ(messages.texts(), QStringList{DatabaseRepair::inUseText(path)});
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("t修复前备份.mdb"))));
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("temp985320981.mdb"))));

    // commit returns an empty text on success, after which the held insert is visible to a fresh
    // open.
    EXPECT_EQ(other.commit(), QString());
    dm.openDatabase(dm.ADOConnection1, path);
    EXPECT_EQ(scalar("select count(*) from shop where dm = 'OTH'"), 1);
}

// A repair rewrites the file where it lies: a program that had it open goes
// on writing into it, where a file renamed over it would have left that
// program with a deleted file ("attempt to write a readonly database").
TEST_F(Engine, RepairRewritesTheFileInPlaceForAProgramThatHasItOpen) {
    // The other program opens the file before the repair and keeps it open through it.
    OtherProgram other(path);
    const QString saved = QDir::currentPath();
    QDir::setCurrent(folder.path());
    messages.show(RepairDatabase(dm, path));
    QDir::setCurrent(saved);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("修复操作成功！")});

    // The other program's write after the repair succeeds, and the data module then sees 3 shops.
    EXPECT_EQ(other.write(QStringLiteral("insert into shop(dm) values('OTH')")), QString());
    EXPECT_EQ(scalar("select count(*) from shop"), 3);
    // The other program still reads the seeded worker from the rewritten file.
    EXPECT_EQ(other.count(QStringLiteral("select count(*) from worker")), 1);
}

// Books the program cannot write to are told apart from sound ones, and a
// refused write reads in Chinese, not in the engine's words.
TEST_F(Engine, ReadOnlyFilesAndFoldersAreToldApart) {
    EXPECT_TRUE(dm.ADOConnection1.isWritable());
    dm.closeAll();
    const QString sub = folder.file(QStringLiteral("ro"));
    ASSERT_TRUE(QDir().mkdir(sub));
    const QString inSub = sub + QStringLiteral("/t.mdb");
    ASSERT_TRUE(QFile::copy(path, inSub));

    struct Case {
        const char* what;
        QString readOnly; // made read-only
        QString database;
    };
    // The file itself is made read-only in one case, and the folder holding a copy in the other.
    const Case cases[] = {{"read-only file", path, path}, {"read-only folder", sub, inSub}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The path stays read-only only while readOnly is alive, which is one loop pass.
        ReadOnlyPath readOnly(c.readOnly);
        // GTEST_SKIP leaves the whole test, so any remaining cases are skipped too.
        if (!readOnly.works())
            GTEST_SKIP() << "nothing stops this user from writing here";
        dm.openDatabase(dm.ADOConnection1, c.database);
        EXPECT_FALSE(dm.ADOConnection1.isWritable());
        EXPECT_EQ(scalar("select count(*) from shop"), 2) << "the books can still be read";
        EXPECT_EQ(failure("insert into shop(dm) values('C03')"), DbErrorText::readOnly());
        // Closed before readOnly goes out of scope, so the next case opens its file fresh.
        dm.closeAll();
    }
}
