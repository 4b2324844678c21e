/*
 * Checks a piece-work entry and saves it as one record. CheckPieceWorkEntry runs a fixed, ordered
 * list of box checks and stops at the first one that fails, naming the box that should get the
 * focus. SavePieceWork runs those checks first. Inside one immediate write transaction it then
 * tests the entered quantity against the plan line, inserts the record, rewrites the line's
 * finished flag and commits. A DbError leaves the result Failed.
 */
#include "PieceWorkSave.h"

#include "DbConnection.h"
#include "DbError.h"
#include "JjgzRecord.h"
#include "NumberText.h"
#include "TDataModule1.h"
#include "TWorkPlan.h"

#include <functional>

namespace {

// One check: a test on the whole entry, the message shown when it fails, and the box that takes
// the focus.
struct BoxCheck {
    std::function<bool(const PieceWorkEntry&)> passes;
    QString message;
    EntryBox focus;
};

bool filled(const QString& text) {
    return !text.trimmed().isEmpty();
}

// The order decides which message wins. A quantity that is missing is reported before one that is
// not a number, and only a numeric quantity reaches the above-zero test.
const QList<BoxCheck>& boxChecks() {
    static const QList<BoxCheck> checks = {
        {[](const PieceWorkEntry& e) { return !e.employeeName.isEmpty(); },
         QStringLiteral("不存在您录入的职工编号!"), EntryBox::Employee},
        {[](const PieceWorkEntry& e) { return filled(e.quantity); }, QStringLiteral("请录入数量!"),
         EntryBox::Quantity},
        // A price the program put there is always a number; one that is not
        // counts as no price.
        {[](const PieceWorkEntry& e) { return isNumberText(e.unitPrice); }, QStringLiteral("请设置单价!"),
         EntryBox::Process},
        {[](const PieceWorkEntry& e) { return filled(e.productName); },
         QStringLiteral("请正确选择生产计划代码！您选择的代码并不存在！"), EntryBox::Plan},
        {[](const PieceWorkEntry& e) { return filled(e.processName); },
         QStringLiteral("请正确选择工序，您录入的工序不存在于当前产品中"), EntryBox::Process},
        {[](const PieceWorkEntry& e) { return isNumberText(e.quantity); }, QStringLiteral("数量录入错误!"),
         EntryBox::Quantity},
        {[](const PieceWorkEntry& e) { return numberFromText(e.quantity).value_or(0) > 0; },
         QStringLiteral("数量应大于0！"), EntryBox::Quantity},
    };
    return checks;
}

} // namespace

std::optional<EntryRefusal> CheckPieceWorkEntry(const PieceWorkEntry& entry) {
    for (const BoxCheck& check : boxChecks()) {
        if (!check.passes(entry))
            return EntryRefusal{check.message, check.focus};
    }
    return std::nullopt;
}

void RewritePlanLineFlag(TDataModule1& dm, const QString& planCode, const QString& productCode) {
    TWorkPlan line(dm);
    line.fID = planCode;
    line.fPmdm = productCode;
    line.GetJhxx();
    // GetJhxx clears the product of a line that does not exist.
    if (line.fPmdm.isEmpty())
        return;
    // The flag is written in both cases, so a line that no longer counts as finished also gets its
    // flag rewritten.
    if (line.IsEnd())
        line.WriEndTag();
    else
        line.WriNotEndTag();
}

PieceWorkSaveResult SavePieceWork(TDataModule1& dm, const PieceWorkEntry& entry) {
    PieceWorkSaveResult result;
    if (const auto refusal = CheckPieceWorkEntry(entry)) {
        result.outcome = PieceWorkSaveResult::Refused;
        result.refusal = *refusal;
        return result;
    }
    // Both texts passed isNumberText in the checks above, and these dereferences depend on that.
    const double quantity = *numberFromText(entry.quantity);
    const double price = *numberFromText(entry.unitPrice);
    try {
        // Taken at once, so the quantity already entered cannot change between the plan check and
        // the insert.
        Transaction transaction(dm.ADOConnection1, DbConnection::Lock::Immediate);
        TWorkPlan line(dm);
        line.fID = entry.planCode;
        line.fPmdm = entry.productCode;
        const double entered = line.GetLrsl(entry.processCode);
        line.GetJhxx();
        // Example: with 80 already entered, an amount of 100 and 30 typed, 110 > 100 refuses.
        // Typing 20 reaches exactly 100 and saves. Returning here leaves without committing.
        if (entered + quantity > line.famount) {
            result.outcome = PieceWorkSaveResult::Refused;
            result.refusal = {kOverPlanMessage, EntryBox::Quantity, true};
            return result;
        }
        ist_a_jjgz(dm, {entry.employeeSerial, entry.planCode, entry.productCode, entry.processCode,
                        entry.workshopCode, entry.operatorName, entry.workDate, quantity, price});
        RewritePlanLineFlag(dm, entry.planCode, entry.productCode);
        transaction.commit();
    } catch (const DbError& e) {
        result.error = e.text();
        result.failure = e;
        return result;
    }
    result.outcome = PieceWorkSaveResult::Saved;
    return result;
}
