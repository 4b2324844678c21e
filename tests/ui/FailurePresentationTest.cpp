// How windows present failures: the checked statement wrappers and
// runShowingErrors show Chinese and never a statement or an engine message;
// the details go to the rotated error log, which never holds a password.
#include "CheckedSql.h"
#include "DbConnection.h"
#include "DbError.h"
#include "DbQuery.h"
#include "ErrorLog.h"
#include "FakeMessages.h"
#include "ShowErrors.h"
#include "TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Empty when the file is missing, so a test can check that nothing was logged without first
// checking that the file exists.
QString fileText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

class FailurePresentation : public ::testing::Test {
protected:
    // Each test gets a new database with one operator, code 01 with an empty kl, and its error log
    // in its own temporary folder.
    FailurePresentation() {
        db.openForSetup(folder.file(QStringLiteral("t.mdb")));
        DbQuery q(db);
        ExecSql(QStringLiteral("create table czy(bh text primary key, kl text)"), q);
        ExecSql(QStringLiteral("insert into czy(bh, kl) values('01', '')"), q);
        ErrorLog::setProgramFolder(folder.path());
    }
    ~FailurePresentation() override {
        // ErrorLog is set up through static calls, so reset keeps this test's folder, limits and
        // secrets from reaching the next test.
        ErrorLog::reset();
        db.close();
    }

    QString log() const { return fileText(folder.file(QStringLiteral("logs/jjgz.log"))); }

    TempFolder folder;
    FakeMessages messages;
    DbConnection db{QStringLiteral("failure-presentation")};
};

} // namespace

