#pragma once

#include "DbError.h"
#include "EmployeeSelection.h"
#include "Money.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

class TDataModule1;

// One deduction (negative amount) or overtime (positive amount) record.
struct KkjbEntry {
    qint32 zgxh = 0;
    QString cjdm;
    QString bz;
    QString czr;
    QDateTime gzrq;
    Money je;
};

// ist_a_kkjb: inserts the record with bound values. Throws DbError when the
// database refuses.
void ist_a_kkjb(TDataModule1& dm, const KkjbEntry& entry);

// The message for an amount that is not a number of at most four decimals;
// empty when the text is one.
QString kkjbAmountProblem(const QString& amountText);

// One amount, date and remark for many employees, written in one
// transaction: all records or none.
struct KkjbBatch {
    QString amountText;
    QDateTime gzrq;
    QString bz;
    QString czr;

    struct Result {
        bool ok = false;
        // Why nothing was written (empty after success).
        QString message;
        // The employee the batch stopped at, when it stopped at one.
        QString failedBh;
        // The database error that stopped the batch, for the window to show;
        // message then holds its text followed by kFailed.
        std::optional<DbError> failure;
    };
    inline static const QString kFailed =
        QStringLiteral("批量加班扣款操作失败，请检查是否存在职工无车间信息!");
    inline static const QString kSucceeded = QStringLiteral("批量加班扣款操作成功!");

    // Writes a record for each chosen employee in the given order, with the
    // workshop the employee has in the selection. `saved` is told each
    // employee number once its record is written. An amount that is not a
    // number, an employee without a workshop or one no longer on file, and
    // any refused insert end the batch with nothing written.
    Result run(TDataModule1& dm, const QList<SelectionEntry>& chosen,
               const std::function<void(const QString& bh)>& saved = {}) const;
};
