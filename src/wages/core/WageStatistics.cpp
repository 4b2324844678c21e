/*
 * Builds the workshop and product wage statistics and the record lists behind each of their
 * figures. WorkshopWageStatistic reads the workshop list, then runs one grouped sum per kind and
 * spreads the sums over the lines by code. ProductWageStatistic runs a single grouped statement.
 * The record builders return select text, bound values and an order for a caller to run. They
 * share amountColumn so a listed 金额 is the same figure the sum added. Nothing here writes to the
 * database.
 */
#include "WageStatistics.h"

#include "DbError.h"
#include "WorkshopWages.h"

#include <QHash>

namespace {

// Both bounds are inclusive and are bound from WageRange::params, which is why days() ends at
// 23:59:59.
const QString kRangeCondition = QStringLiteral("r.gzrq >= :qsrq AND r.gzrq <= :jzrq");
const QString kUnpaidCondition = QStringLiteral(" AND r.yxbz = 1");
// A LEFT JOIN keeps records whose zgxh matches no employee; they list with null 职工编号 and 姓名.
const QString kEmployeeJoin = QStringLiteral(" LEFT JOIN zgqk AS z ON z.xh = r.zgxh");

// A record's amount at four decimals, as its figure added it.
QString amountColumn(RecordKind kind) {
    // The real divisor keeps the four decimals of the unit count, e.g. 12345 units list as 1.2345.
    return RecordUnitsExpression(kind, QStringLiteral("r")) + QStringLiteral(" / 10000.0");
}

QString pieceRecordsSelect() {
    // The product name comes from a subquery, so a record whose pmdm has no pinming row still
    // lists, with a null 品名.
    return QStringLiteral("SELECT z.bh AS 职工编号, z.xm AS 姓名, r.cjdm AS 车间代码, r.pmdm AS 品名代码, "
                          "(SELECT p.mc FROM pinming AS p WHERE p.dm = r.pmdm) AS 品名, r.gxdm AS 工序代码, "
                          "r.gzrq AS 加工日期, r.sl AS 数量, r.dj AS 单价, %1 AS 金额, r.pc AS 批次, "
                          "r.czr AS 操作人, r.lrrq AS 录入日期, r.xh AS 流水号 FROM jjgzl AS r")
               .arg(amountColumn(RecordKind::Piece)) +
           kEmployeeJoin;
}

QString timeRecordsSelect() {
    return QStringLiteral("SELECT z.bh AS 职工编号, z.xm AS 姓名, r.cjdm AS 车间代码, r.gzrq AS 工作日期, "
                          "r.gzsj AS 工作小时数, r.xsgz AS 小时工资, %1 AS 金额, r.bz AS 备注, "
                          "r.czr AS 操作人, r.lrrq AS 录入日期, r.xh AS 流水号 FROM jsgzl AS r")
               .arg(amountColumn(RecordKind::Time)) +
           kEmployeeJoin;
}

QString deductionRecordsSelect() {
    return QStringLiteral("SELECT z.bh AS 职工编号, z.xm AS 姓名, r.cjdm AS 车间代码, r.gzrq AS 发生日期, "
                          "%1 AS 金额, r.bz AS 备注, r.czr AS 操作人, r.lrrq AS 录入日期, r.xh AS 流水号 "
                          "FROM kkjb AS r")
               .arg(amountColumn(RecordKind::Deduction)) +
           kEmployeeJoin;
}

// :key is the workshop code; workshopParams binds it together with the range bounds.
const QString kWorkshopCondition =
    QStringLiteral(" WHERE r.cjdm = :key AND ") + kRangeCondition + kUnpaidCondition;

SqlParams workshopParams(const QString& cjdm, const WageRange& range) {
    return SqlParams{{QStringLiteral(":key"), cjdm}} + range.params();
}

} // namespace

// The final return is reached only for a value outside the three enumerators.
Money WorkshopWages::amount(RecordKind kind) const {
    switch (kind) {
    case RecordKind::Piece:
        return piece;
    case RecordKind::Time:
        return time;
    case RecordKind::Deduction:
        return deduction;
    }
    return Money();
}

QList<WorkshopWages> WorkshopWageStatistic(DbConnection& account, const WageRange& range) {
    DbQuery q(account);
    // Every workshop is listed, in code order, including workshops with no records, so the lines
    // come from chejian and not from the sums.
    OpenSql(QStringLiteral("SELECT dm, mc FROM chejian ORDER BY dm"), q);
    QList<WorkshopWages> lines;
    for (q.first(); !q.eof(); q.next())
        lines.append({q.asString(0), q.asString(1), Money(), Money(), Money()});

    // The same query object is reused for each kind, and each kind's pass overwrites only its own
    // column.
    for (RecordKind kind : kRecordKinds) {
        QHash<QString, Money> sums;
        bool failed = false;
        try {
            OpenSql(RecordSumsByKeySql(kind, QStringLiteral("cjdm")), q, range.params());
            for (q.first(); !q.eof(); q.next())
                sums.insert(q.asString(0), Money::fromUnits(q.asInt(1)));
        } catch (const DbError&) {
            // A failing kind is remembered rather than rethrown, so the other kinds are still
            // computed.
            failed = true;
        }
        for (WorkshopWages& line : lines) {
            // A workshop absent from the sums has no records of this kind and gets a default
            // Money.
            const Money sum = failed ? kWorkshopTotalFailed : sums.value(line.dm);
            switch (kind) {
            case RecordKind::Piece:
                line.piece = sum;
                break;
            case RecordKind::Time:
                line.time = sum;
                break;
            case RecordKind::Deduction:
                line.deduction = sum;
                break;
            }
        }
    }
    return lines;
}

