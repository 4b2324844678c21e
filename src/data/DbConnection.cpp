#include "DbConnection.h"

#include "DbQuery.h"

#include "DbError.h"
#include "PasswordHash.h"
#include "SchemaUpgrade.h"
#include "SqlDialect.h"
#include "SqlFunctions.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <sqlite3.h>

namespace {

// Books in use elsewhere and read-only books are told in Chinese, as the
// statements' errors are.
[[noreturn]] void fail(const QSqlDatabase& db, const QSqlError& error) {
    if (isBusyError(error))
        throw DbBusyError(DbErrorText::inUse(db.databaseName()));
    if (isReadOnlyError(error))
        throw DbError(DbErrorText::readOnly());
    DbError failure(error.text());
    failure.setUntranslated();
    throw failure;
}

QString pragmaValue(QSqlDatabase& db, const QString& statement) {
    QSqlQuery q(db);
    if (!q.exec(statement))
        fail(db, q.lastError());
    return q.next() ? q.value(0).toString() : QString();
}

// Runs a statement that takes no bound values (pragmas, transaction control).
void run(QSqlDatabase db, const QString& statement) {
    QSqlQuery q(db);
    if (!q.exec(statement))
        fail(db, q.lastError());
}

} // namespace

DbConnection::DbConnection(QString name)
    : m_name(std::move(name)), m_dialect(std::make_unique<SqliteDialect>()) {}

DbConnection::~DbConnection() {
    close();
    if (QSqlDatabase::contains(m_name))
        QSqlDatabase::removeDatabase(m_name);
}

QSqlDatabase DbConnection::database() const {
    return QSqlDatabase::database(m_name, false);
}

bool DbConnection::isOpen() const {
    return QSqlDatabase::contains(m_name) && database().isOpen();
}

void DbConnection::open(const QString& path, const QString& password) {
    m_password = password;
    m_reopenable = false;
    if (!QFileInfo(path).isFile())
        throw DbError(QStringLiteral("数据库文件不存在: ") + path);
    openChecked(path, password);
    if (m_steps) {
        try {
            if (SchemaUpgrade::needed(*this, *m_steps)) {
                // The upgrade must be the file's only user, this connection included.
                close();
                const QString notice = SchemaUpgrade::upgrade(path, password, *m_steps);
                if (m_upgraded && !notice.isEmpty())
                    m_upgraded(notice);
                openChecked(path, password);
            }
        } catch (const DbError&) {
            close();
            throw;
        }
    }
    m_reopenable = true;
}

void DbConnection::openChecked(const QString& path, const QString& password) {
    openFile(path);
    QSqlDatabase db = database();
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("select value from dbinfo where name = 'password'"))) {
        const QSqlError error = q.lastError();
        q.finish();
        close();
        // A file another program holds is sound; only a later try can tell more.
        if (isBusyError(error))
            throw DbBusyError(DbErrorText::inUse(path));
        throw DbError(QStringLiteral("不是本系统的数据库文件: ") + path);
    }
    const QString record = q.next() ? q.value(0).toString() : QString();
    q.finish();
    if (!PasswordHash::verify(record, password, PasswordHash::Strength::Light)) {
        close();
        throw DbForeignFileError(QStringLiteral("数据库密码不正确，无法打开: ") + path);
    }
}

void DbConnection::ensureOpen() {
    if (isOpen())
        return;
    if (!m_reopenable)
        throw DbError(QStringLiteral("数据库没有打开"));
    open(m_path, m_password);
}

void DbConnection::openForSetup(const QString& path) {
    m_reopenable = false;
    openFile(path);
}

