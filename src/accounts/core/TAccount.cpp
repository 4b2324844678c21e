/*
 * Keeps the account-set registry (table zt, read through m_registry) in step with the account-set
 * files. New copies a source database through the engine, registers the copy, and then prune
 * empties its tables on ADOConnection3. Open checks a file on that same connection and hands it to
 * registerFile. Folders are written to the registry through registryFolder, which stores the
 * program folder as "./", while registerFile and registeredPath also accept the older spellings.
 * Refusals and caught database errors are appended to m_problems, mostly through refuse and the
 * registry helper.
 */
#include "TAccount.h"

#include "DatabaseRepair.h"
#include "DbConnection.h"
#include "DbError.h"
#include "Helpers.h"
#include "TDataModule1.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

namespace {

const QString kDotSlash = QStringLiteral("./");
const QString kDotBackslash = QStringLiteral(".\\");

// Two spellings of one folder or file: compared by their resolved paths.
QString resolved(const QString& path) {
    // canonicalFilePath is empty for a path that does not exist; the cleaned absolute path then
    // stands in, so "C:/sets/../prog" and "C:/prog" still compare equal.
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

} // namespace

// An empty programFolder becomes the current folder plus "/", so registeredPath can append a file
// name directly; a given folder is kept as passed and needs its own trailing separator.
TAccount::TAccount(TDataModule1& dm, QString programFolder)
    : m_dm(dm), m_programFolder(programFolder.isEmpty() ? QDir::currentPath() + QLatin1Char('/')
                                                        : std::move(programFolder)),
      m_registry(dm.ADOConnection2) {}

bool TAccount::isProgramFolderAlias(const QString& filepath) {
    return filepath.isEmpty() || filepath == kDotSlash || filepath == kDotBackslash;
}

QString TAccount::registeredPath(const QString& filepath, const QString& filename,
                                 const QString& programFolder) {
    // No separator is added, so filepath must end in one. With ".\" and "a.mdb" and a program
    // folder "C:/prog/", the result is "C:/prog/a.mdb"; with "D:/sets/", it is "D:/sets/a.mdb".
    return (isProgramFolderAlias(filepath) ? programFolder : filepath) + filename;
}

QString TAccount::registryFolder(const QString& folder) const {
    // Sets in the program folder are registered under its short form, as the
    // installed ones are, so the registry stays right when the folder moves.
    if (resolved(folder) == resolved(m_programFolder))
        return kDotSlash;
    // cleanPath drops a trailing "/" except on a root, so "/data/sets/" becomes "/data/sets" and
    // gets the slash back below, while "/" keeps its own.
    QString cleaned = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (!cleaned.endsWith(QLatin1Char('/')))
        cleaned += QLatin1Char('/');
    return cleaned;
}

bool TAccount::isUsableFileBaseName(const QString& name) {
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    // Control characters below 0x20 are refused along with the listed ones; an empty name passes
    // the loop.
    for (const QChar c : name)
        if (c.unicode() < 0x20 || forbidden.contains(c))
            return false;
    return true;
}

bool TAccount::New(const QString& sourceDb) {
    // A missing source returns false without noting a problem.
    if (!QFileInfo(sourceDb).isFile())
        return false;
    // The name becomes a file name; a separator in it would point elsewhere.
    if (!isUsableFileBaseName(fname)) {
        refuse(AccountText::kBadName);
        return false;
    }
    const QString target = fpath + fname + QStringLiteral(".mdb");
    if (QFileInfo::exists(target)) {
        refuse(AccountText::kTargetExists);
        return false;
    }
    // Copied through the engine, so a source that is open (the current set)
    // still gives a complete, consistent copy; refused when target exists.
    if (!CompactDatabase(m_dm, sourceDb, target)) {
        refuse(AccountText::kCopyFailed);
        return false;
    }
    // ADOConnection3 holds the new set from here on; every path after a successful open closes it.
    DbConnection& other = m_dm.ADOConnection3;
    try {
        m_dm.openDatabase(other, target);
    } catch (const DbError& e) {
        m_problems << e;
        // The copy is removed so that a retry under the same name is not refused with
        // kTargetExists.
        QFile::remove(target);
        return false;
    }
    // A set that cannot be registered is not kept: its file would only block
    // another attempt under the same name.
    try {
        // fpath goes through registryFolder, so a set made in the program folder is registered as
        // "./".
        ExecSql(QStringLiteral("insert into zt(name,filename,[memo],filepath) "
                               "values(:name,:filename,:memo,:filepath)"),
                m_registry,
                {{QStringLiteral(":name"), fname},
                 {QStringLiteral(":filename"), ffilename},
                 {QStringLiteral(":memo"), fmemo},
                 {QStringLiteral(":filepath"), registryFolder(fpath)}});
    } catch (const DbError& e) {
        m_problems << e;
        other.close();
        QFile::remove(target);
        return false;
    }
    // prune only notes its failures, so New still returns true when some tables could not be
    // emptied.
    prune();
    other.close();
    return true;
}

void TAccount::prune() {
    DbConnection& other = m_dm.ADOConnection3;
    DbQuery q(other);
    // Each statement is paired with the flag that keeps its table, and true skips the delete. pmgx
    // and workproc share fKeepGxgj, and the last seven run every time.
    struct Table {
        const char* sql;
        bool keep;
    };
    // Employees go first: their piece-work, time-work and deduction records
    // go with them. A delete the database refuses (workshops that kept
    // employees use, products that kept records use) leaves those rows.
    const Table tables[] = {
        {"delete from zgqk", fKeepZg},
        {"delete from chejian", fKeepCj},
        {"delete from gdgz", fKeepGdgz},
        {"delete from pmgx", fKeepGxgj},
        {"delete from workproc", fKeepGxgj},
        {"delete from jjgzl", fKeepJJgz},
        {"delete from workplan", fKeepGzjh},
        {"delete from pinming", fKeepPm},
        {"delete from jsgzl", fKeepJsgz},
        {"delete from kkjb", fKeepKkjb},
        {"delete from cqb", fKeepKqgz},
        // Paid wages, the monthly sheets and the archives never carry over.
        {"delete from lywp", false},
        {"delete from old_jjgzl", false},
        {"delete from old_jsgzl", false},
        {"delete from old_kkjb", false},
        {"delete from sfgzb", false},
        {"delete from ygzffb", false},
        {"delete from nygzdmb", false},
    };
    // A refused statement is noted and the next one runs.
    const auto attempt = [this](const std::function<void()>& statement) {
        // Returns whether the statement ran, so the account step below can skip its write when the
        // count could not be read.
        try {
            statement();
            return true;
        } catch (const DbError& e) {
            m_problems << e;
            return false;
        }
    };
    // The outer attempt notes any DbError raised outside the inner attempts, so no DbError leaves
    // prune.
    attempt([&] {
        // One transaction: a crash leaves the full copy rather than a half-emptied one.
        Transaction transaction(other);
        for (const Table& t : tables)
            if (!t.keep)
                attempt([&] { ExecSql(QString::fromLatin1(t.sql), q); });

        qint64 accounts = 0;
        if (attempt([&] {
                OpenSql(QStringLiteral("select count(*) from account"), q);
                accounts = q.asInt(0);
            })) {
            const SqlParams values = {{QStringLiteral(":name"), fname}, {QStringLiteral(":memo"), fmemo}};
            attempt([&] {
                // Every existing row gets the new name and memo, so several account rows all end
                // up alike; an empty table gets one row.
                if (accounts != 0)
                    ExecSql(QStringLiteral("update account set name=:name,[memo]=:memo"), q, values);
                else
                    ExecSql(QStringLiteral("insert into account(name,[memo]) values(:name,:memo)"), q,
                            values);
            });
        }
        transaction.commit();
    });
}

bool TAccount::Open(const QString& fileName, bool needAdd) {
    if (!QFileInfo(fileName).isFile()) {
        refuse(AccountText::kOpenMissing);
        return false;
    }
    DbConnection& other = m_dm.ADOConnection3;
    DbQuery q(other);
    bool opened = false;
    try {
        m_dm.openDatabase(other, fileName);
        // A file without the table account is no account set.
        bool isAccountSet = false;
        try {
            OpenSql(QStringLiteral("select name,[memo] from account"), q);
            // A DbError other than a busy file, such as a missing table, leaves isAccountSet false
            // as well.
            isAccountSet = !q.isEmpty();
        } catch (const DbBusyError&) {
            throw;
        } catch (const DbError&) {
        }
        if (!isAccountSet) {
            other.close();
            refuse(AccountText::kOpenNotAccount);
            return false;
        }
        const QString name = q.asString(QStringLiteral("name"));
        const QString memo = q.asString(QStringLiteral("memo"));
        q.close();
        // Without needAdd the file counts as opened once it has an account row; with needAdd,
        // registration must succeed too.
        opened = !needAdd || registerFile(fileName, name, memo);
        // fname takes the file's name even when registration was refused.
        fname = name;
    } catch (const DbBusyError& e) {
        // Sound but held by another program: nothing wrong with the file.
        m_problems << e;
    } catch (const DbError& e) {
        // The error text is wrapped in the Chinese prefix and suffix, and setSource keeps the
        // failing statement, its parameter names and the engine's text.
        DbError failed(AccountText::kOpenFailedPrefix + e.text() + QLatin1Char('\n') +
                       AccountText::kOpenFailedSuffix);
        failed.setSource(e.statement(), e.parameterNames(), e.engineText());
        m_problems << failed;
    }
    other.close();
    return opened;
}

bool TAccount::registerFile(const QString& fileName, const QString& name, const QString& memo) {
    const QFileInfo info(fileName);
    const QString file = info.fileName();
    // The folder is cleaned and given a trailing "/" to match what registryFolder stores for
    // folders outside the program folder.
    QString folder = QDir::cleanPath(info.absolutePath());
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    // A file in the program folder may be registered under the folder's
    // short form.
    QString sql = QStringLiteral("select count(*) from zt where filename=:filename and (filepath=:folder");
    SqlParams params = {{QStringLiteral(":filename"), file}, {QStringLiteral(":folder"), folder}};
    // For a file in the program folder, the query also matches rows written "./" or ".\", empty or
    // null, so a set registered under any of these counts as known.
    if (resolved(folder) == resolved(m_programFolder)) {
        sql += QStringLiteral(" or filepath=:dotslash or filepath=:dotbackslash or coalesce(filepath,'')=''");
        params << qMakePair(QStringLiteral(":dotslash"), QVariant(kDotSlash))
               << qMakePair(QStringLiteral(":dotbackslash"), QVariant(kDotBackslash));
    }
    sql += QLatin1Char(')');
    try {
        OpenSql(sql, m_registry, params);
        const bool known = m_registry.asInt(0) != 0;
        m_registry.close();
        if (known)
            return true;
        // Names are unique in the registry: a copy of a registered set (a
        // backup, say) cannot be registered beside it under the same name.
        OpenSql(QStringLiteral("select count(*) from zt where name=:name"), m_registry,
                {{QStringLiteral(":name"), name}});
        const bool nameTaken = m_registry.asInt(0) != 0;
        m_registry.close();
        if (nameTaken) {
            refuse(AccountText::kOpenDuplicateName.arg(name));
            return false;
        }
        ExecSql(QStringLiteral("insert into zt(name,filename,[memo],filepath) "
                               "values(:name,:filename,:memo,:filepath)"),
                m_registry,
                {{QStringLiteral(":name"), name},
                 {QStringLiteral(":filename"), file},
                 {QStringLiteral(":memo"), memo},
                 {QStringLiteral(":filepath"), registryFolder(folder)}});
        return true;
    } catch (const DbError& e) {
        // Closing here covers a failure in any of the three statements; each success path closed
        // the query itself.
        m_registry.close();
        m_problems << e;
        return false;
    }
}

bool TAccount::registry(const QString& sql, const SqlParams& params, bool read) {
    // On success, a read leaves m_registry open on its result for the caller to close; on failure
    // it is already closed.
    try {
        if (read)
            OpenSql(sql, m_registry, params);
        else
            ExecSql(sql, m_registry, params);
        return true;
    } catch (const DbError& e) {
        m_registry.close();
        m_problems << e;
        return false;
    }
}

void TAccount::Del() {
    registry(QStringLiteral("delete from zt where name=:name"), {{QStringLiteral(":name"), fname}}, false);
}

void TAccount::GetAccountList() {
    fAccountList.clear();
    if (!registry(QStringLiteral("select name from zt")))
        return;
    for (m_registry.first(); !m_registry.eof(); m_registry.next())
        fAccountList << m_registry.asString(0);
    m_registry.close();
}

QString TAccount::GetAccountName(const QString& fileName) {
    QString name;
    // Only the file name is matched, not its folder, and zero or several rows give an empty name.
    if (registry(QStringLiteral("select name from zt where filename=:filename"),
                 {{QStringLiteral(":filename"), fileName}}) &&
        m_registry.recordCount() == 1)
        name = m_registry.asString(0);
    m_registry.close();
    return name;
}

QString TAccount::GetAccountFileName() {
    QString file;
    if (registry(QStringLiteral("select filename from zt where name=:name"),
                 {{QStringLiteral(":name"), fname}}) &&
        m_registry.recordCount() == 1)
        file = m_registry.asString(0);
    m_registry.close();
    return file;
}

AccountRepairResult RepairAccountSet(TDataModule1& dm, const QString& path, const QString& programFolder) {
    // The scratch file for the compacted copy is placed in programFolder, which therefore needs a
    // trailing separator.
    switch (DatabaseRepair::repair(dm, path, programFolder + QStringLiteral("temp98532.mdb"))) {
    case DatabaseRepair::Result::FileMissing:
        return AccountRepairResult::FileMissing;
    case DatabaseRepair::Result::InUse:
        return AccountRepairResult::InUse;
    case DatabaseRepair::Result::Done:
        return AccountRepairResult::Done;
    case DatabaseRepair::Result::CompactFailed:
    case DatabaseRepair::Result::CopyFailed:
    case DatabaseRepair::Result::ReplaceFailed:
        break;
    }
    return AccountRepairResult::Failed;
}

bool TAccount::IsRegistered(const QString& name, QString* path) {
    const bool found = registry(QStringLiteral("select filename,filepath from zt where name=:name"),
                                {{QStringLiteral(":name"), name}}) &&
                       m_registry.recordCount() == 1;
    if (found && path != nullptr)
        *path = registeredPath(m_registry.asString(QStringLiteral("filepath")),
                               m_registry.asString(QStringLiteral("filename")), m_programFolder);
    m_registry.close();
    return found;
}
