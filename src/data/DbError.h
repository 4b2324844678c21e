#pragma once

#include <QSqlError>
#include <QString>
#include <QStringList>
#include <stdexcept>

// An error raised by the database engine, carrying the text shown to the user.
// The unchecked statement wrappers let it reach the caller; the checked ones
// (window code only) catch it and present it. A failure that no Chinese text
// describes carries the engine's own words; windows then show what was being
// done instead and leave the details to the error log.
class DbError : public std::runtime_error {
public:
    // The kinds of failure callers act on; everything else is Other.
    enum class Kind {
        Other,
        DuplicateValue,        // a unique index or key would get a second equal value
        RelatedRecordRequired, // the row refers to a row of table() that does not exist
        RelatedRecordsExist,   // table() still holds rows that refer to this one
    };

    explicit DbError(const QString& text, Kind kind = Kind::Other, const QString& table = QString());
    const QString& text() const { return m_text; }
    Kind kind() const { return m_kind; }
    // The other table of a RelatedRecordRequired or RelatedRecordsExist failure.
    const QString& table() const { return m_table; }

    // True when text() is the engine's own message, for which no Chinese
    // text exists: never shown to a user, only written to the log.
    bool isUntranslated() const { return m_untranslated; }
    void setUntranslated(bool untranslated = true) { m_untranslated = untranslated; }

    // Where the failure came from, for the log only: the statement, the names
    // of its bound parameters (never their values) and the engine's words.
    const QString& statement() const { return m_statement; }
    const QStringList& parameterNames() const { return m_parameterNames; }
    const QString& engineText() const { return m_engineText; }
    void setSource(const QString& statement, const QStringList& parameterNames, const QString& engineText);

private:
    QString m_text;
    Kind m_kind;
    QString m_table;
    bool m_untranslated = false;
    QString m_statement;
    QStringList m_parameterNames;
    QString m_engineText;
};

// The file is held by another program (or another connection) longer than
// the busy timeout. Not damage: the file is sound and a later attempt may
// succeed, so nothing may repair or replace it.
class DbBusyError : public DbError {
public:
    using DbError::DbError;
};

// The file is a database of this system, but its password record does not
// verify with the installation's database password: another installation's
// file, or a record made with other parameters. Not damage either: nothing
// may repair or replace it.
class DbForeignFileError : public DbError {
public:
    using DbError::DbError;
};

// Did the engine refuse because another connection holds a lock on the file?
bool isBusyError(const QSqlError& error);
// Did the engine refuse a write because the file or its folder is read-only?
// Asked of statements on an open file.
bool isReadOnlyError(const QSqlError& error);
// Throws DbBusyError for a busy or locked file, else DbError, with `text`.
[[noreturn]] void throwDbError(const QSqlError& error, const QString& text);
// The same for an error already translated for the user, keeping its kind
// and its source.
[[noreturn]] void throwDbError(const QSqlError& error, const DbError& translated);

// The texts the rest of the program recognises in engine errors.
namespace DbErrorText {

// A unique index or key would get a second equal value.
QString duplicateValue();
// An insert or update refers to a row of `table` that does not exist.
QString relatedRecordRequired(const QString& table);
// A delete or key change is refused because `table` still holds related rows.
QString relatedRecordsExist(const QString& table);
// The file is in use by another program; `path` may be empty.
QString inUse(const QString& path);
// A write refused because the file or its folder is read-only.
QString readOnly();
// A text value longer than its column allows.
QString valueTooLong(const QString& column);
// A text with a control character (a NUL, an escape) for `column`.
QString controlCharacter(const QString& column);
// A required column was left empty.
QString valueRequired(const QString& column);
// An empty text where a value must be given.
QString zeroLengthString(const QString& column);
// A value outside what the column allows (a yes/no, a date, a small number).
QString valueNotAllowed(const QString& column);
// Text that is no number where the column holds numbers.
QString notANumber(const QString& column);

inline const QString kDuplicateMarker = QStringLiteral("创建重复的值");

bool isDuplicateValue(const QString& text);
// A delete or key change refused because another table still refers to the row.
bool isRelatedRecordsExist(const QString& text);

} // namespace DbErrorText
