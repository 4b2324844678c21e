/*
 * Reads and deletes one employee row of zgqk on the account connection. GetZgxx and GetZgxx1 both
 * select by fbh, reset the object unless exactly one row comes back, and pass the row to fill,
 * which reads by position in kColumns' order; GetZgxx adds two joined columns at positions 15 and
 * 16. WorkAgeMonths is the month count behind CalWorkAge.
 */
#include "TZg.h"

#include "DbQuery.h"
#include "TDataModule1.h"

#include <cmath>

namespace {

// The order here is the positions fill reads; GetZgxx spells out the same order in its own
// statement.
const QString kColumns =
    QStringLiteral("xm, xb, sr, sfzh, jtzz, gddh, yddh, yb, gzsj, mz, zt, bz, czr, xh, cjdm");

} // namespace

int WorkAgeMonths(const QDateTime& hired, const QDateTime& now) {
    if (!hired.isValid() || !now.isValid())
        return 0;
    // Sixty-one days give 61 / 30.4375 = 2.004, which truncates to 2 months.
    const double days = std::abs(double(hired.msecsTo(now))) / 86'400'000.0;
    return int(std::trunc(days / 30.4375));
}

void TZg::fill(const DbQuery& q) {
    fxm = q.asString(0);
    fxb = q.asString(1);
    // A missing birth date becomes empty text; otherwise the date is written as yyyy-MM-dd.
    fsr = q.value(2).isNull() ? QString() : q.asDateTime(2).date().toString(Qt::ISODate);
    fsfzh = q.asString(3);
    fjtzz = q.asString(4);
    fgddh = q.asString(5);
    fyddh = q.asString(6);
    fyb = q.asString(7);
    // A missing hire date becomes now, so CalWorkAge gives 0 months for it.
    fgzsj = q.value(8).isNull() ? QDateTime::currentDateTime() : q.asDateTime(8);
    fmz = q.asString(9);
    fzt = q.asString(10);
    fbz = q.asString(11);
    fCzr = q.asString(12);
    fxh = qint32(q.asInt(13));
    fcjdm = q.asString(14);
}

void TZg::reset() {
    fbh.clear();
    fxm.clear();
    fxb.clear();
    fsr.clear();
    fsfzh.clear();
    fjtzz.clear();
    fyb.clear();
    fgddh.clear();
    fyddh.clear();
    fmz.clear();
    fzt.clear();
    fbz.clear();
    fCzr.clear();
    fgzdm.clear();
    fgxdm.clear();
    fgzsj = QDateTime::currentDateTime();
    fxh = 0;
}

void TZg::GetZgxx() {
    DbQuery q(m_dm.ADOConnection1);
    OpenSql(QStringLiteral(
                "select zgqk.xm, zgqk.xb, zgqk.sr, zgqk.sfzh, zgqk.jtzz, zgqk.gddh, zgqk.yddh, zgqk.yb, "
                "zgqk.gzsj, zgqk.mz, zgqk.zt, zgqk.bz, zgqk.czr, zgqk.xh, zgqk.cjdm, zgqk.gwgz, gwgz.gx "
                "from zgqk left join gwgz on zgqk.gwgz = gwgz.id where zgqk.bh = :bh"),
            q, {{QStringLiteral(":bh"), fbh}});
    if (q.recordCount() != 1) {
        reset();
        return;
    }
    q.first();
    fill(q);
    // The left join keeps an employee whose gwgz matches no job type row.
    fgzdm = q.asString(15);
    fgxdm = q.asString(16);
}

void TZg::GetZgxx1() {
    DbQuery q(m_dm.ADOConnection1);
    OpenSql(QStringLiteral("select ") + kColumns + QStringLiteral(" from zgqk where bh = :bh"), q,
            {{QStringLiteral(":bh"), fbh}});
    if (q.recordCount() != 1) {
        reset();
        return;
    }
    q.first();
    fill(q);
}

void TZg::Del() {
    DbQuery q(m_dm.ADOConnection1);
    // Deletes by fxh, not fbh; after a failed read fxh is 0.
    ExecSql(QStringLiteral("delete from zgqk where xh = :xh"), q, {{QStringLiteral(":xh"), fxh}});
}
