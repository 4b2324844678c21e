/*
 * Counts the valid piece-work records that one operator entered on a given day and sums their
 * amount, then formats that tally as the sentence the window shows. ReadDayTally must run first,
 * because DayTallyText only formats what it returns.
 */
#include "DayTally.h"

#include "DbQuery.h"
#include "Helpers.h"
#include "TDataModule1.h"

// The range runs from midnight to the next midnight and leaves out the upper end, so a record
// entered exactly at 00:00 of the following day counts on that day only.
DayTally ReadDayTally(TDataModule1& dm, const QString& operatorName, const QDate& day) {
    DbQuery q(dm.ADOConnection1);
    // A range on the entry moment rather than year/month/day of it, so the
    // index on (czr, yxbz, lrrq) serves.
    OpenSql(QStringLiteral("select count(xh),sum(sl*dj) from jjgzl where czr=:czr and yxbz=1 "
                           "and lrrq>=:from and lrrq<:to"),
            q,
            {{QStringLiteral(":czr"), operatorName},
             {QStringLiteral(":from"), QDateTime(day, QTime(0, 0))},
             {QStringLiteral(":to"), QDateTime(day.addDays(1), QTime(0, 0))}});
    DayTally tally;
    if (!q.isEmpty()) {
        q.first();
        tally.count = q.asInt(0);
        // The sum is null when the day has no records, and then amount stays empty; otherwise 15
        // significant digits keep cents such as 12.35 intact.
        if (!q.value(1).isNull())
            tally.amount = QString::number(q.asDouble(1), 'g', 15);
    }
    q.close();
    return tally;
}

QString DayTallyText(const QString& operatorName, const QDate& day, const DayTally& tally) {
    return operatorName + QStringLiteral("在") + DateToYmd(day) + QStringLiteral("已经录入了") +
           QString::number(tally.count) + QStringLiteral("条有效记录,总金额为:") + tally.amount;
}
