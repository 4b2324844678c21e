/*
 * Builds one aggregate statement over the caller's select and turns its first column into the row
 * count and each further column into one Sum's total.
 */
#include "QueryTotals.h"

#include "CellText.h"
#include "DbQuery.h"

QString QueryTotals::Sum::text() const {
    // The total goes through a double, so cellText() decides how many decimals to show.
    return cellText(total.toDouble(), money);
}

const QueryTotals::Sum* QueryTotals::sum(const QString& field) const {
    for (const Sum& s : sums)
        if (s.field.compare(field, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

QueryTotals QueryTotals::read(DbConnection& connection, const QString& select, const SqlParams& params,
                              QList<Sum> sums) {
    // Integer sums are exact in the engine (and fail rather than overflow).
    QString sql = QStringLiteral("select count(*)");
    // Each value is scaled by Money::kScale and rounded to a whole integer before summing; the
    // i-th sum is read back from column i + 1.
    for (const Sum& s : sums)
        sql += QStringLiteral(", sum(cast(round(%1 * %2) as integer))")
                   .arg(QuoteIdentifier(s.field))
                   .arg(Money::kScale);
    sql += QStringLiteral(" from (") + select + QLatin1Char(')');

    DbQuery q(connection);
    OpenSql(sql, q, params);
    QueryTotals totals;
    totals.rows = q.asInt(0);
    for (int i = 0; i < sums.size(); ++i)
        sums[i].total = Money::fromUnits(q.value(i + 1).toLongLong()); // null (no rows) is 0
    totals.sums = std::move(sums);
    return totals;
}
