/*
 * Classifies engine errors by their SQLite result code, rethrows them as DbBusyError when the file
 * is locked, and supplies the fixed Chinese texts. isDuplicateValue and isRelatedRecordsExist
 * recognise texts made by duplicateValue and relatedRecordsExist by a fragment of them, so a
 * change to those texts must keep the marker and the prefix.
 */
#include "DbError.h"

#include <sqlite3.h>

// what() carries the same text, converted to a std::string.
DbError::DbError(const QString& text, Kind kind, const QString& table)
    : std::runtime_error(text.toStdString()), m_text(text), m_kind(kind), m_table(table) {}

namespace {

// The engine's primary result code; extended codes carry it in the low byte.
int primaryCode(const QSqlError& error) {
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    // The native code is text; an empty or non-numeric one gives -1, which matches no result code.
    // An extended code keeps its primary one in the low byte, so 517 becomes 517 & 0xff = 5,
    // SQLITE_BUSY.
    return ok ? code & 0xff : -1;
}

} // namespace

bool isBusyError(const QSqlError& error) {
    const int code = primaryCode(error);
    // A lock held by another connection of the same process (SQLITE_LOCKED) is treated like
    // another program's lock.
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

bool isReadOnlyError(const QSqlError& error) {
    // A rollback journal that cannot be made beside the file reports that it
    // cannot be opened.
    const int code = primaryCode(error);
    return code == SQLITE_READONLY || code == SQLITE_CANTOPEN;
}

void throwDbError(const QSqlError& error, const QString& text) {
    // Wrapped in a plain DbError, so the error has kind Other and no source.
    throwDbError(error, DbError(text));
}

void DbError::setSource(const QString& statement, const QStringList& parameterNames,
                        const QString& engineText) {
    m_statement = statement;
    m_parameterNames = parameterNames;
    m_engineText = engineText;
}

void throwDbError(const QSqlError& error, const DbError& translated) {
    if (isBusyError(error)) {
        // The busy error is rebuilt from the translated text and given the same source for the
        // log.
        DbBusyError busy(translated.text());
        busy.setSource(translated.statement(), translated.parameterNames(), translated.engineText());
        throw busy;
    }
    throw translated;
}

namespace DbErrorText {

QString duplicateValue() {
    return QStringLiteral("由于将在索引、主关键字或关系中创建重复的值，因此对表所请求的更改没有成功。"
                          "请更改包含重复数据的字段中的数据，删除索引或重新定义索引以允许重复的值并重试。");
}

QString relatedRecordRequired(const QString& table) {
    return QStringLiteral("由于数据表 '") + table +
           QStringLiteral("' 需要一个相关记录，不能添加或修改记录。");
}

QString relatedRecordsExist(const QString& table) {
    return QStringLiteral("不能删除或修改记录，因为数据表 '") + table + QStringLiteral("' 包含相关记录。");
}

QString inUse(const QString& path) {
    // The path goes on its own line only when one is given.
    return QStringLiteral("数据库文件正被其他程序使用，暂时无法读写。请稍后再试，或先关闭使用它的程序。") +
           (path.isEmpty() ? QString() : QLatin1Char('\n') + path);
}

QString readOnly() {
    return QStringLiteral(
        "数据库文件是只读的（文件或它所在的文件夹不允许写入），本程序只能查看其中的数据，不能修改。");
}

QString controlCharacter(const QString& column) {
    return QStringLiteral("“%1”中含有不允许的控制字符，请删除后再试。").arg(column);
}

QString valueTooLong(const QString& column) {
    return QStringLiteral("字段 '") + column +
           QStringLiteral("' 太小而不能接受所要添加的数据的数量。试着插入或粘贴较少的数据。");
}

QString valueRequired(const QString& column) {
    return QStringLiteral("字段 '") + column + QStringLiteral("' 不能包含 Null 值。");
}

QString zeroLengthString(const QString& column) {
    return QStringLiteral("字段 '") + column + QStringLiteral("' 不能是零长度字符串。");
}

QString valueNotAllowed(const QString& column) {
    return QStringLiteral("字段 '") + column + QStringLiteral("' 的值不符合要求，不能添加或修改记录。");
}

QString notANumber(const QString& column) {
    return QStringLiteral("字段 '") + column + QStringLiteral("' 只能填写数字，不能添加或修改记录。");
}

bool isDuplicateValue(const QString& text) {
    // kDuplicateMarker is a fragment of duplicateValue(), so the check also finds it inside a
    // longer text.
    return text.contains(kDuplicateMarker);
}

bool isRelatedRecordsExist(const QString& text) {
    // Matches the opening of relatedRecordsExist(), whatever table it names.
    return text.startsWith(QStringLiteral("不能删除或修改记录，因为数据表 '"));
}

} // namespace DbErrorText
