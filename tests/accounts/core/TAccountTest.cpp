/*
 * Tests of account sets against the fixture's demo program folder. Covered are new sets under each
 * mix of keep flags, a copy of the open set while a transaction is pending, refused creations that
 * leave no file or registry row, opening and registering set files, the registry lookups and Del,
 * RepairAccountSet, and HasPermission. The lists kPrunable, kAlwaysEmptied and kAlwaysKept sort
 * every counted table into the three outcomes a new set must show. Each test builds a TAccount on
 * the fixture's data module and folder and drives one method. It sends takeProblems through
 * showFailures into the fake messages, then checks the messages, the row counts and the zt
 * registry.
 */
#include "AccountFixture.h"

#include "DbConnection.h"
#include "DbError.h"
#include "Helpers.h"
#include "Permissions.h"
#include "Setup.h"
#include "ShowErrors.h"
#include "TAccount.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

#include <sys/stat.h>

namespace {

// The books a new set may keep or drop, by the flag that keeps them.
const QStringList kPrunable = {
    QStringLiteral("chejian"),  QStringLiteral("zgqk"),  QStringLiteral("gdgz"),
    QStringLiteral("pinming"),  QStringLiteral("pmgx"),  QStringLiteral("workproc"),
    QStringLiteral("workplan"), QStringLiteral("jjgzl"), QStringLiteral("jsgzl"),
    QStringLiteral("kkjb"),     QStringLiteral("cqb"),
};
// Paid wages, monthly sheets, archives and handed-out items: never carried over.
const QStringList kAlwaysEmptied = {
    QStringLiteral("lywp"),     QStringLiteral("old_jjgzl"), QStringLiteral("old_jsgzl"),
    QStringLiteral("old_kkjb"), QStringLiteral("sfgzb"),     QStringLiteral("ygzffb"),
    QStringLiteral("nygzdmb"),
};
// Administration, reference lists, plan headers, wage items and rules.
const QStringList kAlwaysKept = {
    QStringLiteral("czy"),     QStringLiteral("bumen"),    QStringLiteral("permission"),
    QStringLiteral("modules"), QStringLiteral("company"),  QStringLiteral("backup"),
    QStringLiteral("bank"),    QStringLiteral("jg"),       QStringLiteral("mz"),
    QStringLiteral("gwgz"),    QStringLiteral("plan"),     QStringLiteral("gzdmb"),
    QStringLiteral("jsff"),    QStringLiteral("glgzjsbf"), QStringLiteral("kqgzjsbf"),
    QStringLiteral("gzjsff"),
};

// Field order matters: a brace list such as {true, false, …} sets cj, zg, gdgz, pm, gxgj, gzjh,
// jjgz, jsgz, kkjb, kqgz in that order, and Flags{} sets them all to false.
struct Flags {
    bool cj, zg, gdgz, pm, gxgj, gzjh, jjgz, jsgz, kkjb, kqgz;
};

// Copies each flag into its matching fKeep member; it must run before New reads them.
void apply(TAccount& a, const Flags& f) {
    a.fKeepCj = f.cj;
    a.fKeepZg = f.zg;
    a.fKeepGdgz = f.gdgz;
    a.fKeepPm = f.pm;
    a.fKeepGxgj = f.gxgj;
    a.fKeepGzjh = f.gzjh;
    a.fKeepJJgz = f.jjgz;
    a.fKeepJsgz = f.jsgz;
    a.fKeepKkjb = f.kkjb;
    a.fKeepKqgz = f.kqgz;
}

} // namespace

class TAccountTest : public AccountFixture {
protected:
    // Fills the tables the demo leaves empty, so that emptying them shows.
    void seedAlwaysEmptied() {
        // One row of default values per table is enough to make each count positive, so the check
        // that every source table has rows passes and the later zero counts prove an emptying.
        for (const QString& table : kAlwaysEmptied)
            execIn(demoFile(), QStringLiteral("insert into ") + table + QStringLiteral(" default values"));
    }

