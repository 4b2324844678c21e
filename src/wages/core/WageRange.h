#pragma once

#include "DbQuery.h"

#include <QDate>
#include <QDateTime>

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
