#include "PaymentRun.h"

#include "BatchNumber.h"
#include "DbConnection.h"
#include "DbError.h"
#include "PieceWages.h"
#include "PreparedStatement.h"
#include "RecordAmounts.h"
#include "SqlDialect.h"
#include "TDataModule1.h"

#include <QMap>
#include <QSet>

#include <memory>
#include <optional>

namespace {

// The employee as the payment loads him by number; xh 0 when no employee has it.
struct Payee {
    qint32 xh = 0;
    QString xm;
    QString cjdm;
};

// The statements of one run, prepared once inside its transaction.
class PaymentStatements {
public:
    explicit PaymentStatements(DbConnection& account)
        : m_account(account),
          m_employee(account, QStringLiteral("SELECT xh, xm, cjdm FROM zgqk WHERE bh = :bh")),
          m_sums(account),
          m_row(account, QStringLiteral("INSERT INTO sfgzb (bh, xm, cjdm, jjgz, jsgz, kkjb, pc, ny) "
                                        "VALUES (:bh, :xm, :cjdm, :jjgz, :jsgz, :kkjb, :pc, :ny)")),
          m_savepoint(account, QStringLiteral("SAVEPOINT payment_employee")),
          m_release(account, QStringLiteral("RELEASE payment_employee")),
          m_rollback(account, QStringLiteral("ROLLBACK TO payment_employee")) {
        for (RecordKind kind : kRecordKinds)
            m_marks.push_back(std::make_unique<PreparedStatement>(account, RecordMarkSql(kind)));
    }

    Payee payee(const QString& bh) {
        const QVariantList row = m_employee.firstRow({{QStringLiteral(":bh"), bh}});
        if (row.isEmpty())
            return {};
        return {qint32(row[0].toLongLong()), row[1].toString(), row[2].toString()};
    }

    PieceWageAmounts amounts(qint32 xh, const WageRange& range, int mode) {
        return m_sums.gzjs(xh, range, mode);
    }

    // The employee's row.
    void addRow(const QString& bh, const Payee& payee, const PieceWageAmounts& a, const QString& batch,
                const PaymentRun::Settings& settings) {
        m_row.exec({{QStringLiteral(":bh"), bh},
                    {QStringLiteral(":xm"), payee.xm},
                    {QStringLiteral(":cjdm"), payee.cjdm},
                    {QStringLiteral(":jjgz"), QVariant::fromValue(a.jjgz)},
                    {QStringLiteral(":jsgz"), QVariant::fromValue(a.jsgz)},
                    {QStringLiteral(":kkjb"), QVariant::fromValue(a.kkjb)},
                    {QStringLiteral(":pc"), batch},
                    {QStringLiteral(":ny"), settings.month}});
    }

    // The marks of exactly the records gzjs counted for the employees `xhs`,
    // one statement per record table.
    void markAll(const QList<qint32>& xhs, const QString& batch, const WageRange& range) {
        const SqlDialect& dialect = m_account.dialect();
        SqlParams params = range.params();
        params.append({QStringLiteral(":keys"), dialect.idListValue({xhs.begin(), xhs.end()})});
        params.append({QStringLiteral(":pc"), batch});
        for (RecordKind kind : kRecordKinds)
            PreparedStatement(m_account, RecordMarkAllSql(kind, dialect)).exec(params);
    }

    // Gzff: the payment of one employee, the fallback when marking all at
    // once fails: the same marks for the employee `xh` alone.
    void Gzff(qint32 xh, const QString& batch, const WageRange& range) {
        SqlParams params = range.params();
        params.append({QStringLiteral(":key"), xh});
        params.append({QStringLiteral(":pc"), batch});
        for (const auto& mark : m_marks)
            mark->exec(params);
    }

    void removeRow(const QString& bh, const QString& batch) {
        PreparedStatement(m_account, QStringLiteral("DELETE FROM sfgzb WHERE pc = :pc AND bh = :bh"))
            .exec({{QStringLiteral(":pc"), batch}, {QStringLiteral(":bh"), bh}});
    }

    void savepoint() { m_savepoint.exec({}); }
    void release() { m_release.exec({}); }
    void undo() {
        m_rollback.exec({});
        m_release.exec({});
    }

private:
    DbConnection& m_account;
    PreparedStatement m_employee;
    PieceWageSums m_sums;
    PreparedStatement m_row;
    std::vector<std::unique_ptr<PreparedStatement>> m_marks;
    PreparedStatement m_savepoint;
    PreparedStatement m_release;
    PreparedStatement m_rollback;
};

} // namespace

PaymentRun::PaymentRun(TDataModule1& dm, Settings settings) : m_dm(dm), m_settings(std::move(settings)) {}

QString PaymentRun::computationFailed(const QString& bh, const QString& xm) {
    return QStringLiteral("编号:") + bh + QStringLiteral("姓名:") + xm + QStringLiteral("的工资计算失败!");
}