    // The file is the set name plus .mdb in the fixture folder, and New copies from source.
    // Problems are taken and shown even when New succeeds, so a refused delete appears as one
    // message while makeSet still returns true.
    bool makeSet(const QString& name, const QString& memo, const Flags& flags, const QString& source) {
        TAccount account(dm, folder.path());
        account.fname = name;
        account.ffilename = name + QStringLiteral(".mdb");
        account.fpath = folder.path();
        account.fmemo = memo;
        apply(account, flags);
        const bool made = account.New(source);
        // As the new-set window shows them.
        showFailures(messages, QStringLiteral("新建帐套"), account.takeProblems());
        return made;
    }
};

TEST_F(TAccountTest, NewSetKeepsWhatItsFlagsSayAndEmptiesTheRest) {
    seedAlwaysEmptied();
    const QStringList all = kPrunable + kAlwaysEmptied + kAlwaysKept;
    const QMap<QString, qint64> source = countsIn(demoFile(), all);
    for (const QString& table : all)
        ASSERT_GT(source[table], 0) << "the demo should fill " << table.toStdString();

    // emptied lists the prunable tables that must end with zero rows. refusal, when not empty, is
    // text that the case's single message must contain.
    struct Case {
        const char* name;
        Flags flags;
        QStringList emptied; // of kPrunable; the others keep every row
        // The database refuses a delete of rows kept rows still use.
        QString refusal;
    };
    const Flags none{};
    // The window's defaults keep the first five books (cj to gxgj) and drop the five record books
    // from gzjh on.
    const Flags windowDefaults{true, true, true, true, true, false, false, false, false, false};
    const Flags everything{true, true, true, true, true, true, true, true, true, true};
    // Worked cases: in 不留职工, zg is false, so zgqk empties and takes jjgzl, jsgzl and kkjb with it
    // though their own flags are true, while workplan and cqb keep their rows. In 不留车间但留职工, cj is
    // false, yet chejian keeps every row because zgqk still uses it, and a single refusal names
    // zgqk. In 不留品名但留计件, pinming stays for the same reason, with jjgzl named.
    const QList<Case> cases = {
        {"清空一切", none, kPrunable, {}},
        {"默认保留",
         windowDefaults,
         {QStringLiteral("workplan"), QStringLiteral("jjgzl"), QStringLiteral("jsgzl"),
          QStringLiteral("kkjb"), QStringLiteral("cqb")},
         {}},
        {"全部保留", everything, {}, {}},
        // Records belong to their employees and go with them.
        {"不留职工",
         {true, false, true, true, true, true, true, true, true, true},
         {QStringLiteral("zgqk"), QStringLiteral("jjgzl"), QStringLiteral("jsgzl"), QStringLiteral("kkjb")},
         {}},
        {"不留车间但留职工",
         {false, true, true, true, true, false, false, false, false, false},
         {QStringLiteral("workplan"), QStringLiteral("jjgzl"), QStringLiteral("jsgzl"),
          QStringLiteral("kkjb"), QStringLiteral("cqb")},
         DbErrorText::relatedRecordsExist(QStringLiteral("zgqk"))},
        {"不留品名但留计件",
         {true, true, true, false, true, true, true, false, false, false},
         {QStringLiteral("jsgzl"), QStringLiteral("kkjb"), QStringLiteral("cqb")},
         DbErrorText::relatedRecordsExist(QStringLiteral("jjgzl"))},
    };
    // Messages are cleared per case, so each case's message count is its own. Every set is named
    // after its case label, so the sets made in one folder never collide.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        const QString name = QString::fromUtf8(c.name);
        const QString memo = name + QStringLiteral("的说明");
        ASSERT_TRUE(makeSet(name, memo, c.flags, demoFile()));
        const QString file = folder.file(name + QStringLiteral(".mdb"));
        if (c.refusal.isEmpty()) {
            EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
        } else {
            ASSERT_EQ(messages.texts().size(), 1);
            EXPECT_TRUE(messages.texts()[0].contains(c.refusal)) << messages.texts()[0].toStdString();
        }
        // A prunable table either drops to zero or keeps exactly the source count; a partly
        // emptied table fails here.
        const QMap<QString, qint64> made = countsIn(file, all);
        for (const QString& table : kPrunable)
            EXPECT_EQ(made[table], c.emptied.contains(table) ? 0 : source[table]) << table.toStdString();
        for (const QString& table : kAlwaysEmptied)
            EXPECT_EQ(made[table], 0) << table.toStdString();
        for (const QString& table : kAlwaysKept)
            EXPECT_EQ(made[table], source[table]) << table.toStdString();

        // The connection name carries the set name, so it does not clash with the fixture's helper
        // connections; the new set's account table must hold exactly one row with the new name and
        // memo.
        DbConnection made2(QStringLiteral("made-%1").arg(name));
        made2.open(file, dm.databasePassword());
        DbQuery q(made2);
        OpenSql(QStringLiteral("select name, [memo] from account"), q);
        ASSERT_EQ(q.recordCount(), 1);
        EXPECT_EQ(q.asString(0), name);
        EXPECT_EQ(q.asString(1), memo);
        q.close();
        made2.close();

        // The registry records the relative folder "./" even though fpath was set to the absolute
        // fixture path.
        const Registered row = registered(name);
        EXPECT_EQ(row.filename, name + QStringLiteral(".mdb"));
        EXPECT_EQ(row.filepath, QStringLiteral("./"));
        EXPECT_EQ(row.memo, memo);
    }
    // The source is only read.
    EXPECT_EQ(countsIn(demoFile(), all), source);
    // After all cases, no case has left ADOConnection3 open.
    EXPECT_FALSE(dm.ADOConnection3.isOpen());
}

