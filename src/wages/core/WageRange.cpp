/*
 * Builds the inclusive date-time bounds of a wage computation and hands them to statements as
 * :qsrq and :jzrq. UnpaidWorkDays asks every record table for its earliest and latest gzrq among
 * yxbz = 1 rows, then widens the overall extremes to whole days.
 */
#include "WageRange.h"

#include "DbConnection.h"
#include "RecordAmounts.h"

#include <QTime>

WageRange WageRange::all() {
    return {QDateTime(QDate(1900, 1, 1), QTime(0, 0)), QDateTime(QDate(3000, 1, 1), QTime(0, 0))};
}

WageRange WageRange::days(const QDate& first, const QDate& last) {
    return {QDateTime(first, QTime(0, 0)), QDateTime(last, QTime(23, 59, 59))};
}

SqlParams WageRange::params() const {
    return {{QStringLiteral(":qsrq"), from}, {QStringLiteral(":jzrq"), to}};
}

std::optional<WageRange> UnpaidWorkDays(DbConnection& account) {
    QStringList spans;
    // Each kind adds one row with its own min and max. A table with no yxbz = 1 rows gives a row
    // of nulls, which the outer min and max skip.
    for (RecordKind kind : kRecordKinds)
        spans << QStringLiteral("select min(gzrq) as lo, max(gzrq) as hi from %1 where yxbz = 1")
                     .arg(RecordTable(kind));
    DbQuery q(account);
    OpenSql(QStringLiteral("select min(lo), max(hi) from (") + spans.join(QStringLiteral(" union all ")) +
                QStringLiteral(") spans"),
            q);
    // The outer min is null only when every kind's row is null, so this one test covers all kinds
    // having no unpaid record.
    if (q.value(0).isNull())
        return std::nullopt;
    // Only the dates are kept and days() widens them, so a latest record stamped in mid-afternoon
    // still ends the range at 23:59:59 of its day.
    return WageRange::days(q.asDateTime(0).date(), q.asDateTime(1).date());
}
