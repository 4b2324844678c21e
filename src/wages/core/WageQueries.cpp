/*
 * Builds the SQL of the wage query windows over the sfgzb paid rows and the three record tables,
 * and runs directly the few that return one value or a short list. A Paid picks an employee's
 * records either by one batch number or by every batch the employee has in a wage month.
 * paidCondition and paidParams go together: the condition uses :bh and :key, and the params bind
 * both.
 */
#include "WageQueries.h"

#include "DbQuery.h"

namespace WageQueries {

namespace {

// coalesce counts a null part as 0, so a row with one null column still totals its other two parts
// instead of giving null.
const QString kAmountSum = QStringLiteral("coalesce(jjgz, 0) + coalesce(jsgz, 0) + coalesce(kkjb, 0)");

// The employee's records marked with the batch, or with any batch the
// employee was paid in during the month.
QString paidCondition(const Paid& paid) {
    // The subquery turns the employee number into zgqk.xh, which is the key the record tables
    // store. An unknown number yields null, which matches no record.
    QString condition = QStringLiteral("zgxh = (select xh from zgqk where bh = :bh) and ");
    if (paid.by == Paid::By::Batch)
        return condition + QStringLiteral("pc = :key");
    // In month mode the condition takes every batch in which this employee has a sfgzb row with ny
    // = :key, and shows the records of all those batches together.
    return condition + QStringLiteral("pc in (select pc from sfgzb where ny = :key and bh = :bh)");
}

SqlParams paidParams(const Paid& paid) {
    return {{QStringLiteral(":bh"), paid.bh}, {QStringLiteral(":key"), paid.key}};
}

} // namespace

QString batches() {
    return QStringLiteral("select pc as 工资表, count(bh) as 人数, sum(") + kAmountSum +
           QStringLiteral(") as 金额合计 from sfgzb group by pc");
}

QString batchRows() {
    return QStringLiteral(
               "select bh as 职工编号, xm as 姓名, cjdm as 车间代码, jjgz as 计件工资, jsgz as 计时工资, "
               "kkjb as 扣款加班, ") +
           kAmountSum + QStringLiteral(" as 合计, '      ' as 领取人, pc as 批次 from sfgzb where pc = :pc");
}

QString paidRows() {
    return QStringLiteral("select * from v_sfgzb");
}

QList<MonthTotal> monthTotals(DbConnection& connection, int months) {
    DbQuery q(connection);
    OpenSql(
        QStringLiteral("select ny, sum(") + kAmountSum +
            QStringLiteral(") from sfgzb where ny is not null group by ny order by ny desc limit :months"),
        q, {{QStringLiteral(":months"), months}});
    QList<MonthTotal> totals;
    // The query returns the newest months first, at most :months of them. Prepending reverses that
    // order, so 202403, 202402 becomes 202402, 202403.
    for (; !q.eof(); q.next())
        totals.prepend({q.asString(0), q.asCurrency(1)});
    return totals;
}

Statement records(Kind kind, const Paid& paid) {
    Statement s;
    s.params = paidParams(paid);
    // The same condition is added to whichever kind's select follows, so the one params list fits
    // all three.
    const QString where = QStringLiteral(" where ") + paidCondition(paid);
    switch (kind) {
    case Kind::Piece:
        s.select =
            QStringLiteral("select jhdm as 计划代码, pmdm as 品名代码, gxdm as 工序代码, cjdm as 车间代码, "
                           "gzrq as 加工日期, lrrq as 录入日期, sl as 数量, dj as 单价, sl * dj as 金额, "
                           "yxbz as 有效标志, czr as 录入人, pc as 批次, xh as 流水号 from jjgzl") +
            where;
        s.orderBy = QStringLiteral("加工日期, 流水号");
        break;
    case Kind::Time:
        s.select =
            QStringLiteral("select cjdm as 车间代码, gzrq as 工作日期, gzsj as 工作时长, xsgz as 小时工资, "
                           "gzsj * xsgz as 金额, yxbz as 有效标志, lrrq as 录入日期, bz as 备注, "
                           "czr as 录入人, pc as 批次, xh as 流水号 from jsgzl") +
            where;
        s.orderBy = QStringLiteral("工作日期, 流水号");
        break;
    case Kind::Deduction:
        s.select =
            QStringLiteral("select gzrq as 发生日期, je as 金额, bz as 备注, cjdm as 车间代码, "
                           "yxbz as 有效标志, lrrq as 录入日期, czr as 录入人, pc as 批次, xh as 流水号 "
                           "from kkjb") +
            where;
        s.orderBy = QStringLiteral("发生日期, 流水号");
        break;
    }
    return s;
}

Money paidAmount(DbConnection& connection, Kind kind, const Paid& paid) {
    const QString column = kind == Kind::Piece  ? QStringLiteral("jjgz")
                           : kind == Kind::Time ? QStringLiteral("jsgz")
                                                : QStringLiteral("kkjb");
    // Batch mode compares sfgzb.pc with :key and month mode compares ny. When the employee has no
    // row, coalesce gives 0.
    const QString by = paid.by == Paid::By::Batch ? QStringLiteral("pc") : QStringLiteral("ny");
    DbQuery q(connection);
    OpenSql(
        QStringLiteral("select coalesce(sum(%1), 0) from sfgzb where bh = :bh and %2 = :key").arg(column, by),
        q, paidParams(paid));
    return q.asCurrency(0);
}

QString employeeName(DbConnection& connection, const QString& bh) {
    DbQuery q(connection);
    OpenSql(QStringLiteral("select xm from zgqk where bh = :bh"), q, {{QStringLiteral(":bh"), bh}});
    // When no employee matches, the result is an empty name.
    return q.isEmpty() ? QString() : q.asString(0);
}

} // namespace WageQueries