TEST_F(TAccountTest, NewSetFromTheOpenSetIsACompleteCopyWithoutUncommittedChanges) {
    // The counts are taken before the pending insert, so they stand for the committed state the
    // copy must match.
    const QMap<QString, qint64> committed = countsIn(demoFile(), kPrunable + kAlwaysKept);
    {
        // The current set is busy: a change is written but not committed.
        Transaction pending(dm.ADOConnection1);
        DbQuery q(dm.ADOConnection1);
        // The insert runs inside a transaction that is still open on ADOConnection1 while makeSet
        // copies the same file. The copy must pass the integrity check, lack the row with dm 99,
        // and match the committed counts.
        ExecSql(QStringLiteral("insert into chejian(dm, mc) values(:dm, :mc)"), q,
                {{QStringLiteral(":dm"), QStringLiteral("99")},
                 {QStringLiteral(":mc"), QStringLiteral("未提交车间")}});
        ASSERT_TRUE(makeSet(QStringLiteral("副本"), {},
                            {true, true, true, true, true, true, true, true, true, true}, demoFile()));
    }
    const QString copy = folder.file(QStringLiteral("副本.mdb"));
    EXPECT_EQ(integrityOf(copy), QStringLiteral("ok"));
    EXPECT_EQ(scalarIn(copy, QStringLiteral("select count(*) from chejian where dm = '99'")), 0);
    EXPECT_EQ(countsIn(copy, kPrunable + kAlwaysKept), committed);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(TAccountTest, NewRefusesWithoutLeavingAFileOrARegistration) {
    // This file sits at the target name of case 已有文件 and must keep its bytes; 坏源.mdb holds 4096
    // bytes of 'x' as a source that is no database.
    QFile taken(folder.file(QStringLiteral("已有文件.mdb")));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.write("not ours");
    taken.close();
    QFile notADatabase(folder.file(QStringLiteral("坏源.mdb")));
    ASSERT_TRUE(notADatabase.open(QIODevice::WriteOnly));
    notADatabase.write(QByteArray(4096, 'x'));
    notADatabase.close();

    struct Case {
        QString name;
        QString source;
        QString message; // empty: nothing is said
    };
    // A 51-character name, which the registry refuses as too long according to the expected
    // message.
    const QString tooLong(51, QChar(u'长'));
    // 无源 must fail with no message at all. 2024/1 and 车间:一 contain a slash or a colon and are
    // refused as bad names before anything is written.
    const QList<Case> cases = {
        {QStringLiteral("无源"), folder.file(QStringLiteral("没有这个文件.mdb")), {}},
        {QStringLiteral("已有文件"), demoFile(), AccountText::kTargetExists},
        {QStringLiteral("2024/1"), demoFile(), AccountText::kBadName},
        {QStringLiteral("车间:一"), demoFile(), AccountText::kBadName},
        {QStringLiteral("坏源的复制"), folder.file(QStringLiteral("坏源.mdb")), AccountText::kCopyFailed},
        // The registry refuses the name; the copy is not kept.
        {tooLong, demoFile(), DbErrorText::valueTooLong(QStringLiteral("name"))},
    };
    const QList<Registered> before = registry();
    const QStringList filesBefore = databaseFiles();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        messages.clear();
        EXPECT_FALSE(makeSet(c.name, {}, {}, c.source));
        if (c.message.isEmpty()) {
            EXPECT_TRUE(messages.texts().isEmpty());
        } else {
            ASSERT_FALSE(messages.texts().isEmpty());
            EXPECT_TRUE(messages.texts().last().contains(c.message)) << messages.texts().last().toStdString();
        }
        // After each refusal the folder's .mdb list and the registry size are unchanged, so
        // neither a partial file nor a row is left behind.
        EXPECT_EQ(databaseFiles(), filesBefore);
        EXPECT_EQ(registry().size(), before.size());
    }
    EXPECT_EQ(bytesOf(taken.fileName()), QByteArray("not ours"));
    // The slash in 2024/1 must not have created a folder named 2024.
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("2024"))));
}

