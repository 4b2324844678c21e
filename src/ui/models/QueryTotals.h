#pragma once

#include "DbQuery.h"
#include "Money.h"

#include <QList>
#include <QString>

class DbConnection;

// The row count and column sums of a statement over all of its rows, read
// with one statement, so that a lazy list can show them before its rows are
// read. Each value is rounded to four decimals before it is added, as the
// lists show and store them, and the sum is taken in whole ten-thousandths,
// so money sums are exact.
struct QueryTotals {
    struct Sum {
        QString field;
        bool money = false; // shown as money, else as a plain number
        Money total;        // four decimals, whatever the column holds
        // The text of a footer cell: money with two to four decimals,
        // numbers in their shortest form.
        QString text() const;
    };

    qint64 rows = 0;
    QList<Sum> sums;

    // The sum of `field`, or null when it was not summed.
    const Sum* sum(const QString& field) const;

    // Counts and sums the rows of `select` (a statement written by the
    // program) with its bound values. `sums` names the fields and how they
    // show; their totals are filled in. Throws DbError.
    static QueryTotals read(DbConnection& connection, const QString& select, const SqlParams& params,
                            QList<Sum> sums);
};
