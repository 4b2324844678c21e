/*
 * Works out and checks time-work records: the amount of hours × hourly wage, the hours an employee
 * already has on a work day, and the checks that typed hours and wage pass before ist_a_jsgz
 * inserts the record. readJsgzInput checks a new record and jsgzCorrectionProblem checks a
 * correction. Both call jsgzHoursOfDay and hold the day's total to kMaxHoursPerDay.
 */
#include "JsgzRecord.h"

#include "DbQuery.h"
#include "NumberText.h"
#include "RecordInput.h"
#include "TDataModule1.h"

#include <QLocale>

Money jsgzAmount(double hours, Money hourlyWage) {
    return hourlyWage.times(hours);
}

std::optional<QString> jsgzAmountText(const QString& hoursText, const QString& wageText) {
    const std::optional<double> hours = numberFromText(hoursText);
    const std::optional<Money> wage = moneyFromText(wageText);
    if (!hours || !wage)
        return std::nullopt;
    // Four decimals are written and then stripped. For example, 7.5 hours × 12 gives "90.0000",
    // which becomes "90." and then "90", and a negative zero result shows as "0".
    QString text = jsgzAmount(*hours, *wage).toString(4);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text == QStringLiteral("-0") ? QStringLiteral("0") : text;
}

namespace {

// The refusal when `hours` more would take the day past 24 hours.
QString dayLimitProblem(double before, double hours, const QDate& workDay) {
    // Hours are typed with a few decimals; a tiny tolerance keeps 8 + 8 + 8
    // from failing on the last bit of a double.
    if (before + hours <= kMaxHoursPerDay + 1e-9)
        return {};
    // The C locale prints '.' and no group separators whatever the system locale is. With 12
    // significant digits, a sum such as 0.1 + 0.2 shows as 0.3 and not with its trailing binary
    // noise.
    const QLocale c = QLocale::c();
    return QStringLiteral("该职工%1已录入%2小时，加上本次的%3小时共%4小时，超过了一天24小时，不能保存!")
        .arg(workDay.toString(QStringLiteral("yyyy年M月d日")), c.toString(before, 'g', 12),
             c.toString(hours, 'g', 12), c.toString(before + hours, 'g', 12));
}

} // namespace

// coalesce makes a day without records give 0. The range covers 00:00:00 through 23:59:59 of the
// day. With the default exceptXh of 0, only a record numbered 0 would be left out.
double jsgzHoursOfDay(DbConnection& db, qint32 zgxh, const QDate& workDay, qint64 exceptXh) {
    DbQuery q(db);
    OpenSql(QStringLiteral("select coalesce(sum(gzsj), 0) from jsgzl where zgxh = :zgxh and xh <> :xh "
                           "and gzrq >= :from and gzrq <= :to"),
            q,
            {{QStringLiteral(":zgxh"), zgxh},
             {QStringLiteral(":xh"), exceptXh},
             {QStringLiteral(":from"), QDateTime(workDay, QTime(0, 0, 0))},
             {QStringLiteral(":to"), QDateTime(workDay, QTime(23, 59, 59))}});
    return q.asDouble(0);
}

// The checks run in a fixed order: hours are a number, hours are not negative, the wage is valid,
// and only then the day limit. The database is therefore read only once both texts pass.
JsgzInput readJsgzInput(DbConnection& db, qint32 zgxh, const QDate& workDay, const QString& hoursText,
                        const QString& wageText) {
    JsgzInput input;
    const std::optional<double> hours = numberFromText(hoursText);
    if (!hours) {
        input.message = QStringLiteral("工作时间必须是数字!");
        return input;
    }
    if (*hours < 0) {
        input.message = QStringLiteral("工作时间不能是负数!");
        return input;
    }
    const std::optional<Money> wage = moneyFromText(wageText);
    if (!wage) {
        // A text that is a number but fails as money gets the four-decimals message, as "12.34567"
        // does; any other failing text gets the not-a-number message.
        input.message = isNumberText(wageText) ? QStringLiteral("每小时工资最多只能有四位小数!")
                                               : QStringLiteral("每小时工资必须是数字!");
        input.aboutWage = true;
        return input;
    }
    // No record is left out here, since the new record is not yet stored.
    const double before = jsgzHoursOfDay(db, zgxh, workDay);
    // Hours are typed with a few decimals; a tiny tolerance keeps 8 + 8 + 8
    // from failing on the last bit of a double.
    if (before + *hours > kMaxHoursPerDay + 1e-9) {
        const QLocale c = QLocale::c();
        input.message =
            QStringLiteral("该职工%1已录入%2小时，加上本次的%3小时共%4小时，"
                           "超过了一天24小时，不能保存!")
                .arg(workDay.toString(QStringLiteral("yyyy年M月d日")), c.toString(before, 'g', 12),
                     c.toString(*hours, 'g', 12), c.toString(before + *hours, 'g', 12));
        return input;
    }
    // The values are filled only on this path. Every message path returns them at their defaults,
    // and aboutWage stays false for the hours and day-limit messages.
    input.hours = *hours;
    input.wage = *wage;
    return input;
}

void ist_a_jsgz(TDataModule1& dm, const JsgzEntry& entry) {
    DbQuery q(dm.ADOConnection1);
    ExecSql(QStringLiteral("insert into jsgzl(zgxh, cjdm, gzrq, gzsj, xsgz, czr, bz) "
                           "values(:zgxh, :cjdm, :gzrq, :gzsj, :xsgz, :czr, :bz)"),
            q,
            {{QStringLiteral(":zgxh"), entry.zgxh},
             {QStringLiteral(":cjdm"), entry.cjdm},
             {QStringLiteral(":gzrq"), entry.gzrq},
             {QStringLiteral(":gzsj"), entry.gzsj},
             {QStringLiteral(":xsgz"), QVariant::fromValue(entry.xsgz)},
             {QStringLiteral(":czr"), entry.czr},
             {QStringLiteral(":bz"), entry.bz}});
}

// Negative hours are refused before any query runs. The record's own number is passed as exceptXh
// so that its stored hours are not counted twice. For example, 10 other hours and a correction
// from 8 to 12 give 22, which is allowed, where counting the stored 8 as well would give 30.
QString jsgzCorrectionProblem(DbConnection& db, qint64 xh, double hours, const QDate& workDay) {
    if (hours < 0)
        return QStringLiteral("工作时间不能是负数!");
    DbQuery q(db);
    OpenSql(QStringLiteral("select zgxh from jsgzl where xh = :xh"), q, {{QStringLiteral(":xh"), xh}});
    // A record gone, or a date that cannot be read, leaves the day to the
    // database's own checks.
    if (q.isEmpty() || !workDay.isValid())
        return {};
    return dayLimitProblem(jsgzHoursOfDay(db, qint32(q.asInt(0)), workDay, xh), hours, workDay);
}
