#include "DbError.h"

DbError::DbError(const QString& text, Kind kind, const QString& table)
    : std::runtime_error(text.toStdString()), m_text(text), m_kind(kind), m_table(table) {}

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
    return text.contains(kDuplicateMarker);
}

bool isRelatedRecordsExist(const QString& text) {
    return text.startsWith(QStringLiteral("不能删除或修改记录，因为数据表 '"));
}

} // namespace DbErrorText
