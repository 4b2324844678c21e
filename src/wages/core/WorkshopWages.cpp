/*
 * Sums one workshop's records of one kind over a range with RecordSumSql keyed on cjdm. A failing
 * statement gives kWorkshopTotalFailed instead of an exception. The three getters differ only in
 * the kind they pass.
 */
#include "WorkshopWages.h"

#include "DbError.h"
#include "DbQuery.h"
#include "RecordAmounts.h"

namespace {

Money total(DbConnection& account, RecordKind kind, const QString& cjdm, const WageRange& range) {
    DbQuery q(account);
    SqlParams params = range.params();
    params.append({QStringLiteral(":key"), cjdm});
    try {
        // :key is appended after the range bounds, so the statement gets :qsrq, :jzrq and :key.
        OpenSql(RecordSumSql(kind, QStringLiteral("cjdm")), q, params);
    } catch (const DbError&) {
        return kWorkshopTotalFailed;
    }
    // The single row holds the sum in ten-thousandth units.
    return Money::fromUnits(q.asInt(0));
}

} // namespace

Money GetJjgz(DbConnection& account, const QString& cjdm, const WageRange& range) {
    return total(account, RecordKind::Piece, cjdm, range);
}

Money GetJsgz(DbConnection& account, const QString& cjdm, const WageRange& range) {
    return total(account, RecordKind::Time, cjdm, range);
}

Money GetKkjb(DbConnection& account, const QString& cjdm, const WageRange& range) {
    return total(account, RecordKind::Deduction, cjdm, range);
}
