#pragma once

#include "DbQuery.h"

#include <QDate>
#include <QDateTime>
#include <optional>

class DbConnection;

// The work date-times a wage computation covers, both bounds included. Work
// records keep the time of day of their work date, so a range of days runs
// from the first day's midnight to the last second of the last day.
struct WageRange {
    QDateTime from;
    QDateTime to;

    // Every record: 1900-01-01 00:00:00 .. 3000-01-01 00:00:00.
    static WageRange all();
    // first 00:00:00 .. last 23:59:59. Payment and budget use the same range,
    // so a record stamped at midnight of the first day counts in both.
    static WageRange days(const QDate& first, const QDate& last);

    // The bounds as the statements' :qsrq and :jzrq.
    SqlParams params() const;
};

// The days from the earliest to the latest work date of the unpaid records
// of all three kinds (piece work, time work, deductions and overtime): the
// range a payment or budget suggests. None when nothing is unpaid. Throws
// DbError.
std::optional<WageRange> UnpaidWorkDays(DbConnection& account);
