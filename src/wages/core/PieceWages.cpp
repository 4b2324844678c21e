/*
 * Sums one employee's piece, time and deduction records over a range through three statements that
 * each PieceWageSums prepares once and reuses per employee. gzjs rounds each exact sum on its own
 * by the mode. The free gzjs builds a fresh PieceWageSums, so it prepares the statements again on
 * every call.
 */
#include "PieceWages.h"

#include "RecordAmounts.h"
#include "WageRounding.h"

namespace {

const QString kZgxh = QStringLiteral("zgxh");

Money sum(PreparedStatement& statement, qint32 zgxh, const WageRange& range) {
    SqlParams params = range.params();
    // :key goes after the range's own bound values and carries the zgxh that the statement
    // compares with its key column.
    params.append({QStringLiteral(":key"), zgxh});
    return Money::fromUnits(statement.scalar(params).toLongLong());
}

} // namespace

PieceWageSums::PieceWageSums(DbConnection& account)
    : m_piece(account, RecordSumSql(RecordKind::Piece, kZgxh)),
      m_time(account, RecordSumSql(RecordKind::Time, kZgxh)),
      m_deduction(account, RecordSumSql(RecordKind::Deduction, kZgxh)) {}

PieceWageAmounts PieceWageSums::exact(qint32 zgxh, const WageRange& range) {
    return {sum(m_piece, zgxh, range), sum(m_time, zgxh, range), sum(m_deduction, zgxh, range)};
}

PieceWageAmounts PieceWageSums::gzjs(qint32 zgxh, const WageRange& range, int mode) {
    const PieceWageAmounts a = exact(zgxh, range);
    const auto m = quint16(mode);
    return {RoundByMode(m, a.jjgz), RoundByMode(m, a.jsgz), RoundByMode(m, a.kkjb)};
}

PieceWageAmounts gzjs(DbConnection& account, qint32 zgxh, const WageRange& range, int mode) {
    return PieceWageSums(account).gzjs(zgxh, range, mode);
}
