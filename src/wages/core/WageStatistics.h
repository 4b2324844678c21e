#pragma once

#include "DbQuery.h"
#include "Money.h"
#include "RecordAmounts.h"
#include "WageRange.h"

#include <QList>
#include <QString>

class DbConnection;

// One workshop's line of the workshop statistic: the unpaid wages booked to
// it, unrounded.
struct WorkshopWages {
    QString dm; // workshop code
    QString mc; // workshop name
    Money piece;
    Money time;
    Money deduction; // deductions (negative) and overtime (positive)
    Money amount(RecordKind kind) const;
    Money total() const { return piece + time + deduction; }
};

// 车间未开工资情况统计: every workshop of the list, by code, with the sums of
// the unpaid records booked to it (by the workshop code stored on each
// record) whose work date lies in `range`, by kind. The figures are exactly
// those of GetJjgz, GetJsgz and GetKkjb, computed with one grouped statement
// per kind over the account set; a kind whose statement fails gives
// kWorkshopTotalFailed in every workshop's column. Nothing is written.
// Throws DbError when the workshops cannot be read.
QList<WorkshopWages> WorkshopWageStatistic(DbConnection& account, const WageRange& range);

// One line of the product statistic: the piece-work records of one product
// and process.
struct ProductWages {
    QString pmdm;             // product code; null for records without one
    QString mc;               // product name
    QString gxdm;             // process code; null for records without one
    qint64 quantityUnits = 0; // the quantity in ten-thousandths
    Money amount;             // each record's quantity × price at four decimals, added exactly
    double quantity() const { return double(quantityUnits) / Money::kScale; }
};

// 按品种统计计件工资: the piece-work records whose work date lies in `range`
// (only the unpaid ones with `unpaidOnly`), grouped by product and process,
// ordered by product code, name and process code; quantities and amounts
// are added exactly, each record's amount taken as a payment takes it.
// One grouped statement over the record table, the names looked up per
// line. Throws DbError.
QList<ProductWages> ProductWageStatistic(DbConnection& account, const WageRange& range, bool unpaidOnly);
// Its statement, over :qsrq and :jzrq.
QString ProductWageStatisticSql(bool unpaidOnly);

// The records behind one figure of a statistic, for a list of them: a select
// with its bound values and an order by its column names. Each select gives
// 金额, the record's amount at four decimals as the figure added it, and
// 流水号, the record's key.
struct StatisticRecords {
    QString select;
    SqlParams params;
    QString orderBy;
};

// The unpaid records of `kind` booked to workshop `cjdm` in `range`: what
// its figure of the workshop statistic adds up.
//   Piece:     职工编号, 姓名, 车间代码, 品名代码, 品名, 工序代码, 加工日期, 数量,
//              单价, 金额, 操作人, 录入日期
//   Time:      职工编号, 姓名, 车间代码, 工作日期, 工作小时数, 小时工资, 金额,
//              备注, 操作人, 录入日期
//   Deduction: 职工编号, 姓名, 车间代码, 发生日期, 金额, 备注, 操作人, 录入日期
StatisticRecords WorkshopRecords(RecordKind kind, const QString& cjdm, const WageRange& range);
// The records of all three kinds behind a workshop's 合计: 类别 (计件, 计时,
// 扣款加班), 职工编号, 姓名, 车间代码, 日期, 金额, 备注, 操作人, 录入日期.
StatisticRecords WorkshopTotalRecords(const QString& cjdm, const WageRange& range);
// The piece-work records behind one line of the product statistic: the
// piece columns above and 批次 (the batch that paid a paid record).
StatisticRecords ProductRecords(const ProductWages& line, const WageRange& range, bool unpaidOnly);
