#include "RecordAmounts.h"

#include "SqlDialect.h"

namespace {

// Each kind's table and its record's amount times 10,000 times 10,000: both
// factors are scaled to whole ten-thousandths and multiplied as integers,
// which is exact; the sum divides by 10,000 rounding half away from zero, as
// Money::times does.
struct RecordSource {
    const char* table;
    const char* scaledAmount;
};
const RecordSource kSources[] = {
    {"jjgzl", "CAST(round(sl * 10000) AS INTEGER) * CAST(round(dj * 10000) AS INTEGER)"},
    {"jsgzl", "CAST(round(gzsj * 10000) AS INTEGER) * CAST(round(xsgz * 10000) AS INTEGER)"},
    {"kkjb", "CAST(round(je * 10000) AS INTEGER) * 10000"},
};

const RecordSource& source(RecordKind kind) {
    return kSources[int(kind)];
}

const QString kUnpaid = QStringLiteral(" AND yxbz = 1 AND gzrq >= :qsrq AND gzrq <= :jzrq");
const QString kUnpaidInRange = QStringLiteral(" = :key") + kUnpaid;

} // namespace

QString RecordTable(RecordKind kind) {
    return QString::fromLatin1(source(kind).table);
}

QString RecordAmountExpression(RecordKind kind) {
    return QString::fromLatin1(source(kind).scaledAmount);
}

QString RecordSumSql(RecordKind kind, const QString& keyColumn) {
    return QStringLiteral("SELECT sum((p + CASE WHEN p < 0 THEN -5000 ELSE 5000 END) / 10000) FROM "
                          "(SELECT %1 AS p FROM %2 WHERE %3%4)")
        .arg(QString::fromLatin1(source(kind).scaledAmount), RecordTable(kind), keyColumn, kUnpaidInRange);
}

QString RecordMarkSql(RecordKind kind) {
    return QStringLiteral("UPDATE %1 SET yxbz = 0, pc = :pc WHERE zgxh%2")
        .arg(RecordTable(kind), kUnpaidInRange);
}

QString RecordMarkAllSql(RecordKind kind, const SqlDialect& dialect) {
    return QStringLiteral("UPDATE %1 SET yxbz = 0, pc = :pc WHERE %2%3")
        .arg(RecordTable(kind), dialect.inIdList(QStringLiteral("zgxh"), QStringLiteral(":keys")), kUnpaid);
}
