#pragma once

#include "Money.h"

#include <QDateTime>
#include <QString>
#include <optional>

class DbConnection;
class TDataModule1;

// The most hours one employee can work on one day.
inline constexpr double kMaxHoursPerDay = 24.0;

// One time-work record as the entry window writes it: the employee's
// internal number, the workshop, the operator, the remark, the work date with
// its time of day, the hours and the hourly wage.
struct JsgzEntry {
    qint32 zgxh = 0;
    QString cjdm;
    QString czr;
    QString bz;
    QDateTime gzrq;
    double gzsj = 0;
    Money xsgz;
};

// The amount of a time-work record, hours × hourly wage at four decimals,
// exact for every wage the currency column holds.
Money jsgzAmount(double hours, Money hourlyWage);
// The amount as the entry window shows it while the two boxes are typed:
// plain decimal text without trailing zeros ("90", "12.5"); nothing when
// either text is not a number.
std::optional<QString> jsgzAmountText(const QString& hoursText, const QString& wageText);

// Reads the typed hours and hourly wage of a new record and checks them
// against the employee's other records of the same work day. The message
// says what is wrong; the values are filled when it is empty.
struct JsgzInput {
    double hours = 0;
    Money wage;
    QString message;
    // Which box the message is about: the hours or the wage.
    bool aboutWage = false;
};
JsgzInput readJsgzInput(DbConnection& db, qint32 zgxh, const QDate& workDay, const QString& hoursText,
                        const QString& wageText);

// The hours of the employee's time-work records of one work day, paid ones
// included (the hours were worked whether or not they are paid yet), leaving
// out the record numbered `exceptXh`.
double jsgzHoursOfDay(DbConnection& db, qint32 zgxh, const QDate& workDay, qint64 exceptXh = 0);

// The checks of a new record's hours for the corrected record `xh` with
// `hours` on `workDay`: no negative hours, no more than 24 on one day. The
// message, or an empty text when the correction may be stored.
QString jsgzCorrectionProblem(DbConnection& db, qint64 xh, double hours, const QDate& workDay);

// ist_a_jsgz: inserts the record with bound values. Throws DbError when the
// database refuses.
void ist_a_jsgz(TDataModule1& dm, const JsgzEntry& entry);
