#include "SqlErrorTranslator.h"

#include "DbConnection.h"
#include "DbError.h"

#include <QRegularExpression>
#include <QSqlQuery>

#include <optional>

namespace {

struct Violation {
    QString table;  // the row that points nowhere
    QString parent; // the table it points to
};

// recordsExist names the table whose rows still point at the row; recordRequired names the table
// the row must point into.
DbError recordsExist(const QString& table) {
    return DbError(DbErrorText::relatedRecordsExist(table), DbError::Kind::RelatedRecordsExist, table);
}

DbError recordRequired(const QString& table) {
    return DbError(DbErrorText::relatedRecordRequired(table), DbError::Kind::RelatedRecordRequired, table);
}

// Values are bound only when prepare succeeds, each converted by DbQuery::toBindable, so the
// re-run gets the same converted values as a normal run.
QSqlQuery prepared(QSqlDatabase& db, const QString& sql, const SqlParams& params) {
    QSqlQuery q(db);
    if (q.prepare(sql))
        for (const auto& [name, value] : params)
            q.bindValue(name, DbQuery::toBindable(name, value));
    return q;
}

// Tables whose rows point at `parent` and that the statement cannot carry
// along: for a delete, keys without ON DELETE CASCADE / SET NULL; for a key
// change, keys without ON UPDATE CASCADE / SET NULL.
QStringList childTablesOf(QSqlDatabase& db, const QString& parent, bool forDelete) {
    QStringList children;
    QSqlQuery tables(db);
    tables.exec(QStringLiteral("select name from sqlite_master where type = 'table'"));
    while (tables.next()) {
        const QString table = tables.value(0).toString();
        QSqlQuery fk(db);
        fk.prepare(QStringLiteral("select \"table\", on_delete, on_update from pragma_foreign_key_list(?)"));
        fk.addBindValue(table);
        fk.exec();
        while (fk.next()) {
            // Column 1 is on_delete and column 2 on_update; e.g. a key with ON DELETE CASCADE is
            // skipped for a delete but counted for a key change unless its ON UPDATE also carries
            // the rows along. The parent name is compared without case.
            const QString action = fk.value(forDelete ? 1 : 2).toString().toUpper();
            if (fk.value(0).toString().compare(parent, Qt::CaseInsensitive) == 0 &&
                action != QStringLiteral("CASCADE") && action != QStringLiteral("SET NULL"))
                children << table;
        }
    }
    return children;
}

// The first violation in `table`, or in the whole database when table is empty.
std::optional<Violation> firstViolation(QSqlDatabase& db, const QString& table) {
    QSqlQuery check(db);
    if (table.isEmpty()) {
        check.exec(QStringLiteral("select \"table\", parent from pragma_foreign_key_check"));
    } else {
        check.prepare(QStringLiteral("select \"table\", parent from pragma_foreign_key_check(?)"));
        check.addBindValue(table);
        check.exec();
    }
    if (check.next())
        return Violation{check.value(0).toString(), check.value(1).toString()};
    return std::nullopt;
}

std::optional<DbError> foreignKeyError(DbConnection& connection, const QString& sql,
                                       const SqlParams& params) {
    // Captures the verb and the table name after an optional opening quote or bracket; e.g. delete
    // from [Product] where id = :id gives verb delete from and target Product. Any other statement
    // leaves both flags false and the target empty.
    static const QRegularExpression verb(
        QStringLiteral(R"(^\s*(insert\s+into|update|delete\s+from)\s+["\[]?(\w+))"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    const auto m = verb.match(sql);
    const bool isDelete = m.hasMatch() && m.captured(1).startsWith(QLatin1Char('d'), Qt::CaseInsensitive);
    const bool isUpdate = m.hasMatch() && m.captured(1).startsWith(QLatin1Char('u'), Qt::CaseInsensitive);
    const QString target = m.hasMatch() ? m.captured(2) : QString();

    QSqlDatabase db = connection.database();
    QSqlQuery control(db);
    // Without a savepoint the re-run could not be undone, so no diagnosis is tried and translate
    // passes the engine message on.
    if (!control.exec(QStringLiteral("SAVEPOINT jjgz_fk_probe")))
        return std::nullopt;
    control.exec(QStringLiteral("PRAGMA defer_foreign_keys = ON"));
    QSqlQuery again = prepared(db, sql, params);
    again.exec();
    again.finish();

    std::optional<DbError> result;
    QSqlQuery isTable(db);
    isTable.prepare(QStringLiteral("select count(*) from sqlite_master where type = 'table' and name = ?"));
    isTable.addBindValue(target);
    // Only a real table is searched for children or for its own violations; for a view or an
    // unparsed statement only the whole-database check below applies.
    const bool targetIsTable = isTable.exec() && isTable.next() && isTable.value(0).toInt() == 1;
    isTable.finish();
    // A delete or a key change that leaves rows elsewhere pointing at nothing
    // is refused because of those rows; otherwise the changed row itself
    // points at nothing.
    if ((isDelete || isUpdate) && targetIsTable)
        for (const QString& child : childTablesOf(db, target, isDelete))
            if (const auto found = firstViolation(db, child)) {
                result = recordsExist(found->table);
                break;
            }
    // An insert or update is blamed on the parent its row points to; after a delete there is no
    // row of its own to check.
    if (!result && !isDelete && targetIsTable)
        if (const auto found = firstViolation(db, target))
            result = recordRequired(found->parent);
    // Falls back to the first violation anywhere, e.g. in a table a trigger changed; the verb
    // still picks which of the two messages is used.
    if (!result)
        if (const auto found = firstViolation(db, QString()))
            result = isDelete ? recordsExist(found->table) : recordRequired(found->parent);

    // Undoes the re-run, restores immediate checking and ends the savepoint, in that order,
    // whatever the diagnosis found.
    control.exec(QStringLiteral("ROLLBACK TO jjgz_fk_probe"));
    control.exec(QStringLiteral("PRAGMA defer_foreign_keys = OFF"));
    control.exec(QStringLiteral("RELEASE jjgz_fk_probe"));
    return result;
}

// A message our own triggers raise (RAISE(ABORT, '...')) is written in
// Chinese for the user; the engine's own messages are English.
bool isOwnText(const QString& engine) {
    // Any character in the CJK Unified Ideographs block marks the text as the program's own.
    for (const QChar c : engine)
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF)
            return true;
    return false;
}

// The program's own message is raised as it is; an engine message keeps its text but is marked
// untranslated.
DbError untranslated(const QString& engine) {
    if (isOwnText(engine))
        return DbError(engine);
    DbError error(engine);
    error.setUntranslated();
    return error;
}

DbError translate(DbConnection& connection, const QString& sql, const SqlParams& params,
                  const QSqlError& error) {
    // databaseText is the engine's message alone; text() serves when the driver gives none.
    const QString engine = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    if (isBusyError(error))
        return DbError(DbErrorText::inUse(connection.path()));
    if (isReadOnlyError(error))
        return DbError(DbErrorText::readOnly());
    if (engine.startsWith(QStringLiteral("UNIQUE constraint failed")) ||
        engine.startsWith(QStringLiteral("PRIMARY KEY must be unique")))
        return DbError(DbErrorText::duplicateValue(), DbError::Kind::DuplicateValue);
    if (engine.startsWith(QStringLiteral("NOT NULL constraint failed:")))
        return DbError(DbErrorText::valueRequired(engine.section(QLatin1Char(':'), 1).trimmed()));
    if (engine.startsWith(QStringLiteral("CHECK constraint failed"))) {
        // The engine names the failed expression: length(col) <= n for a
        // width, col <> '' for a required text, anything else for a range.
        static const QRegularExpression length(QStringLiteral(R"(length\(\s*["\[]?(\w+))"),
                                               QRegularExpression::UseUnicodePropertiesOption);
        static const QRegularExpression empty(QStringLiteral(R"(:\s*["\[]?(\w+)["\]]?\s*<>\s*'')"),
                                              QRegularExpression::UseUnicodePropertiesOption);
        static const QRegularExpression column(QStringLiteral(R"(:\s*["\[]?(\w+))"),
                                               QRegularExpression::UseUnicodePropertiesOption);
        static const QRegularExpression nul(QStringLiteral(R"(instr\(\s*["\[]?(\w+))"),
                                            QRegularExpression::UseUnicodePropertiesOption);
        // Order matters because the column pattern matches almost any quoted expression, so it
        // comes last; e.g. CHECK constraint failed: name <> '' misses the length and instr
        // patterns and yields zeroLengthString for name.
        if (const auto m = length.match(engine); m.hasMatch())
            return DbError(DbErrorText::valueTooLong(m.captured(1)));
        if (const auto m = nul.match(engine); m.hasMatch())
            return DbError(DbErrorText::controlCharacter(m.captured(1)));
        if (const auto m = empty.match(engine); m.hasMatch())
            return DbError(DbErrorText::zeroLengthString(m.captured(1)));
        if (const auto m = column.match(engine); m.hasMatch())
            return DbError(DbErrorText::valueNotAllowed(m.captured(1)));
        return untranslated(engine);
    }
    // When the diagnosis finds no violation or cannot start, the engine's message falls through
    // untranslated.
    if (engine.startsWith(QStringLiteral("FOREIGN KEY constraint failed")))
        if (auto failure = foreignKeyError(connection, sql, params))
            return *failure;
    return untranslated(engine);
}

} // namespace

// Only the parameter names are attached to the error, not the bound values.
DbError translateSqlError(DbConnection& connection, const QString& sql, const SqlParams& params,
                          const QSqlError& error) {
    DbError translated = translate(connection, sql, params, error);
    QStringList names;
    for (const auto& param : params)
        names << param.first;
    translated.setSource(sql, names, error.databaseText().isEmpty() ? error.text() : error.databaseText());
    return translated;
}
