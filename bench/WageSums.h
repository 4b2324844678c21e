#pragma once

// What the payment benchmark and the crash trial share: the set-based sums of
// every employee's work records, rounded as the wage computation rounds, and
// copies of the books to work on.

#include "DbQuery.h"
#include "EmployeeSelection.h"

#include <QDir>
#include <QFile>
#include <QString>

namespace bench {

// One row per employee who has not left: xh, bh, xm, cjdm and the piece wage,
// time wage and deductions/overtime in whole ten-thousandths, each summed
// record by record at four decimals and then rounded half away from zero to
// :step ten-thousandths (with :half its half). `recordFilter` picks the
// records (a fixed condition, its values bound); `schema` is empty or an
// attached database's name with its dot.
inline QString RoundedSumsSql(const QString& recordFilter, const QString& schema = {}) {
    return QStringLiteral(
               "WITH p AS (SELECT zgxh, sum((a + CASE WHEN a < 0 THEN -5000 ELSE 5000 END) / 10000) AS u "
               "  FROM (SELECT zgxh, CAST(round(sl * 10000) AS INTEGER) * CAST(round(dj * 10000) AS "
               "INTEGER) AS a FROM %1jjgzl WHERE %2) GROUP BY zgxh), "
               "t AS (SELECT zgxh, sum((a + CASE WHEN a < 0 THEN -5000 ELSE 5000 END) / 10000) AS u "
               "  FROM (SELECT zgxh, CAST(round(gzsj * 10000) AS INTEGER) * CAST(round(xsgz * 10000) AS "
               "INTEGER) AS a FROM %1jsgzl WHERE %2) GROUP BY zgxh), "
               "k AS (SELECT zgxh, sum(CAST(round(je * 10000) AS INTEGER)) AS u FROM %1kkjb WHERE %2 "
               "  GROUP BY zgxh), "
               "s AS (SELECT z.xh, z.bh, z.xm, z.cjdm, coalesce(p.u, 0) AS pu, coalesce(t.u, 0) AS tu, "
               "  coalesce(k.u, 0) AS ku FROM %1zgqk z LEFT JOIN p ON p.zgxh = z.xh "
               "  LEFT JOIN t ON t.zgxh = z.xh LEFT JOIN k ON k.zgxh = z.xh WHERE z.zt <> :left) "
               "SELECT xh, bh, xm, cjdm, "
               "  (pu + CASE WHEN pu < 0 THEN -:half ELSE :half END) / :step * :step AS jjgz, "
               "  (tu + CASE WHEN tu < 0 THEN -:half ELSE :half END) / :step * :step AS jsgz, "
               "  (ku + CASE WHEN ku < 0 THEN -:half ELSE :half END) / :step * :step AS kkjb FROM s")
        .arg(schema, recordFilter);
}

// The values RoundedSumsSql binds besides those of its filter.
inline SqlParams RoundedSumsParams(int mode) {
    qint64 step = 1;
    for (int i = mode; i < 4; ++i)
        step *= 10;
    return {{QStringLiteral(":left"), QStringLiteral("离职")},
            {QStringLiteral(":step"), step},
            {QStringLiteral(":half"), step / 2}};
}

// The employees a payment over all books selects, as RoundedSumsSql picks them.
inline QList<SelectionEntry> ActiveEmployees(DbConnection& account) {
    DbQuery q(account);
    OpenSql(QStringLiteral("SELECT bh, xm, cjdm FROM zgqk WHERE zt <> :left ORDER BY cjdm, bh"), q,
            {{QStringLiteral(":left"), QStringLiteral("离职")}});
    QList<SelectionEntry> employees;
    for (q.first(); !q.eof(); q.next())
        employees << SelectionEntry{q.asString(0), q.asString(1), q.asString(2)};
    return employees;
}

// Copies `file` to `target`, replacing it and any journal it left.
inline bool CopyBooks(const QString& file, const QString& target) {
    QFile::remove(target);
    QFile::remove(target + QStringLiteral("-journal"));
    return QFile::copy(file, target);
}

} // namespace bench
