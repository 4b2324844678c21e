#include "DbConnection.h"

#include "DbQuery.h"

#include "DbError.h"
#include "PasswordHash.h"
#include "SchemaUpgrade.h"
#include "SqlFunctions.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <sqlite3.h>

namespace {

QString pragmaValue(QSqlDatabase& db, const QString& statement) {
    QSqlQuery q(db);
    if (!q.exec(statement))
        throw DbError(q.lastError().text());
    return q.next() ? q.value(0).toString() : QString();
}

} // namespace

DbConnection::DbConnection(QString name, Messages& messages)
    : m_name(std::move(name)), m_messages(messages) {}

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
                SchemaUpgrade::upgrade(path, password, *m_steps, m_messages);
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
        close();
        throw DbError(QStringLiteral("不是本系统的数据库文件: ") + path);
    }
    const QString record = q.next() ? q.value(0).toString() : QString();
    q.finish();
    if (!PasswordHash::verify(record, password)) {
        close();
        throw DbError(QStringLiteral("数据库密码不正确，无法打开: ") + path);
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

    const QVariant handle = db.driver()->handle();
    sqlite3* h = handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0
                     ? *static_cast<sqlite3* const*>(handle.data())
                     : nullptr;
    if (!h || !registerSqlFunctions(h))
        throw DbError(QStringLiteral("数据库函数注册失败"));
}

void DbConnection::close() {
    if (!QSqlDatabase::contains(m_name))
        return;
    QSqlDatabase db = database();
    if (db.isOpen()) {
        if (m_inTransaction)
            db.rollback();
        db.close();
    }
    m_inTransaction = false;
}

void DbConnection::beginTransaction() {
    if (!isOpen())
        throw DbError(QStringLiteral("数据库没有打开"));
    if (m_inTransaction)
        throw DbError(QStringLiteral("事务已经开始"));
    QSqlDatabase db = database();
    if (!db.transaction())
        throw DbError(db.lastError().text());
    m_inTransaction = true;
}

void DbConnection::commit() {
    QSqlDatabase db = database();
    if (!m_inTransaction)
        throw DbError(QStringLiteral("没有开始的事务"));
    if (!db.commit())
        throw DbError(db.lastError().text());
    m_inTransaction = false;
}

void DbConnection::rollback() {
    if (!m_inTransaction)
        return;
    QSqlDatabase db = database();
    m_inTransaction = false;
    if (!db.rollback())
        throw DbError(db.lastError().text());
}

Transaction::Transaction(DbConnection& connection) : m_connection(connection) {
    m_connection.beginTransaction();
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

void DbConnection::useLargeCache() {
    QSqlQuery pragma(database());
    pragma.exec(QStringLiteral("PRAGMA cache_size = -262144"));
}