QString PaymentRun::paymentFailed(const QString& bh, const QString& xm, const QString& error) {
    return QStringLiteral("编号:") + bh + QStringLiteral("姓名:") + xm +
           QStringLiteral("工资发放失败!错误信息：") + error;
}

PaymentRun::Outcome PaymentRun::run(const QList<SelectionEntry>& employees, const Progress& progress) {
    Outcome outcome;
    DbConnection& account = m_dm.ADOConnection1;
    // One transaction rewrites every unpaid record of the selected employees.
    std::unique_ptr<SqlDialect::BulkWrite> tuning;
    std::optional<Transaction> transaction;
    try {
        account.ensureOpen();
        tuning = account.dialect().tuneForBulkWrite(account);
        transaction.emplace(account, DbConnection::Lock::Immediate);
    } catch (const DbError& e) {
        outcome.message = QStringLiteral("无法开始工资发放，没有发放任何工资：") + e.text();
        return outcome;
    }
    try {
        outcome.batch = FreeBatchNumber(account, m_settings.batch);
        PaymentStatements statements(account);
        // The employees with a row, in the order of the list, and the error
        // lines by the employee's place in the list.
        struct Paid {
            int index;
            QString bh;
            Payee payee;
        };
        QList<Paid> paid;
        QSet<qint32> paidXhs;
        QMap<int, QString> failures;
        const int total = int(employees.size());
        for (int i = 0; i < total; ++i) {
            const SelectionEntry& employee = employees[i];
            statements.savepoint();
            Payee payee;
            QString failure;
            try {
                payee = statements.payee(employee.bh);
                const PieceWageAmounts amounts =
                    statements.amounts(payee.xh, m_settings.range, m_settings.mode);
                // An employee whose amounts add up to 0 gets no row and keeps
                // his records unpaid; one listed twice is paid once.
                if (amounts.total() != Money() && !paidXhs.contains(payee.xh)) {
                    try {
                        statements.addRow(employee.bh, payee, amounts, outcome.batch, m_settings);
                        paid.append({i, employee.bh, payee});
                        paidXhs.insert(payee.xh);
                    } catch (const DbError& e) {
                        failure = paymentFailed(employee.bh, payee.xm, e.text());
                    }
                }
            } catch (const DbError&) {
                failure = computationFailed(employee.bh, payee.xm);
            }
            if (failure.isEmpty()) {
                statements.release();
            } else {
                failures.insert(i, failure);
                statements.undo();
            }
            if (progress && !progress(i + 1, total + 1)) {
                transaction.reset();
                outcome.kind = Outcome::Cancelled;
                outcome.paidEmployees = 0;
                return outcome;
            }
        }
        // The records of every paid employee are marked together: one
        // statement per table walks them in storage order, where marking
        // employee by employee visits the table and its indexes at random.
        // Nothing else has written since the sums were read, so the marks
        // touch exactly the records counted. When a mark fails, the marks are
        // made again employee by employee, and an employee whose marks fail
        // loses his row and is listed.
        QList<qint32> xhs;
        for (const Paid& p : paid)
            xhs.append(p.payee.xh);
        statements.savepoint();
        try {
            statements.markAll(xhs, outcome.batch, m_settings.range);
            statements.release();
        } catch (const DbError&) {
            statements.undo();
            for (const Paid& p : std::as_const(paid)) {
                statements.savepoint();
                try {
                    statements.Gzff(p.payee.xh, outcome.batch, m_settings.range);
                    statements.release();
                } catch (const DbError& e) {
                    statements.undo();
                    statements.removeRow(p.bh, outcome.batch);
                    failures.insert(p.index, paymentFailed(p.bh, p.payee.xm, e.text()));
                    xhs.removeOne(p.payee.xh);
                }
            }
        }
        outcome.paidEmployees = int(xhs.size());
        outcome.errors = failures.values();
        if (progress && !progress(total + 1, total + 1)) {
            transaction.reset();
            outcome.kind = Outcome::Cancelled;
            outcome.paidEmployees = 0;
            outcome.errors.clear();
            return outcome;
        }
    } catch (const DbError& e) {
        transaction.reset();
        outcome.paidEmployees = 0;
        outcome.message = QStringLiteral("工资发放未能完成，没有发放任何工资：") + e.text();
        return outcome;
    }
    try {
        transaction->commit();
    } catch (const DbError& e) {
        transaction.reset();
        outcome.paidEmployees = 0;
        outcome.message = QStringLiteral("工资发放未能完成，没有发放任何工资：") + e.text();
        return outcome;
    }
    outcome.kind = Outcome::Paid;
    // A payment rewrites many records: the planner's figures follow. The
    // payment is made whether or not they can be brought up to date.
    try {
        account.dialect().keepStatistics(account, 100);
    } catch (const DbError&) {
    }
    return outcome;
}