void DbConnection::openFile(const QString& path) {
    close();
    QSqlDatabase db = QSqlDatabase::contains(m_name)
                          ? QSqlDatabase::database(m_name, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    db.setDatabaseName(path);
    if (!db.open())
        throw DbError(QStringLiteral("无法打开数据库 ") + path + QStringLiteral(": ") +
                      db.lastError().text());
    m_path = path;
    try {
        configure();
    } catch (const DbBusyError&) {
        close();
        throw DbBusyError(DbErrorText::inUse(path));
    } catch (const DbError&) {
        close();
        throw DbError(QStringLiteral("不是本系统的数据库文件: ") + path);
    }
}

void DbConnection::configure() {
    QSqlDatabase db = database();
    pragmaValue(db, QStringLiteral("PRAGMA foreign_keys = ON"));
    pragmaValue(db, QStringLiteral("PRAGMA busy_timeout = 5000"));
    pragmaValue(db, QStringLiteral("PRAGMA synchronous = FULL"));
    const QString journal = pragmaValue(db, QStringLiteral("PRAGMA journal_mode = DELETE"));
    if (journal.compare(QStringLiteral("delete"), Qt::CaseInsensitive) != 0 ||
        pragmaValue(db, QStringLiteral("PRAGMA foreign_keys")) != QStringLiteral("1") ||
        pragmaValue(db, QStringLiteral("PRAGMA synchronous")) != QStringLiteral("2") ||
        pragmaValue(db, QStringLiteral("PRAGMA busy_timeout")) != QStringLiteral("5000"))
        throw DbError(QStringLiteral("数据库连接设置失败"));

    sqlite3* h = handle();
    if (!h || !registerSqlFunctions(h))
        throw DbError(QStringLiteral("数据库函数注册失败"));
}

sqlite3* DbConnection::handle() const {
    const QVariant handle = database().driver()->handle();
    return handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0
               ? *static_cast<sqlite3* const*>(handle.data())
               : nullptr;
}

void DbConnection::takeExclusiveUse() {
    if (!isOpen())
        throw DbError(QStringLiteral("数据库没有打开"));
    // An exclusive transaction, kept past its end by the exclusive locking
    // mode. The mode is set only once the lock is held; set before, a failed
    // attempt would keep its read lock and block the other program's commit.
    QSqlDatabase db = database();
    run(db, QStringLiteral("BEGIN EXCLUSIVE"));
    try {
        run(db, QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
        run(db, QStringLiteral("COMMIT"));
    } catch (const DbError&) {
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        throw;
    }
}

bool DbConnection::isWritable() {
    if (!isOpen())
        throw DbError(QStringLiteral("数据库没有打开"));
    QSqlDatabase db = database();
    const QString version = pragmaValue(db, QStringLiteral("PRAGMA user_version"));
    run(db, QStringLiteral("BEGIN IMMEDIATE"));
    // Rewriting the version with its own value writes the first page, which
    // needs both a writable file and a rollback journal beside it.
    QSqlQuery write(db);
    const bool written = write.exec(QStringLiteral("PRAGMA user_version = %1").arg(version.toLongLong()));
    const QSqlError error = write.lastError();
    write.finish();
    QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
    if (written)
        return true;
    if (isReadOnlyError(error))
        return false;
    DbError failure(error.text());
    failure.setUntranslated();
    throwDbError(error, failure);
}

void DbConnection::replaceContentWith(const QString& source) {
    if (!isOpen() || m_inTransaction)
        throw DbError(QStringLiteral("数据库没有打开"));
    sqlite3* from = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(source).constData(), &from, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK) {
        const QString text = QString::fromUtf8(from ? sqlite3_errmsg(from) : "out of memory");
        sqlite3_close(from);
        throw DbError(text);
    }
    sqlite3* to = handle();
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup) {
        const QString text = QString::fromUtf8(sqlite3_errmsg(to));
        sqlite3_close(from);
        throw DbError(text);
    }
    // Every page in one step: one write transaction on this connection,
    // rolled back by the engine when it fails part way.
    const int stepped = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    sqlite3_close(from);
    if (stepped != SQLITE_DONE || finished != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errstr(stepped != SQLITE_DONE ? stepped : finished)));
}