// sl is scaled and rounded per record before summing, so quantities add exactly: 1.5 and 2.25 give
// 15000 + 22500 = 37500 units.
QString ProductWageStatisticSql(bool unpaidOnly) {
    // Grouped over the record table alone; the name is looked up once per
    // line (a product code names one product, so the lines are those of a
    // grouping by code, name and process).
    return QStringLiteral(
               "SELECT t.pmdm, (SELECT p.mc FROM pinming AS p WHERE p.dm = t.pmdm) AS mc, t.gxdm, t.sl, t.je "
               "FROM (SELECT pmdm, gxdm, sum(CAST(round(sl * 10000) AS INTEGER)) AS sl, sum(%1) AS je "
               "FROM jjgzl AS r WHERE %2%3 GROUP BY pmdm, gxdm) AS t "
               "ORDER BY t.pmdm, mc, t.gxdm")
        .arg(RecordUnitsExpression(RecordKind::Piece), kRangeCondition,
             unpaidOnly ? kUnpaidCondition : QString());
}

QList<ProductWages> ProductWageStatistic(DbConnection& account, const WageRange& range, bool unpaidOnly) {
    DbQuery q(account);
    OpenSql(ProductWageStatisticSql(unpaidOnly), q, range.params());
    QList<ProductWages> lines;
    for (q.first(); !q.eof(); q.next())
        lines.append({q.asString(0), q.asString(1), q.asString(2), q.asInt(3), Money::fromUnits(q.asInt(4))});
    return lines;
}

StatisticRecords WorkshopRecords(RecordKind kind, const QString& cjdm, const WageRange& range) {
    switch (kind) {
    case RecordKind::Piece:
        return {pieceRecordsSelect() + kWorkshopCondition, workshopParams(cjdm, range),
                QStringLiteral("加工日期, 流水号")};
    case RecordKind::Time:
        return {timeRecordsSelect() + kWorkshopCondition, workshopParams(cjdm, range),
                QStringLiteral("工作日期, 流水号")};
    case RecordKind::Deduction:
        return {deductionRecordsSelect() + kWorkshopCondition, workshopParams(cjdm, range),
                QStringLiteral("发生日期, 流水号")};
    }
    // Reached only for a value outside the three enumerators; it yields an empty select.
    return {};
}

// QString::arg replaces every %2, so the kind's number both fills 顺序 and suffixes the
// placeholders. For example, kind 1 binds :key1, :qsrq1 and :jzrq1.
StatisticRecords WorkshopTotalRecords(const QString& cjdm, const WageRange& range) {
    // The three kinds in common columns; each part binds its own values.
    const QString part =
        QStringLiteral("SELECT '%1' AS 类别, %2 AS 顺序, z.bh AS 职工编号, z.xm AS 姓名, r.cjdm AS 车间代码, "
                       "r.gzrq AS 日期, %3 AS 金额, %4 AS 备注, r.czr AS 操作人, r.lrrq AS 录入日期, "
                       "r.xh AS 流水号 FROM %5 AS r") +
        kEmployeeJoin + QStringLiteral(" WHERE r.cjdm = :key%2 AND r.gzrq >= :qsrq%2 AND r.gzrq <= :jzrq%2") +
        kUnpaidCondition;
    const QString captions[] = {QStringLiteral("计件"), QStringLiteral("计时"), QStringLiteral("扣款加班")};
    QStringList parts;
    SqlParams params;
    for (RecordKind kind : kRecordKinds) {
        // captions is indexed by int(kind), so its order must follow RecordKind's numbering.
        const int i = int(kind);
        const QString n = QString::number(i);
        parts << QString(part).arg(
            captions[i], n, amountColumn(kind),
            kind == RecordKind::Piece ? QStringLiteral("NULL") : QStringLiteral("r.bz"), RecordTable(kind));
        params += {{QStringLiteral(":key") + n, cjdm},
                   {QStringLiteral(":qsrq") + n, range.from},
                   {QStringLiteral(":jzrq") + n, range.to}};
    }
    // 顺序 after 日期 puts the kinds of one date in RecordKind order, and 流水号 orders records within a
    // kind.
    return {parts.join(QStringLiteral(" UNION ALL ")), params, QStringLiteral("日期, 顺序, 流水号")};
}

StatisticRecords ProductRecords(const ProductWages& line, const WageRange& range, bool unpaidOnly) {
    SqlParams params = range.params();
    QString where = QStringLiteral(" WHERE ");
    // A line without a product or process holds the records without one.
    if (line.pmdm.isNull()) {
        where += QStringLiteral("r.pmdm IS NULL");
    } else {
        where += QStringLiteral("r.pmdm = :pmdm");
        params.append({QStringLiteral(":pmdm"), line.pmdm});
    }
    if (line.gxdm.isNull()) {
        where += QStringLiteral(" AND r.gxdm IS NULL");
    } else {
        where += QStringLiteral(" AND r.gxdm = :gxdm");
        params.append({QStringLiteral(":gxdm"), line.gxdm});
    }
    where += QStringLiteral(" AND ") + kRangeCondition;
    // Without unpaidOnly, paid records are listed too, matching ProductWageStatisticSql(false).
    if (unpaidOnly)
        where += kUnpaidCondition;
    return {pieceRecordsSelect() + where, params, QStringLiteral("加工日期, 流水号")};
}
