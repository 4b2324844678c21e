#include "RecordAmounts.h"

namespace {

// The record's amount times 10,000 times 10,000: both factors are scaled to
// whole ten-thousandths and multiplied as integers, which is exact; the sum
// divides by 10,000 rounding half away from zero, as Money::times does.
QString scaledAmount(RecordKind kind) {
    switch (kind) {
    case RecordKind::Piece:
        return QStringLiteral("CAST(round(sl * 10000) AS INTEGER) * CAST(round(dj * 10000) AS INTEGER)");
    case RecordKind::Time:
        return QStringLiteral("CAST(round(gzsj * 10000) AS INTEGER) * CAST(round(xsgz * 10000) AS INTEGER)");
    case RecordKind::Deduction:
        return QStringLiteral("CAST(round(je * 10000) AS INTEGER) * 10000");
    }
    return {};
}

const QString kUnpaidInRange = QStringLiteral(" = :key AND yxbz = 1 AND gzrq >= :qsrq AND gzrq <= :jzrq");

} // namespace

QString RecordTable(RecordKind kind) {
    switch (kind) {
    case RecordKind::Piece:
        return QStringLiteral("jjgzl");
    case RecordKind::Time:
        return QStringLiteral("jsgzl");
    case RecordKind::Deduction:
        return QStringLiteral("kkjb");
    }
    return {};
}

QString RecordSumSql(RecordKind kind, const QString& keyColumn) {
    return QStringLiteral("SELECT sum((p + CASE WHEN p < 0 THEN -5000 ELSE 5000 END) / 10000) FROM "
                          "(SELECT %1 AS p FROM %2 WHERE %3%4)")
        .arg(scaledAmount(kind), RecordTable(kind), keyColumn, kUnpaidInRange);
}

QString RecordMarkSql(RecordKind kind) {
    return QStringLiteral("UPDATE %1 SET yxbz = 0, pc = :pc WHERE zgxh%2")
        .arg(RecordTable(kind), kUnpaidInRange);
}
