#pragma once

#include <QDate>
#include <QString>

class TDataModule1;

// The operator's tally of one day: the valid records the operator entered
// that day and their amount, as the sum came back (empty without records).
struct DayTally {
    qint64 count = 0;
    QString amount;
};

// Reads the tally of `day` (records whose entry moment falls on it). Throws
// DbError.
DayTally ReadDayTally(TDataModule1& dm, const QString& operatorName, const QDate& day);
// operator + "在" + yyyymmdd + "已经录入了" + count + "条有效记录,总金额为:" + amount
QString DayTallyText(const QString& operatorName, const QDate& day, const DayTally& tally);
