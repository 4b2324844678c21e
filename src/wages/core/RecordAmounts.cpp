#include "RecordAmounts.h"

#include "SqlDialect.h"

namespace {

// Each kind's table and its record's amount times 10,000 times 10,000: both
// factors are scaled to whole ten-thousandths and multiplied as integers,
// which is exact; the sum divides by 10,000 rounding half away from zero, as
// Money::times does. "%1" stands for the columns' qualifier ("r." or none).
struct RecordSource {
    const char* table;
    const char* scaledAmount;
};
const RecordSource kSources[] = {
    {"jjgzl", "CAST(round(%1sl * 10000) AS INTEGER) * CAST(round(%1dj * 10000) AS INTEGER)"},
    {"jsgzl", "CAST(round(%1gzsj * 10000) AS INTEGER) * CAST(round(%1xsgz * 10000) AS INTEGER)"},
    {"kkjb", "CAST(round(%1je * 10000) AS INTEGER) * 10000"},
};

const RecordSource& source(RecordKind kind) {
    return kSources[int(kind)];
}

QString scaledAmount(RecordKind kind, const QString& qualifier = QString()) {
    return QString::fromLatin1(source(kind).scaledAmount).arg(qualifier);
}

// A scaled amount `p` divided by 10,000, rounded half away from zero: whole
// ten-thousandths of a yuan.
QString roundedUnits(const QString& p) {
    return QStringLiteral("(%1 + CASE WHEN %1 < 0 THEN -5000 ELSE 5000 END) / 10000").arg(p);
}

const QString kUnpaidCondition = QStringLiteral("yxbz = 1 AND gzrq >= :qsrq AND gzrq <= :jzrq");
const QString kUnpaid = QStringLiteral(" AND ") + kUnpaidCondition;
const QString kUnpaidInRange = QStringLiteral(" = :key") + kUnpaid;

} // namespace

QString RecordTable(RecordKind kind) {
    return QString::fromLatin1(source(kind).table);
}

QString RecordAmountExpression(RecordKind kind) {
    return scaledAmount(kind);
}

QString RecordSumSql(RecordKind kind, const QString& keyColumn) {
    return QStringLiteral("SELECT sum(%4) FROM (SELECT %1 AS p FROM %2 WHERE %3%5)")
        .arg(scaledAmount(kind), RecordTable(kind), keyColumn, roundedUnits(QStringLiteral("p")),
             kUnpaidInRange);
}

QString RecordSumsByKeySql(RecordKind kind, const QString& keyColumn) {
    return QStringLiteral("SELECT k, sum(%4) FROM (SELECT %3 AS k, %1 AS p FROM %2 WHERE %5) AS r GROUP BY k")
        .arg(scaledAmount(kind), RecordTable(kind), keyColumn, roundedUnits(QStringLiteral("p")),
             kUnpaidCondition);
}

QString RecordUnitsExpression(RecordKind kind, const QString& alias) {
    const QString qualifier = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
    return QLatin1Char('(') +
           roundedUnits(QLatin1Char('(') + scaledAmount(kind, qualifier) + QLatin1Char(')')) +
           QLatin1Char(')');
}

QString RecordMarkSql(RecordKind kind) {
    return QStringLiteral("UPDATE %1 SET yxbz = 0, pc = :pc WHERE zgxh%2")
        .arg(RecordTable(kind), kUnpaidInRange);
}

QString RecordMarkAllSql(RecordKind kind, const SqlDialect& dialect) {
    return QStringLiteral("UPDATE %1 SET yxbz = 0, pc = :pc WHERE %2%3")
        .arg(RecordTable(kind), dialect.inIdList(QStringLiteral("zgxh"), QStringLiteral(":keys")), kUnpaid);
}