TEST_F(TAccountTest, OpenChecksTheFileAndRegistersItOnce) {
    // A set elsewhere with a name of its own.
    const QString elsewhere = folder.file(QStringLiteral("别处/外来帐套.mdb"));
    copyDatabase(demoFile(), elsewhere);
    // The copy gets its own name and memo, so it no longer clashes with any registered set; the
    // memo is what a registration of it must carry.
    execIn(elsewhere, QStringLiteral("update account set name = '外来帐套', [memo] = '外来的说明'"));
    // A copy of a registered set (a backup, say) carries a registered name.
    const QString backup = folder.file(QStringLiteral("别处/演示的备份.mdb"));
    copyDatabase(demoFile(), backup);
    // A set whose account row is missing.
    const QString nameless = folder.file(QStringLiteral("别处/无名.mdb"));
    copyDatabase(demoFile(), nameless);
    // With its account row deleted, the file is still a database but no longer counts as a set.
    execIn(nameless, QStringLiteral("delete from account"));
    // A file that is not a database, and a set of another installation.
    const QString text = folder.file(QStringLiteral("别处/文本.mdb"));
    QFile textFile(text);
    ASSERT_TRUE(textFile.open(QIODevice::WriteOnly));
    textFile.write(QByteArray("这不是数据库。\n").repeated(200));
    textFile.close();
    // The other installation uses a different database password, so its clean set cannot be opened
    // with this installation's password.
    Setup::Options other = testInstallation(false);
    other.databasePassword = QStringLiteral("another-password");
    const ProgramFolder otherInstallation(other);
    const QString foreign = otherInstallation.file(Setup::kCleanSetName + QStringLiteral(".mdb"));
    messages.clear();

    // A marker rather than a text: for these cases only the fixed prefix and suffix around the
    // error text are checked.
    const QString openFailed = QStringLiteral("OPEN-FAILED");
    struct Case {
        const char* label;
        QString file;
        bool needAdd;
        bool opened;
        QString name;     // fname afterwards, when opened
        QString message;  // the last message; openFailed for the prefix-and-suffix form
        QString addedRow; // a registry row made for the file: its name
    };
    // The cases run in order and share the registry. The fourth registers elsewhere because
    // needAdd is true, so the fifth, with the same file, finds a row and adds nothing. The third
    // opens elsewhere with needAdd false and registers nothing. The second spells the demo path
    // with an extra "./" and must still count as registered.
    const QList<Case> cases = {
        {"registered under the short folder", demoFile(), true, true, Setup::kDemoSetName, {}, {}},
        {"registered under the short folder, other spelling",
         folder.path() + QStringLiteral("./演示.mdb"),
         true,
         true,
         Setup::kDemoSetName,
         {},
         {}},
        {"not registered, checked only", elsewhere, false, true, QStringLiteral("外来帐套"), {}, {}},
        {"not registered", elsewhere, true, true, QStringLiteral("外来帐套"), {}, QStringLiteral("外来帐套")},
        {"registered by the case before", elsewhere, true, true, QStringLiteral("外来帐套"), {}, {}},
        {"name taken by another file",
         backup,
         true,
         false,
         {},
         AccountText::kOpenDuplicateName.arg(Setup::kDemoSetName),
         {}},
        {"missing",
         folder.file(QStringLiteral("别处/没有.mdb")),
         true,
         false,
         {},
         AccountText::kOpenMissing,
         {}},
        {"without account row", nameless, true, false, {}, AccountText::kOpenNotAccount, {}},
        {"the system database",
         folder.file(QStringLiteral("db.mdb")),
         true,
         false,
         {},
         AccountText::kOpenNotAccount,
         {}},
        {"not a database", text, true, false, {}, openFailed, {}},
        {"another installation's password", foreign, true, false, {}, openFailed, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        messages.clear();
        const QList<Registered> before = registry();
        TAccount account(dm, folder.path());
        EXPECT_EQ(account.Open(c.file, c.needAdd), c.opened);
        showFailures(messages, QStringLiteral("打开帐套"), account.takeProblems());
        // fname is checked only for opened files; a refused open leaves it unchecked.
        if (c.opened) {
            EXPECT_EQ(account.fname, c.name);
        }
        if (c.message.isEmpty()) {
            EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
        } else if (c.message == openFailed) {
            ASSERT_EQ(messages.texts().size(), 1);
            const QString shown = messages.texts()[0];
            EXPECT_TRUE(shown.startsWith(AccountText::kOpenFailedPrefix)) << shown.toStdString();
            EXPECT_TRUE(shown.endsWith(QLatin1Char('\n') + AccountText::kOpenFailedSuffix))
                << shown.toStdString();
            // Something must stand between prefix and newline-suffix, so the inner error text is
            // not empty.
            EXPECT_GT(shown.size(),
                      AccountText::kOpenFailedPrefix.size() + AccountText::kOpenFailedSuffix.size() + 1);
        } else {
            ASSERT_FALSE(messages.texts().isEmpty());
            EXPECT_EQ(messages.texts().last(), c.message);
        }
        const QList<Registered> after = registry();
        if (c.addedRow.isEmpty()) {
            EXPECT_EQ(after.size(), before.size());
        } else {
            // The new row is last because registry orders by rowid. It stores the bare file name
            // and the absolute folder with a trailing slash, unlike the "./" of the installed
            // sets, and takes its memo from the file's account row.
            ASSERT_EQ(after.size(), before.size() + 1);
            const Registered& row = after.last();
            EXPECT_EQ(row.name, c.addedRow);
            EXPECT_EQ(row.filename, QFileInfo(c.file).fileName());
            EXPECT_EQ(row.filepath, QFileInfo(c.file).absolutePath() + QLatin1Char('/'));
            EXPECT_EQ(row.memo, QStringLiteral("外来的说明"));
        }
        // Open leaves ADOConnection3 closed whether it succeeds or not.
        EXPECT_FALSE(dm.ADOConnection3.isOpen());
    }
}

TEST_F(TAccountTest, RegistryLookupsAnswerOnlyForExactlyOneRowAndDelRemovesRowsOnly) {
    DbQuery q(dm.ADOConnection2);
    // A second row names the demo file 演示.mdb in another folder, so a lookup by file name now sees
    // two rows.
    ExecSql(QStringLiteral("insert into zt(name, filename, [memo], filepath) values(:n, :f, '', :p)"), q,
            {{QStringLiteral(":n"), QStringLiteral("同名文件")},
             {QStringLiteral(":f"), QStringLiteral("演示.mdb")},
             {QStringLiteral(":p"), QStringLiteral("/别的目录/")}});
    TAccount account(dm, folder.path());
    account.GetAccountList();
    QStringList listed = account.fAccountList;
    listed.sort();
    QStringList expected = {Setup::kCleanSetName, Setup::kDemoSetName, QStringLiteral("同名文件")};
    expected.sort();
    EXPECT_EQ(listed, expected);

    struct Lookup {
        QString fileName;
        QString name;
    };
    // GetAccountName answers only when exactly one row has the file name. The clean set's file has
    // one. 演示.mdb has two and 没有.mdb none, and both give an empty name.
    const Lookup byFile[] = {
        {Setup::kCleanSetName + QStringLiteral(".mdb"), Setup::kCleanSetName},
        {QStringLiteral("演示.mdb"), {}}, // two rows name this file
        {QStringLiteral("没有.mdb"), {}},
    };
    for (const Lookup& l : byFile)
        EXPECT_EQ(account.GetAccountName(l.fileName), l.name) << l.fileName.toStdString();
    const Lookup byName[] = {
        {QStringLiteral("演示.mdb"), Setup::kDemoSetName},
        {QStringLiteral("演示.mdb"), QStringLiteral("同名文件")},
        {{}, QStringLiteral("没有")},
    };
    // GetAccountFileName looks up fname: both names that point at 演示.mdb resolve to it, and an
    // unknown name gives an empty string.
    for (const Lookup& l : byName) {
        account.fname = l.name;
        EXPECT_EQ(account.GetAccountFileName(), l.fileName) << l.name.toStdString();
    }

    account.fname = Setup::kDemoSetName;
    // Del removes only the registry row of fname; the demo file stays on disk and no problem is
    // recorded.
    account.Del();
    QStringList names;
    for (const Registered& r : registry())
        names << r.name;
    EXPECT_EQ(names, QStringList({Setup::kCleanSetName, QStringLiteral("同名文件")}));
    EXPECT_TRUE(QFileInfo(demoFile()).isFile());
    EXPECT_TRUE(account.takeProblems().isEmpty());
}

TEST_F(TAccountTest, RepairReplacesTheFileOnlyAfterASoundCopyAndAPreRepairCopyExist) {
    const QString preRepair = folder.file(QStringLiteral("演示修复前备份.mdb"));
    // This name must not exist after any case, whatever the outcome.
    const QString temp = folder.file(QStringLiteral("temp98532.mdb"));
    const QMap<QString, qint64> before = countsIn(demoFile(), kPrunable + kAlwaysKept);

    struct Case {
        const char* label;
        std::function<QString()> prepare; // gives the path to repair
        AccountRepairResult result;
    };
    // The cases share state in order. The blocked case makes a folder at the pre-repair copy's
    // path, and the repaired case removes it first.
    const QList<Case> cases = {
        {"missing", [&] { return folder.file(QStringLiteral("没有.mdb")); },
         AccountRepairResult::FileMissing},
        {"not a database",
         [&] {
             QFile f(folder.file(QStringLiteral("坏.mdb")));
             f.open(QIODevice::WriteOnly);
             f.write(QByteArray(8192, '\x5a'));
             return f.fileName();
         },
         AccountRepairResult::Failed},
        // The pre-repair copy cannot be written: a folder holds its name.
        {"pre-repair copy blocked",
         [&] {
             QDir().mkpath(preRepair);
             return demoFile();
         },
         AccountRepairResult::Failed},
        {"repaired",
         [&] {
             QDir(preRepair).removeRecursively();
             return demoFile();
         },
         AccountRepairResult::Done},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // prepare runs inside the loop, so each case's setup happens just before its own repair.
        const QString path = c.prepare();
        const QByteArray original = bytesOf(path);
        // ADOConnection1 is reopened on the demo set before every repair, so each result other
        // than FileMissing is checked for having closed it.
        dm.openDatabase(dm.ADOConnection1, demoFile());
        EXPECT_EQ(RepairAccountSet(dm, path, folder.path()), c.result);
        EXPECT_FALSE(QFileInfo::exists(temp));
        // For a missing file the connections are not checked.
        if (c.result == AccountRepairResult::FileMissing)
            continue;
        EXPECT_FALSE(dm.ADOConnection1.isOpen());
        EXPECT_FALSE(dm.ADOConnection2.isOpen());
        if (c.result == AccountRepairResult::Failed) {
            // A failed repair leaves the file byte for byte as it was.
            EXPECT_EQ(bytesOf(path), original);
        } else {
            // The copy lands in the current folder, byte for byte the old file.
            EXPECT_EQ(bytesOf(preRepair), original);
            EXPECT_EQ(integrityOf(path), QStringLiteral("ok"));
            EXPECT_EQ(countsIn(path, kPrunable + kAlwaysKept), before);
        }
    }

    // A program folder on another file system than the set: the repaired
    // file cannot be renamed into place and is copied beside the set first.
    QTemporaryDir otherDisk(QStringLiteral("/dev/shm/jjgz-XXXXXX"));
    struct stat here {
    }, there{};
    // The block runs only when the temporary folder exists and stat reports a different device for
    // it than for the fixture folder; otherwise it is skipped with no failure.
    if (otherDisk.isValid() && ::stat(QFile::encodeName(folder.path()).constData(), &here) == 0 &&
        ::stat(QFile::encodeName(otherDisk.path()).constData(), &there) == 0 && here.st_dev != there.st_dev) {
        SCOPED_TRACE("program folder on another file system");
        const QByteArray original = bytesOf(demoFile());
        // Here the other disk is passed as the program folder, with a trailing slash. Afterwards
        // it must be empty, no .part file may stay beside the set, and the pre-repair copy is
        // still found in the fixture folder.
        EXPECT_EQ(RepairAccountSet(dm, demoFile(), otherDisk.path() + QLatin1Char('/')),
                  AccountRepairResult::Done);
        EXPECT_EQ(bytesOf(preRepair), original);
        EXPECT_EQ(integrityOf(demoFile()), QStringLiteral("ok"));
        EXPECT_EQ(countsIn(demoFile(), kPrunable + kAlwaysKept), before);
        EXPECT_TRUE(QDir(otherDisk.path()).isEmpty());
        EXPECT_FALSE(QFileInfo::exists(demoFile() + QStringLiteral(".part")));
    }

    // No case of this test shows a message.
    EXPECT_TRUE(messages.texts().isEmpty());
    // The system database reopens when next used.
    EXPECT_EQ(registry().size(), 2);
}

TEST_F(TAccountTest, PermissionNeedsExactlyOneRowOrAnUnregisteredAction) {
    DbQuery q(dm.ADOConnection1);
    // Both actions are registered in modules, and each is granted to one operator through a
    // permission row.
    ExecSql(
        QStringLiteral(
            "insert into modules(ActionName, name, actor) values('ActionA', 'A', 1), ('ActionB', 'B', 1)"),
        q);
    ExecSql(QStringLiteral("insert into permission(empid, ActionName) "
                           "values(901, 'ActionA'), (902, 'ActionB')"),
            q);
    // A registered action is allowed only to an operator with a row for it, while an action absent
    // from modules is allowed to anyone. The code "901 or 1=1" is denied ActionB, so the operator
    // code is matched as a single value and not read as query text.
    const struct {
        const char* operatorCode;
        const char* action;
        bool allowed;
    } cases[] = {
        {"901", "ActionA", true},
        {"902", "ActionA", false},
        {"902", "ActionB", true},
        {"903", "ActionUnregistered", true},
        {"901 or 1=1", "ActionUnregistered", true},
        {"901 or 1=1", "ActionB", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HasPermission(dm, QString::fromUtf8(c.operatorCode), QString::fromUtf8(c.action)),
                  c.allowed)
            << c.operatorCode << " " << c.action;
    // No permission check shows a message.
    EXPECT_TRUE(messages.shown().isEmpty());
}
