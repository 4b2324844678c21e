#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <memory>

class SqlDialect;
class SchemaSteps;
struct sqlite3;

// One connection to one database file, the counterpart of an ADO connection.
// Opening sets the pragmas the program relies on (foreign keys, rollback
// journal, full synchronisation, busy timeout), registers the functions
// year/month/day/now and checks the file's password record against the
// installation's database password; a connection that keeps files up to date
// also upgrades an older file and refuses a newer one. A connection can be
// closed and reopened.
class DbConnection {
public:
    explicit DbConnection(QString name);
    ~DbConnection();
    DbConnection(const DbConnection&) = delete;
    DbConnection& operator=(const DbConnection&) = delete;

    // Opens `path`. Throws DbError when the file is missing, cannot be
    // opened, is not one of our databases or carries another password,
    // DbBusyError when another program holds it past the busy timeout, and
    // SchemaUpgradeError when it cannot be brought up to date.
    void open(const QString& path, const QString& password);
    // From now on open() and reopening bring a file of an older structure up
    // to the newest version of `steps` and refuse a newer one. `steps` must
    // outlive the connection; nullptr turns this off. After an upgrade,
    // `upgraded` receives the text that tells where the safety copy lies;
    // the connection itself tells nobody.
    using UpgradeNotice = std::function<void(const QString& text)>;
    void keepUpToDate(const SchemaSteps* steps, UpgradeNotice upgraded = {}) {
        m_steps = steps;
        m_upgraded = std::move(upgraded);
    }
    // Opens `path` for the installation tool, which creates files: no
    // password check, and the file is created when missing.
    void openForSetup(const QString& path);
    // Closes the connection; a connection that was opened with open() reopens
    // the same file on its next use, as datasets reconnect after a backup.
    void close();
    bool isOpen() const;
    // Reopens a closed connection on its last file. Throws DbError.
    void ensureOpen();
    const QString& path() const { return m_path; }
    const QString& name() const { return m_name; }
    QSqlDatabase database() const;
    // What this connection's engine says differently from the others.
    const SqlDialect& dialect() const { return *m_dialect; }

    // The columns of a table or view with their declared types (upper case,
    // empty where none is declared) and, for text, the longest value the
    // table's checks let in (0: any), in table order. Throws DbError.
    struct DeclaredColumn {
        QString name;
        QString type;
        int maxLength = 0;
    };
    QList<DeclaredColumn> declaredColumns(const QString& table);
    // The column of a table's declared single-column primary key; empty when
    // it has none. Throws DbError.
    QString primaryKey(const QString& table);
    // A larger page cache for a bulk load of a big book; the connection's
    // other settings stay.
    void useLargeCache();

    // Takes the file for this connection alone until the connection closes,
    // waiting the busy timeout for other users to finish. Throws DbBusyError
    // when another connection keeps a lock on it, DbError otherwise.
    void takeExclusiveUse();
    // Can this connection write to its file? Tries a write that is rolled
    // back: false when the file or its folder is read-only. Throws
    // DbBusyError when another program holds the file, DbError otherwise.
    bool isWritable();
    // Replaces the whole content of the open file with that of the database
    // file `source`, page by page inside one write of this connection. The
    // file stays the same file, so a program that has it open goes on
    // working with the new content, where a file renamed over it would leave
    // that program writing to a deleted file. Throws DbError, leaving the
    // file as it was.
    void replaceContentWith(const QString& source);

    // Transactions; throw DbError on failure. An immediate transaction takes
    // the write lock at once (waiting the busy timeout), so what it reads
    // before writing is the last committed state and no other writer can
    // commit in between.
    enum class Lock { Deferred, Immediate };
    void beginTransaction(Lock lock = Lock::Deferred);
    void commit();
    void rollback();
    bool inTransaction() const { return m_inTransaction; }

private:
    void openFile(const QString& path);
    void openChecked(const QString& path, const QString& password);
    void configure();
    sqlite3* handle() const;

    QString m_name;
    QString m_path;
    QString m_password;
    std::unique_ptr<SqlDialect> m_dialect;
    const SchemaSteps* m_steps = nullptr;
    UpgradeNotice m_upgraded;
    bool m_reopenable = false;
    bool m_inTransaction = false;
};

// Rolls the transaction back unless commit() was called.
class Transaction {
public:
    explicit Transaction(DbConnection& connection, DbConnection::Lock lock = DbConnection::Lock::Deferred);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    DbConnection& m_connection;
    bool m_done = false;
};