TEST_F(FailurePresentation, CheckedWrappersShowChineseWithoutTheStatementAndLogTheStatement) {
    DbQuery q(db);
    // A good read returns kSuccess, shows nothing and, with nothing to log, creates no log file.
    EXPECT_EQ(OpenSqlChecked(messages, QStringLiteral("select count(*) from czy"), q), kSuccess);
    EXPECT_EQ(q.asInt(0), 1);
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("logs/jjgz.log"))));

    struct Case {
        const char* name;
        bool exec;
        QString sql;
        QString shownStart;  // what the user reads before "\r\n错误"
        QString engineWords; // in the log only; empty for a translated refusal
    };
    // Each case binds :bh to 01. The duplicate case inserts the existing 01 again: it shows the
    // translated duplicate text and has no engine words to hide. The other two show a general
    // failure text that points to the log.
    const Case cases[] = {
        {"a read of a missing table", false, QStringLiteral("select * from nowhere where bh = :bh"),
         unexpectedFailureText(QStringLiteral("读取数据")), QStringLiteral("no such table: nowhere")},
        {"a change of a missing column", true, QStringLiteral("update czy set absent = 1 where bh = :bh"),
         unexpectedFailureText(QStringLiteral("修改记录")), QStringLiteral("no such column: absent")},
        {"a refused duplicate", true, QStringLiteral("insert into czy(bh, kl) values(:bh, 'x')"),
         DbErrorText::duplicateValue(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        const SqlParams params{{QStringLiteral(":bh"), QStringLiteral("01")}};
        const QString result =
            c.exec ? ExecSqlChecked(messages, c.sql, q, params) : OpenSqlChecked(messages, c.sql, q, params);
        // Every shown text is the case's start followed by CR LF and 错误.
        EXPECT_EQ(result, c.shownStart + QStringLiteral("\r\n错误"));
        ASSERT_EQ(messages.shown().size(), 1);
        const QString shown = messages.shown()[0].text;
        EXPECT_EQ(shown, result);
        EXPECT_EQ(messages.shown()[0].caption, kApplicationTitle);
        EXPECT_FALSE(shown.contains(c.sql));
        EXPECT_FALSE(shown.contains(QStringLiteral("czy")) || shown.contains(QStringLiteral("nowhere")));
        if (!c.engineWords.isEmpty()) {
            EXPECT_FALSE(shown.contains(c.engineWords));
            EXPECT_TRUE(shown.contains(QStringLiteral("logs/jjgz.log"))) << shown.toStdString();
        }
        // A failed statement leaves the query closed, so reading from it throws instead of giving
        // values from an earlier result.
        EXPECT_FALSE(q.isOpen());
        EXPECT_THROW(q.asInt(0), DbError);

        const QString logged = log();
        EXPECT_TRUE(logged.contains(c.sql)) << logged.toStdString();
        EXPECT_TRUE(logged.contains(QStringLiteral(":bh"))) << logged.toStdString();
        if (!c.engineWords.isEmpty()) {
            EXPECT_TRUE(logged.contains(c.engineWords)) << logged.toStdString();
        }
        // The unchecked wrappers still hand the error to the caller.
        EXPECT_THROW(c.exec ? ExecSql(c.sql, q, params) : OpenSql(c.sql, q, params), DbError);
    }
}

TEST_F(FailurePresentation, RunShowingErrorsShowsRefusalsAsTheyAreAndAnythingElseInChinese) {
    // setUntranslated marks this text as the engine's, so it is shown only as the general failure,
    // while a DbError built from Chinese text is shown as it is.
    DbError untranslated(QStringLiteral("disk I/O error"));
    untranslated.setUntranslated();
    struct Case {
        const char* name;
        std::function<void()> action;
        QString shown;
        QString logged; // empty: nothing is logged
    };
    const Case cases[] = {
        {"an expected refusal",
         [] { throw DbError(DbErrorText::relatedRecordsExist(QStringLiteral("zgqk"))); },
         DbErrorText::relatedRecordsExist(QStringLiteral("zgqk")),
         {}},
        {"a trigger's own Chinese text",
         [this] {
             DbQuery q(db);
             // The trigger raises its own Chinese text; like other refusals, it is shown as it is
             // and not logged.
             ExecSql(QStringLiteral("create temp trigger refuse before delete on czy "
                                    "begin select raise(abort, '操作员不能删除'); end"),
                     q);
             ExecSql(QStringLiteral("delete from czy"), q);
         },
         QStringLiteral("操作员不能删除"),
         {}},
        {"an engine message", [&] { throw untranslated; }, unexpectedFailureText(QStringLiteral("保存记录")),
         QStringLiteral("disk I/O error")},
        {"another exception", [] { throw std::runtime_error("vector::_M_range_check"); },
         unexpectedFailureText(QStringLiteral("保存记录")), QStringLiteral("vector::_M_range_check")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        // The log is removed for each case, so the checks below see only that case's entry.
        QFile::remove(folder.file(QStringLiteral("logs/jjgz.log")));
        EXPECT_FALSE(runShowingErrors(messages, QStringLiteral("保存记录"), c.action));
        EXPECT_EQ(messages.texts(), QStringList{c.shown});
        if (c.logged.isEmpty()) {
            EXPECT_TRUE(log().isEmpty()) << log().toStdString();
        } else {
            EXPECT_TRUE(log().contains(QStringLiteral("保存记录")));
            EXPECT_TRUE(log().contains(c.logged)) << log().toStdString();
        }
    }
    messages.clear();
    // Without an action name, a run that throws nothing returns true and shows nothing.
    EXPECT_TRUE(runShowingErrors(messages, [] {}));
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(FailurePresentation, TheLogRotatesAndNeverHoldsAPassword) {
    const QString databasePassword = QStringLiteral("Db-Pass-7731");
    const QString operatorPassword = QStringLiteral("Op-Pass-4409");
    // At most 2000 bytes per file and two older files kept, so rotation leaves jjgz.log,
    // jjgz.1.log and jjgz.2.log and drops anything older.
    ErrorLog::setLimits(2000, 2);
    // Any logged text that contains this secret has it replaced with asterisks.
    ErrorLog::addSecret(databasePassword);
    DbQuery q(db);
    // Forty rounds of two logged failures each fill more than three files of 2000 bytes, so the
    // log rotates.
    for (int i = 0; i < 40; ++i) {
        // An operator's password travels as a bound value and is never written.
        ExecSqlChecked(messages, QStringLiteral("update czy set kl = :kl where nothing = :n"), q,
                       {{QStringLiteral(":kl"), operatorPassword}, {QStringLiteral(":n"), i}});
        // A text that happens to carry the database password is masked.
        runShowingErrors(messages, QStringLiteral("打开帐套"), [&] {
            throw std::runtime_error(
                QStringLiteral("cannot open with %1 (%2)").arg(databasePassword).arg(i).toStdString());
        });
    }
    const QDir logs(folder.file(QStringLiteral("logs")));
    QStringList files = logs.entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(files, (QStringList{QStringLiteral("jjgz.1.log"), QStringLiteral("jjgz.2.log"),
                                  QStringLiteral("jjgz.log")}));
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        const QString text = fileText(logs.filePath(name));
        EXPECT_FALSE(text.isEmpty());
        EXPECT_LE(QFileInfo(logs.filePath(name)).size(), 2000);
        EXPECT_FALSE(text.contains(databasePassword));
        EXPECT_FALSE(text.contains(operatorPassword));
        EXPECT_TRUE(text.contains(QStringLiteral("update czy set kl = :kl")));
    }
    // The newest entries are in jjgz.log, older ones moved down.
    EXPECT_TRUE(fileText(logs.filePath(QStringLiteral("jjgz.log"))).contains(QStringLiteral("(39)")));
    EXPECT_FALSE(fileText(logs.filePath(QStringLiteral("jjgz.2.log"))).contains(QStringLiteral("(39)")));
    // The masked password appears as six asterisks in its place.
    EXPECT_TRUE(fileText(logs.filePath(QStringLiteral("jjgz.log"))).contains(QStringLiteral("******")));
    // The messages shown to the user never carry either password.
    for (const FakeMessages::Shown& shown : messages.shown())
        EXPECT_FALSE(shown.text.contains(databasePassword) || shown.text.contains(operatorPassword));
}
