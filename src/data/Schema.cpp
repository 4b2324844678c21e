/*
 * Builds new system and account databases from SQL scripts stored as resources. runScript cuts a
 * script into complete statements and runs them one by one. create first refuses a file that
 * already has objects, then turns foreign keys off. Inside one transaction it runs the script,
 * writes the password record and applies the program's upgrade steps from 1, and it commits only
 * at the end.
 */
#include "Schema.h"

#include "DbConnection.h"
#include "DbError.h"
#include "PasswordHash.h"
#include "SchemaSteps.h"
#include "SchemaUpgrade.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

namespace Schema {

// The version is the newest step number the program knows for this kind.
int version(Kind kind) {
    return SchemaSteps::program().newest(kind);
}

QString script(Kind kind) {
    QFile file(kind == Kind::System ? QStringLiteral(":/schema/system.sql")
                                    : QStringLiteral(":/schema/account.sql"));
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("找不到数据库结构脚本: ") + file.fileName());
    return QString::fromUtf8(file.readAll());
}

namespace {

// A chunk made only of blank lines, "--" comments and lone semicolons is skipped rather than
// executed.
bool onlyComments(const QString& chunk) {
    for (const QString& line : chunk.split(QLatin1Char('\n'))) {
        const QString t = line.trimmed();
        if (!t.isEmpty() && !t.startsWith(QStringLiteral("--")) && t != QStringLiteral(";"))
            return false;
    }
    return true;
}

} // namespace

void runScript(DbConnection& connection, const QString& text) {
    QSqlDatabase db = connection.database();
    QString statement;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        statement += line + QLatin1Char('\n');
        // sqlite3_complete tells whether the text so far ends in a whole statement, so statements
        // spanning lines, or with ';' inside quotes, are gathered whole.
        if (!sqlite3_complete(statement.toUtf8().constData()))
            continue;
        if (!onlyComments(statement)) {
            QSqlQuery q(db);
            if (!q.exec(statement))
                throw DbError(q.lastError().text() + QStringLiteral("\n") + statement);
        }
        statement.clear();
    }
    // Leftover text that never became a complete statement means the script is cut short.
    if (!onlyComments(statement))
        throw DbError(QStringLiteral("数据库结构脚本不完整:\n") + statement);
}

void writePasswordRecord(DbConnection& connection, const QString& password) {
    QSqlQuery q(connection.database());
    // insert or replace keeps a single password row however often this is called.
    q.prepare(QStringLiteral("insert or replace into dbinfo(name, value) values('password', :hash)"));
    q.bindValue(QStringLiteral(":hash"), PasswordHash::hash(password, PasswordHash::Strength::Light));
    if (!q.exec())
        throw DbError(q.lastError().text());
}

void create(DbConnection& connection, Kind kind, const QString& password) {
    QSqlDatabase db = connection.database();
    {
        QSqlQuery q(db);
        // Any object already in sqlite_master makes the file count as not empty.
        if (!q.exec(QStringLiteral("select count(*) from sqlite_master")) || !q.next() ||
            q.value(0).toInt() != 0)
            throw DbError(QStringLiteral("数据库文件不是空的: ") + connection.path());
    }
    SchemaUpgrade::ForeignKeysOff foreignKeysOff(connection);
    Transaction transaction(connection);
    runScript(connection, script(kind));
    writePasswordRecord(connection, password);
    // The upgrade steps start from 1 on top of the script's tables.
    SchemaUpgrade::runSteps(connection, kind, SchemaSteps::program(), 1);
    transaction.commit();
}

} // namespace Schema
