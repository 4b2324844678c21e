/*
 * Checks one attendance record given as loose values and returns the first refusal found, in a
 * fixed order: a missing number, an unknown employee, a bad date, an unknown kind, and finally a
 * count that is not positive. It returns an empty string when the record may be stored.
 */
#include "AttendanceRecord.h"

#include "DateText.h"
#include "DbQuery.h"
#include "NumberText.h"

#include <QDateTime>

namespace AttendanceRecord {

const QStringList& kinds() {
    static const QStringList list = {QStringLiteral("请假"), QStringLiteral("旷工"), QStringLiteral("迟到"),
                                     QStringLiteral("早退")};
    return list;
}

QString refusal(DbConnection& connection, const QVariant& zgbh, const QVariant& rq, const QVariant& lx,
                const QVariant& ts) {
    const QString number = zgbh.toString().trimmed();
    // The number is trimmed before use, so one made only of spaces counts as missing.
    if (number.isEmpty())
        return QStringLiteral("请录入职工编号!");
    DbQuery q(connection);
    OpenSql(QStringLiteral("select count(*) from zgqk where bh = :bh"), q, {{QStringLiteral(":bh"), number}});
    if (q.asInt(0) == 0)
        return QStringLiteral("职工编号“%1”不存在，请从列表中选择职工!").arg(number);
    // A date may arrive as a QDateTime, as a QDate (taken at midnight) or as text read by
    // DateText.
    const QDateTime date = rq.metaType().id() == QMetaType::QDateTime ? rq.toDateTime()
                           : rq.metaType().id() == QMetaType::QDate   ? QDateTime(rq.toDate(), QTime(0, 0))
                                                                      : DateText::toDateTime(rq.toString());
    // A null value is refused even if the conversion above produced a valid date.
    if (rq.isNull() || !date.isValid())
        return QStringLiteral("日期不是有效的日期，请重新录入!");
    if (!kinds().contains(lx.toString()))
        return QStringLiteral("缺勤类型只能是请假、旷工、迟到或早退!");
    // Text is read as a whole number, a null value counts as missing, and any other type is
    // converted to a 64-bit integer. A count of 0 or less is refused, so "0" and "-1" are both
    // turned away.
    const std::optional<qint64> count = ts.metaType().id() == QMetaType::QString
                                            ? wholeNumberFromText(ts.toString())
                                        : ts.isNull() ? std::nullopt
                                                      : std::optional<qint64>(ts.toLongLong());
    if (!count || *count <= 0)
        return QStringLiteral("天(次)数必须是大于0的整数!");
    return QString();
}

} // namespace AttendanceRecord
