#include "WageBudget.h"

#include "DateText.h"
#include "DbConnection.h"
#include "DbError.h"
#include "PieceWages.h"
#include "PreparedStatement.h"
#include "TDataModule1.h"

#include <QUuid>

#include <optional>

namespace {

const QString kKey = QStringLiteral(":ysbh");

} // namespace

WageBudget::WageBudget(TDataModule1& dm)
    : m_dm(dm), m_key(QUuid::createUuid().toString(QUuid::WithoutBraces)) {
    // Rows of budgets whose program ended without removing them. A failure
    // only leaves them for the next budget to remove.
    try {
        DbQuery q(m_dm.ADOConnection2);
        ExecSql(QStringLiteral("DELETE FROM gzb WHERE ysrq IS NULL OR ysrq < :cutoff"), q,
                {{QStringLiteral(":cutoff"), QDateTime::currentDateTime().addDays(-1)}});
    } catch (const DbError&) {
    }
}

WageBudget::~WageBudget() {
    if (!m_dm.ADOConnection2.isOpen())
        return;
    try {
        DbQuery q(m_dm.ADOConnection2);
        ExecSql(QStringLiteral("DELETE FROM gzb WHERE ysbh = :ysbh"), q, resultParams());
    } catch (const DbError&) {
        // Left for the clean-up of a later budget.
    }
}

void WageBudget::ClsGzb() {
    DbQuery q(m_dm.ADOConnection2);
    ExecSql(QStringLiteral("DELETE FROM gzb WHERE ysbh = :ysbh"), q, resultParams());
}

bool WageBudget::run(const QList<SelectionEntry>& employees, const WageRange& range, int mode,
                     const Progress& progress) {
    m_cancelled = false;
    m_failure.reset();
    DbConnection& system = m_dm.ADOConnection2;
    DbConnection& account = m_dm.ADOConnection1;
    try {
        system.ensureOpen();
        account.ensureOpen();
        // One transaction for all rows: a run writes them at once or not at all.
        Transaction transaction(system);
        DbQuery clear(system);
        ExecSql(QStringLiteral("DELETE FROM gzb WHERE ysbh = :ysbh"), clear, resultParams());
        PreparedStatement employee(account, QStringLiteral("SELECT xh FROM zgqk WHERE bh = :bh"));
        PieceWageSums sums(account);
        PreparedStatement row(system,
                              QStringLiteral("INSERT INTO gzb (bh, xm, cjdm, jjgz, jsgz, kkjb, ysbh, ysrq) "
                                             "VALUES (:bh, :xm, :cjdm, :jjgz, :jsgz, :kkjb, :ysbh, :ysrq)"));
        const QString made = DateText::now();
        const int total = int(employees.size());
        for (int i = 0; i < total; ++i) {
            const SelectionEntry& e = employees[i];
            // An employee the account set does not know has no records: a row of zeros.
            const qint32 xh = qint32(employee.scalar({{QStringLiteral(":bh"), e.bh}}).toLongLong());
            const PieceWageAmounts a = sums.gzjs(xh, range, mode);
            AddAGz(row, e, a, made);
            if (progress && !progress(i + 1, total)) {
                m_cancelled = true;
                break;
            }
        }
        if (!m_cancelled) {
            transaction.commit();
            return true;
        }
    } catch (const DbError& e) {
        m_failure = e;
    }
    // The rollback brought back the rows of the previous run; the budget is
    // empty after a failed or stopped run.
    try {
        ClsGzb();
    } catch (const DbError& e) {
        if (!m_failure)
            m_failure = e;
    }
    return false;
}

void WageBudget::AddAGz(PreparedStatement& row, const SelectionEntry& e, const PieceWageAmounts& a,
                        const QString& made) {
    row.exec({{QStringLiteral(":bh"), e.bh},
              {QStringLiteral(":xm"), e.xm},
              {QStringLiteral(":cjdm"), e.cjdm},
              {QStringLiteral(":jjgz"), QVariant::fromValue(a.jjgz)},
              {QStringLiteral(":jsgz"), QVariant::fromValue(a.jsgz)},
              {QStringLiteral(":kkjb"), QVariant::fromValue(a.kkjb)},
              {kKey, m_key},
              {QStringLiteral(":ysrq"), made}});
}

QString WageBudget::resultSql() const {
    return QStringLiteral("SELECT bh, xm, cjdm, 计件工资, 计时工资, 扣款加班, 合计 FROM v_gzb "
                          "WHERE ysbh = :ysbh ORDER BY bh");
}

SqlParams WageBudget::resultParams() const {
    return {{kKey, m_key}};
}
