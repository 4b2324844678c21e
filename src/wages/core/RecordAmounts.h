#pragma once

#include <QString>

class SqlDialect;

// The three kinds of work record that piece-class wages are made of, and the
// statements over their unpaid records in a range that the computation, the
// workshop totals and the payment's marks share, so that a mark touches
// exactly the records a sum counted.
// The values index the kinds in the order below.
enum class RecordKind { Piece = 0, Time = 1, Deduction = 2 };
inline constexpr RecordKind kRecordKinds[] = {RecordKind::Piece, RecordKind::Time, RecordKind::Deduction};

// jjgzl, jsgzl or kkjb.
QString RecordTable(RecordKind kind);
// "select" of the sum, in whole ten-thousandths of a yuan (an integer; null
// when no record counts), of the unpaid records whose `keyColumn` equals :key
// and whose work date lies in :qsrq..:jzrq. Each record's amount is taken at
// four decimals, rounded half away from zero, before it is added.
QString RecordSumSql(RecordKind kind, const QString& keyColumn);
// The same sums for every value of `keyColumn` at once: one row per value
// that has unpaid records in :qsrq..:jzrq, the value and its sum, from one
// grouped statement.
QString RecordSumsByKeySql(RecordKind kind, const QString& keyColumn);
// One record's amount in whole ten-thousandths of a yuan, rounded as
// RecordSumSql rounds it before adding, over the kind's table (its columns
// unqualified or qualified by `alias` when one is given): what a list of the
// records behind a sum shows, so that its total is that sum to the
// ten-thousandth.
QString RecordUnitsExpression(RecordKind kind, const QString& alias = QString());
// The amount of one record of the kind in whole hundred-millionths of a
// yuan (quantity and price each at four decimals), as RecordSumSql sums it.
QString RecordAmountExpression(RecordKind kind);
// Marks the same records of employee :key paid in batch :pc.
QString RecordMarkSql(RecordKind kind);
// Marks the same records of every employee in :keys (zgxh, bound as the
// dialect's id list) paid in batch :pc, in one statement that walks them in
// storage order.
QString RecordMarkAllSql(RecordKind kind, const SqlDialect& dialect);
