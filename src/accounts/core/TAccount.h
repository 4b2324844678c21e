#pragma once

#include "DbError.h"
#include "DbQuery.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

class TDataModule1;

// The registry of account sets (table zt of the system database) and the
// account-set files it points at: creating a set from another one, opening
// and registering a file, removing a registration. Created for one operation
// and dropped after it. Registry statements run on a query of its own on
// ADOConnection2, statements in another account database on ADOConnection3.
// It shows nothing: a refusal or a database error is kept in problems(), in
// the order it happened, and the operation goes on with its next statement;
// the window shows the problems afterwards.
class TAccount {
public:
    // programFolder resolves registry rows that name the program folder by
    // its short form; empty means the current folder, which start-up makes
    // the program folder.
    explicit TAccount(TDataModule1& dm, QString programFolder = {});

    QString fname;     // account set name; for a new set also its file's base name
    QString ffilename; // file name of the database
    QString fpath;     // folder of the file, with trailing separator
    QString fmemo;     // description
    QStringList fAccountList;

    // What a new set keeps of its source; everything else is emptied.
    bool fKeepCj = false;   // workshops
    bool fKeepZg = false;   // employees
    bool fKeepGdgz = false; // fixed wages
    bool fKeepPm = false;   // products
    bool fKeepGxgj = false; // processes and their prices
    bool fKeepGzjh = false; // plan lines
    bool fKeepJJgz = false; // piece-work records
    bool fKeepJsgz = false; // time-work records
    bool fKeepKkjb = false; // deductions and overtime
    bool fKeepKqgz = false; // attendance

    // Makes fpath + fname + ".mdb" from a copy of sourceDb, registers it and
    // empties what the keep flags do not keep. True when the set was made and
    // registered.
    bool New(const QString& sourceDb);
    // Checks that fileName is an account database and, with needAdd,
    // registers it unless its folder and file name are registered already.
    // Sets fname to the name the file carries. A file whose name another
    // registered file already carries is not registered (names are unique).
    // True when the file is a valid account database and, with needAdd,
    // registered.
    bool Open(const QString& fileName, bool needAdd);
    // Removes every registry row named fname; the file stays.
    void Del();
    void GetAccountList();
    // The name registered for a file name, empty unless exactly one row.
    QString GetAccountName(const QString& fileName);
    // The file name registered for fname, empty unless exactly one row.
    QString GetAccountFileName();
    // Whether exactly one registry row carries the set name; its database
    // path then goes to `path` when given.
    bool IsRegistered(const QString& name, QString* path = nullptr);

    // A registry folder of ".\" (as older registries wrote it), "./" or none
    // stands for the program folder.
    static bool isProgramFolderAlias(const QString& filepath);
    // The database path of a registry row.
    static QString registeredPath(const QString& filepath, const QString& filename,
                                  const QString& programFolder);
    // Characters a file name cannot hold on the desktops the files travel to.
    static bool isUsableFileBaseName(const QString& name);

    // What the operations since the last call have to tell the user, in
    // order: refusals with their Chinese texts and database errors. Clears
    // the list.
    QList<DbError> takeProblems() { return std::exchange(m_problems, {}); }

private:
    void refuse(const QString& text) { m_problems << DbError(text); }
    void prune();
    // Runs a registry statement; a failure is noted in the problems.
    bool registry(const QString& sql, const SqlParams& params = {}, bool read = true);
    bool registerFile(const QString& fileName, const QString& name, const QString& memo);
    // The registry's "位置" for a folder: "./" for the program folder, else
    // the absolute folder ending in "/".
    QString registryFolder(const QString& folder) const;

    TDataModule1& m_dm;
    QList<DbError> m_problems;
    QString m_programFolder;
    DbQuery m_registry;
};

// Repair of an account-set file (see DatabaseRepair): with exclusive use of
// the file, a compacted copy replaces its content, after a pre-repair copy of
// the file has been written to the current folder. Closes the three
// connections. The file changes only when both the compacted copy and the
// pre-repair copy are sound.
enum class AccountRepairResult {
    FileMissing, // nothing was done
    InUse,       // another program holds the file; nothing was done
    Failed,      // the file is unchanged
    Done,        // the file is replaced; the program must start again
};
AccountRepairResult RepairAccountSet(TDataModule1& dm, const QString& path, const QString& programFolder);

namespace AccountText {
inline const QString kTargetExists = QStringLiteral("要新建的帐套文件已经存在，无法新建！");
inline const QString kBadName = QStringLiteral("帐套名称中不能含有 \\ / : * ? \" < > | 这些字符，无法新建！");
inline const QString kCopyFailed = QStringLiteral("无法复制源帐套文件，无法新建帐套！");
inline const QString kOpenMissing = QStringLiteral("没有找到帐套文件，无法打开！");
inline const QString kOpenNotAccount = QStringLiteral("被打开帐套文件不是有效的帐套！无法打开！");
inline const QString kOpenFailedPrefix = QStringLiteral("无法打开帐套文件:");
inline const QString kOpenDuplicateName = QStringLiteral("帐套名称“%1”重复,无法登记这个帐套文件！");
inline const QString kOpenFailedSuffix = QStringLiteral("请确认帐套文件是否正确！");
} // namespace AccountText
