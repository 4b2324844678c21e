/*
 * Writes deduction and overtime records into kkjb, one at a time or as a batch. The batch checks
 * the amount text, looks each chosen employee up by number and inserts a record per employee
 * inside one transaction that is committed only after the last insert. kkjbAmountProblem supplies
 * the amount messages for both paths.
 */
#include "KkjbRecord.h"

#include "DbConnection.h"
#include "DbError.h"
#include "DbQuery.h"
#include "NumberText.h"
#include "RecordInput.h"
#include "TDataModule1.h"
#include "TZg.h"

void ist_a_kkjb(TDataModule1& dm, const KkjbEntry& entry) {
    DbQuery q(dm.ADOConnection1);
    ExecSql(QStringLiteral("insert into kkjb(zgxh, cjdm, gzrq, je, bz, czr) "
                           "values(:zgxh, :cjdm, :gzrq, :je, :bz, :czr)"),
            q,
            {{QStringLiteral(":zgxh"), entry.zgxh},
             {QStringLiteral(":cjdm"), entry.cjdm},
             {QStringLiteral(":gzrq"), entry.gzrq},
             {QStringLiteral(":je"), entry.je.toDouble()},
             {QStringLiteral(":bz"), entry.bz},
             {QStringLiteral(":czr"), entry.czr}});
}

// A valid amount gives no message. A number with too many decimals is told so, anything else is
// told it is not a number, and both messages show the trimmed text.
QString kkjbAmountProblem(const QString& amountText) {
    if (moneyFromText(amountText))
        return {};
    if (isNumberText(amountText))
        return QStringLiteral("金额“%1”最多只能有四位小数!").arg(amountText.trimmed());
    return QStringLiteral("金额“%1”不是数字，请录入数字（扣款为负值）!").arg(amountText.trimmed());
}

// The amount is checked inside the transaction but before any insert, so a bad amount returns with
// nothing written.
KkjbBatch::Result KkjbBatch::run(TDataModule1& dm, const QList<SelectionEntry>& chosen,
                                 const std::function<void(const QString&)>& saved) const {
    Result result;
    try {
        // The guard rolls back whatever was written when the batch stops.
        Transaction transaction(dm.ADOConnection1);
        const std::optional<Money> amount = moneyFromText(amountText);
        if (!amount) {
            result.message = QStringLiteral("批量加班扣款操作没有进行：") + kkjbAmountProblem(amountText);
            return result;
        }
        for (const SelectionEntry& employee : chosen) {
            // failedBh is set before each employee's checks so that any stop names that employee,
            // and it is cleared again after a commit.
            result.failedBh = employee.bh;
            if (employee.cjdm.trimmed().isEmpty()) {
                result.message = kFailed;
                return result;
            }
            TZg zg(dm);
            zg.fbh = employee.bh;
            zg.GetZgxx();
            // fxh stays 0 when GetZgxx finds no employee under the number.
            if (zg.fxh == 0) {
                result.message = QStringLiteral("职工编号%1已不存在，").arg(employee.bh) + kFailed;
                return result;
            }
            ist_a_kkjb(dm, {zg.fxh, employee.cjdm, bz, czr, gzrq, *amount});
            // An employee reported to saved is still undone when a later employee or the commit
            // stops the batch.
            if (saved)
                saved(employee.bh);
        }
        transaction.commit();
    } catch (const DbError& e) {
        result.message = e.text() + QStringLiteral("\r\n") + kFailed;
        result.failure = e;
        return result;
    }
    result.ok = true;
    result.failedBh.clear();
    return result;
}
