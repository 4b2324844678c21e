#pragma once

#include "DbQuery.h"
#include "Money.h"

#include <QString>

class DbConnection;

// The statements of the wage query windows: the payment batches and their
// rows, what makes up one employee's pay in a batch (or in every batch of a
// wage month), and the paid rows. Values are bound; the windows run them
// through the kit's query panes.
namespace WageQueries {

// The batches, newest number first: 工资表 (the batch number), 人数, 金额合计.
QString batches();
inline const QString kBatchOrder = QStringLiteral("工资表 desc");
// The rows of the batch bound as ":pc": 职工编号, 姓名, 车间代码, 计件工资,
// 计时工资, 扣款加班, 合计, 领取人 (blank), 批次.
QString batchRows();
// The paid rows of every batch (the view v_sfgzb): 编号, 姓名, 车间代码, 计件工资,
// 计时工资, 扣款加班, 合计, 领取人, 批次.
QString paidRows();
inline const QString kPaidRowsOrder = QStringLiteral("车间代码, 编号");

// The monthly totals of the last `months` wage months that have batches,
// oldest first.
struct MonthTotal {
    QString month; // yyyymm
    Money total;
};
QList<MonthTotal> monthTotals(DbConnection& connection, int months);

// The records one employee was paid for: in one batch, or in every batch
// of a wage month (the piece-class columns of the monthly sheet).
struct Paid {
    enum class By { Batch, Month };
    By by = By::Batch;
    QString key; // the batch number, or the month yyyymm
    QString bh;  // employee number
};
// The three kinds of record, each with its amount column 金额 and the
// column of the paid row (or the sheet's item) it makes up.
enum class Kind { Piece, Time, Deduction };
// The records of one kind behind `paid`: the select (no order) with its
// bound values and its order.
struct Statement {
    QString select;
    SqlParams params;
    QString orderBy;
};
Statement records(Kind kind, const Paid& paid);
// The amount `paid` holds for the kind: the sum of the paid rows' column
// (jjgz, jsgz or kkjb) of the batch or of the month's batches.
Money paidAmount(DbConnection& connection, Kind kind, const Paid& paid);
// The name of the employee numbered `bh` (empty when there is none).
QString employeeName(DbConnection& connection, const QString& bh);

} // namespace WageQueries