void DbConnection::close() {
    if (!QSqlDatabase::contains(m_name))
        return;
    QSqlDatabase db = database();
    if (db.isOpen()) {
        if (m_inTransaction)
            db.rollback();
        // The statistics the next opening plans with, for books the program
        // opened for work (never one refused at its opening, nor a tool's
        // connection such as an upgrade's); a file another program holds, or
        // one that is read-only, is closed without them.
        if (m_reopenable && m_steps != nullptr) {
            try {
                dialect().keepStatistics(*this, 100);
            } catch (const DbError&) {
            }
        }
        db.close();
    }
    m_inTransaction = false;
}

void DbConnection::beginTransaction(Lock lock) {
    if (!isOpen())
        throw DbError(QStringLiteral("数据库没有打开"));
    if (m_inTransaction)
        throw DbError(QStringLiteral("事务已经开始"));
    QSqlDatabase db = database();
    if (lock == Lock::Immediate) {
        // The driver only knows a deferred BEGIN; its COMMIT and ROLLBACK
        // end an immediate transaction all the same.
        QSqlQuery begin(db);
        if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE")))
            fail(db, begin.lastError());
    } else if (!db.transaction()) {
        fail(db, db.lastError());
    }
    m_inTransaction = true;
}

void DbConnection::commit() {
    QSqlDatabase db = database();
    if (!m_inTransaction)
        throw DbError(QStringLiteral("没有开始的事务"));
    if (!db.commit())
        fail(db, db.lastError());
    m_inTransaction = false;
}

void DbConnection::rollback() {
    if (!m_inTransaction)
        return;
    QSqlDatabase db = database();
    m_inTransaction = false;
    if (!db.rollback())
        fail(db, db.lastError());
}

Transaction::Transaction(DbConnection& connection, DbConnection::Lock lock) : m_connection(connection) {
    m_connection.beginTransaction(lock);
}

Transaction::~Transaction() {
    if (!m_done) {
        try {
            m_connection.rollback();
        } catch (const DbError&) {
            // A failed rollback leaves nothing more to undo here; SQLite rolls
            // the journal back when the file is next opened.
        }
    }
}

void Transaction::commit() {
    m_connection.commit();
    m_done = true;
}

QList<DbConnection::DeclaredColumn> DbConnection::declaredColumns(const QString& table) {
    DbQuery q(*this);
    OpenSql(QStringLiteral("select name, upper(type) from pragma_table_info(:table)"), q,
            {{QStringLiteral(":table"), table}});
    QList<DeclaredColumn> columns;
    for (q.first(); !q.eof(); q.next())
        columns.append({q.asString(0), q.asString(1)});
    // Text widths are declared as CHECK (length(col) <= n).
    DbQuery definition(*this);
    OpenSql(QStringLiteral("select sql from sqlite_master where type = 'table' and name = :table"),
            definition, {{QStringLiteral(":table"), table}});
    if (definition.isEmpty())
        return columns;
    static const QRegularExpression width(
        QStringLiteral(R"(length\s*\(\s*["\[]?(\w+)["\]]?\s*\)\s*<=\s*(\d+))"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    for (auto it = width.globalMatch(definition.asString(0)); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        for (DeclaredColumn& column : columns)
            if (column.name.compare(m.captured(1), Qt::CaseInsensitive) == 0)
                column.maxLength = m.captured(2).toInt();
    }
    return columns;
}

QString DbConnection::primaryKey(const QString& table) {
    DbQuery q(*this);
    OpenSql(m_dialect->primaryKeyQuery(), q, {{QStringLiteral(":table"), table}});
    return q.isEmpty() ? QString() : q.asString(0);
}

void DbConnection::useLargeCache() {
    QSqlQuery pragma(database());
    pragma.exec(QStringLiteral("PRAGMA cache_size = -262144"));
}
