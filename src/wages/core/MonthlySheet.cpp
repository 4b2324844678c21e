/*
 * Builds, reads and explains the monthly wage sheet: ygzffb rows of employee, item, amount and
 * month, with the month's item names in nygzdmb. make runs in one transaction: it drops the
 * month's old sheet and unmarks its attendance records, recomputes the seniority and attendance
 * amounts into gdgz, copies working employees' fixed wages with deductions negated, snapshots the
 * item names, and optionally adds piece-wage totals from sfgzb. columns and crossTab turn the
 * month's items into a pivot query that read loads into rows. explainItem recomputes one cell from
 * today's parameters and describes it in Chinese.
 */
#include "MonthlySheet.h"

#include "DbConnection.h"
#include "DbError.h"
#include "DbQuery.h"
#include "FixedWages.h"
#include "PreparedStatement.h"
#include "TZg.h"

#include <QHash>

namespace MonthlySheet {

namespace {

// The zgqk.zt value of employees still working; only they get rows in the sheet.
const QString kWorking = QStringLiteral("在职");

SqlParams monthParams(const WageMonth& month) {
    return {{QStringLiteral(":ny"), month.text()}};
}

qint64 count(DbConnection& connection, const QString& sql, const SqlParams& params) {
    DbQuery q(connection);
    OpenSql(sql, q, params);
    // An empty result counts as 0.
    return q.isEmpty() ? 0 : q.asInt(0);
}

// The hire date of every employee number found exactly once (the number is
// unique, so every number found), an invalid date for one without.
QHash<QString, QDateTime> hireDates(DbConnection& connection) {
    QHash<QString, QDateTime> dates;
    DbQuery q(connection);
    // Callers tell a number absent from the map (constFind fails) from one present with an invalid
    // date; AttendanceWage treats these cases differently.
    OpenSql(QStringLiteral("select bh, gzsj from zgqk"), q);
    for (; !q.eof(); q.next())
        dates.insert(q.asString(0), q.asDateTime(1));
    return dates;
}

// The employee numbers holding fixed wage item `item`, each once.
QStringList holders(DbConnection& connection, const QString& item) {
    QStringList numbers;
    DbQuery q(connection);
    // distinct keeps one amount per employee; storeAmounts then writes it to every row he holds of
    // the item.
    OpenSql(QStringLiteral("select distinct zgbh from gdgz where gzxmdm = :item and zgbh is not null"), q,
            {{QStringLiteral(":item"), item}});
    for (; !q.eof(); q.next())
        numbers << q.asString(0);
    return numbers;
}

// Stores each employee's amount of item `item` in the fixed wages.
void storeAmounts(DbConnection& connection, const QString& item,
                  const QList<QPair<QString, Money>>& amounts) {
    // Prepared once and executed per employee; the match on number and item updates all of his
    // rows of the item.
    PreparedStatement update(connection,
                             QStringLiteral("update gdgz set je = :je where zgbh = :bh and gzxmdm = :item"));
    for (const auto& [bh, amount] : amounts)
        update.exec({{QStringLiteral(":je"), amount.toDouble()},
                     {QStringLiteral(":bh"), bh},
                     {QStringLiteral(":item"), item}});
}

// The seniority wage of every employee holding the item, computed from one
// read of the parameters and the hire dates; an unchanged amount when a
// parameter row is missing.
void computeSeniorityWages(DbConnection& connection, const QHash<QString, QDateTime>& hired,
                           const QDateTime& now) {
    const QStringList numbers = holders(connection, FixedWages::kSeniorityItem);
    if (numbers.isEmpty())
        return;
    // Parameters are read only when someone holds the item; when they are missing, stored amounts
    // are left as they are.
    const std::optional<FixedWages::SeniorityParameters> parameters =
        FixedWages::ReadSeniorityParameters(connection);
    if (!parameters)
        return;
    QList<QPair<QString, Money>> amounts;
    for (const QString& bh : numbers)
        amounts.append({bh, FixedWages::SeniorityWage(*parameters, hired.value(bh), now)});
    storeAmounts(connection, FixedWages::kSeniorityItem, amounts);
}

// The attendance wage of the month of every employee holding the item, from
// one read of the month's unused records and one of the parameters; then
// those records are marked as used by the month's sheet.
void computeAttendanceWages(DbConnection& connection, const WageMonth& month,
                            const QHash<QString, QDateTime>& hired, const QDateTime& now) {
    const QStringList numbers = holders(connection, FixedWages::kAttendanceItem);
    if (numbers.isEmpty())
        return;
    const FixedWages::AttendanceParameters parameters = FixedWages::ReadAttendanceParameters(connection);
    const SqlParams range{{QStringLiteral(":from"), month.firstInstant()},
                          {QStringLiteral(":to"), month.lastInstant()}};
    QHash<QString, FixedWages::AttendanceCounts> counts;
    DbQuery q(connection);
    // One grouped read for all employees instead of one per employee; it must precede the marking
    // below, which hides these records from it.
    OpenSql(QStringLiteral("select zgbh, lx, coalesce(sum(ts), 0) from cqb where pc is null "
                           "and rq >= :from and rq <= :to group by zgbh, lx"),
            q, range);
    for (; !q.eof(); q.next())
        counts[q.asString(0)].add(q.asString(1), double(q.asInt(2)));
    QList<QPair<QString, Money>> amounts;
    for (const QString& bh : numbers) {
        const auto found = hired.constFind(bh);
        const std::optional<QDateTime> hireDate =
            found == hired.cend() ? std::nullopt : std::optional<QDateTime>(*found);
        // An employee without records gets all counts 0.
        amounts.append({bh, FixedWages::AttendanceWage(parameters, counts.value(bh), hireDate, now)});
    }
    storeAmounts(connection, FixedWages::kAttendanceItem, amounts);
    SqlParams mark = range;
    mark.append({QStringLiteral(":ny"), month.text()});
    mark.append({QStringLiteral(":item"), FixedWages::kAttendanceItem});
    // Only holders of the attendance item have their records marked with the month;
    // countedAttendance later reads exactly these marks.
    ExecSql(QStringLiteral("update cqb set pc = :ny where pc is null and rq >= :from and rq <= :to "
                           "and zgbh in (select zgbh from gdgz where gzxmdm = :item)"),
            q, mark);
}

} // namespace

bool exists(DbConnection& connection, const WageMonth& month) {
    return count(connection, QStringLiteral("select count(*) from ygzffb where ny = :ny"),
                 monthParams(month)) > 0;
}

bool hasPayments(DbConnection& connection, const WageMonth& month) {
    return count(connection, QStringLiteral("select count(*) from sfgzb where ny = :ny"),
                 monthParams(month)) > 0;
}

std::optional<WageMonth> newestMonth(DbConnection& connection) {
    DbQuery q(connection);
    OpenSql(QStringLiteral("select max(ny) from ygzffb"), q);
    return q.isEmpty() ? std::nullopt : WageMonth::fromText(q.asString(0));
}

void make(DbConnection& connection, const WageMonth& month, bool includePieceWages, const QDateTime& now) {
    // The transaction opens before the payment check so the check and the writes see the same
    // data.
    Transaction transaction(connection, DbConnection::Lock::Immediate);
    if (includePieceWages && !hasPayments(connection, month))
        throw DbError(QStringLiteral("%1年%2月没有计件类工资发放，不能包含计件工资。")
                          .arg(month.yearText(), month.monthText()));
    const SqlParams ny = monthParams(month);
    DbQuery q(connection);
    // The month's old sheet goes inside the same transaction: a failure
    // below brings it back with its attendance marks.
    ExecSql(QStringLiteral("delete from ygzffb where ny = :ny"), q, ny);
    ExecSql(QStringLiteral("delete from nygzdmb where ny = :ny"), q, ny);
    ExecSql(QStringLiteral("update cqb set pc = null where pc = :ny"), q, ny);

    // Read once and shared by both computations.
    const QHash<QString, QDateTime> hired = hireDates(connection);
    // Both computed items are refreshed in gdgz before the copy below, so the sheet takes the new
    // amounts.
    computeSeniorityWages(connection, hired, now);
    computeAttendanceWages(connection, month, hired, now);

    SqlParams fixed = ny;
    fixed.append({QStringLiteral(":working"), kWorking});
    // The inner joins skip gdgz rows whose employee is not in zgqk or whose item is not in gzdmb;
    // a deduction item (kk = 1) is stored negated.
    ExecSql(
        QStringLiteral("insert into ygzffb(zgbh, xm, gzxmdm, je, ny) "
                       "select g.zgbh, z.xm, g.gzxmdm, case when d.kk = 1 then -g.je else g.je end, :ny "
                       "from gdgz as g join zgqk as z on g.zgbh = z.bh join gzdmb as d on g.gzxmdm = d.dm "
                       "where z.zt = :working"),
        q, fixed);
    // Every item's current name is copied for this month, so later renames do not change this
    // month's titles.
    ExecSql(QStringLiteral("insert into nygzdmb(dm, mc, ny) select dm, mc, :ny from gzdmb"), q, ny);

    if (includePieceWages) {
        // The column names come only from this fixed list of three, as they are put into the SQL
        // text rather than bound.
        const struct {
            const QString& code;
            const char* column;
        } pieceColumns[] = {{kPieceItem, "jjgz"}, {kTimeItem, "jsgz"}, {kDeductionItem, "kkjb"}};
        for (const auto& [code, column] : pieceColumns) {
            SqlParams params = fixed;
            params.append({QStringLiteral(":code"), code});
            // One row per working employee with payments in the month, summing all his sfgzb rows
            // of that month; a null sum becomes 0.
            ExecSql(QStringLiteral("insert into ygzffb(zgbh, xm, gzxmdm, je, ny) "
                                   "select s.bh, z.xm, :code, coalesce(sum(s.%1), 0), :ny "
                                   "from sfgzb as s join zgqk as z on s.bh = z.bh "
                                   "where z.zt = :working and s.ny = :ny group by s.bh, z.xm")
                        .arg(QLatin1String(column)),
                    q, params);
        }
    }
    transaction.commit();
}

QList<Column> columns(DbConnection& connection, const WageMonth& month, bool pieceColumns) {
    QList<Column> result;
    DbQuery q(connection);
    SqlParams params = monthParams(month);
    params.append({QStringLiteral(":j0"), kPieceItem});
    params.append({QStringLiteral(":j1"), kTimeItem});
    params.append({QStringLiteral(":j2"), kDeductionItem});
    // The three piece items are excluded here and appended after the others only on request, in
    // fixed order.
    OpenSql(
        QStringLiteral("select dm, mc from nygzdmb where ny = :ny and dm not in (:j0, :j1, :j2) order by dm"),
        q, params);
    for (; !q.eof(); q.next())
        result.append({q.asString(0), q.asString(1)});
    // A month without a sheet has no items, so no piece columns are added either.
    if (result.isEmpty())
        return result;
    if (pieceColumns) {
        result.append({kPieceItem, QStringLiteral("计件工资")});
        result.append({kTimeItem, QStringLiteral("计时工资")});
        result.append({kDeductionItem, QStringLiteral("扣款加班")});
    }
    return result;
}

QString amountField(int i) {
    return QStringLiteral("je%1").arg(i);
}

CrossTab crossTab(const WageMonth& month, const QList<Column>& columns) {
    CrossTab tab;
    tab.params = monthParams(month);
    QString select = QStringLiteral("select zgbh as 职工编号, xm as 姓名");
    for (int i = 0; i < columns.size(); ++i) {
        const QString code = QStringLiteral(":c%1").arg(i);
        // Column i reads only rows of code :ci into alias je<i>, so position i of the result
        // matches columns[i].
        select +=
            QStringLiteral(", sum(case when gzxmdm = %1 then je else 0 end) as %2").arg(code, amountField(i));
        tab.params.append({code, columns[i].code});
    }
    // The total sums every item of the employee, including those not among the columns; the
    // signature column is six spaces on every row.
    select += QStringLiteral(", sum(je) as ") + kTotalField + QStringLiteral(", '      ' as ") +
              kSignatureField + QStringLiteral(" from ygzffb where ny = :ny group by zgbh, xm");
    tab.select = select;
    return tab;
}

Sheet read(DbConnection& connection, const WageMonth& month, const QList<Column>& columns) {
    Sheet sheet;
    sheet.month = month;
    sheet.columns = columns;
    const CrossTab tab = crossTab(month, columns);
    DbQuery q(connection);
    OpenSql(tab.select + QStringLiteral(" order by zgbh"), q, tab.params);
    for (; !q.eof(); q.next()) {
        Row row;
        row.bh = q.asString(0);
        row.xm = q.asString(1);
        for (int i = 0; i < columns.size(); ++i)
            row.amounts.append(q.asCurrency(2 + i));
        // Fields run bh, xm, then one per column: with 3 columns the amounts are fields 2 to 4 and
        // the total field 5.
        row.total = q.asCurrency(2 + int(columns.size()));
        sheet.rows.append(row);
    }
    return sheet;
}

namespace {

QString yuan(const Money& amount) {
    return amount.toString(2) + QStringLiteral(" 元");
}

QString number(double value) {
    // Up to 12 significant digits without trailing zeros, so 22 shows as "22".
    return QString::number(value, 'g', 12);
}

QString explainSeniority(DbConnection& connection, const QString& bh, const Money& amount,
                         const QDateTime& now) {
    const std::optional<FixedWages::SeniorityParameters> p = FixedWages::ReadSeniorityParameters(connection);
    // Without parameters make left the stored amount in place, which is what the text reports.
    if (!p)
        return QStringLiteral("工龄工资的计算参数不全（工资计算方法定义），制表时保留了原有金额 %1。")
            .arg(yuan(amount));
    const QDateTime hired = hireDates(connection).value(bh);
    QString text = QStringLiteral("工龄工资 = 取整(工龄月数 ÷ 每档月数) × 每档金额。\n");
    // Checked here because SeniorityWage would throw on this value.
    if (p->monthsPerStep <= 0)
        return text + QStringLiteral("每档月数现在是 %1，不能计算。").arg(p->monthsPerStep);
    const int months = hired.isValid() ? WorkAgeMonths(hired, now) : 0;
    const Money wage = FixedWages::SeniorityWage(*p, hired, now);
    text += hired.isValid() ? QStringLiteral("参加工作日期 %1，到今天工龄 %2 个月；")
                                  .arg(hired.date().toString(Qt::ISODate))
                                  .arg(months)
                            : QStringLiteral("没有参加工作日期，工龄按 0 个月计；");
    text += QStringLiteral("每满 %1 个月一档，每档 %2：取整(%3 ÷ %1) = %4 档，%4 × %2 = %5。")
                .arg(p->monthsPerStep)
                .arg(yuan(Money::fromUnits(p->amountPerStep * Money::kScale)))
                .arg(months)
                .arg(months / p->monthsPerStep)
                .arg(yuan(wage));
    // The sheet keeps the amount computed when it was made; today's months of service may give
    // another.
    if (wage != amount)
        text += QStringLiteral("\n表中的 %1 是制表时计算的；按今天计算为 %2，重新制作本月工资表后更新。")
                    .arg(yuan(amount), yuan(wage));
    return text;
}

QString explainAttendance(DbConnection& connection, const WageMonth& month, const QString& bh,
                          const Money& amount, const QDateTime& now) {
    const FixedWages::AttendanceParameters p = FixedWages::ReadAttendanceParameters(connection);
    FixedWages::AttendanceCounts counts;
    DbQuery q(connection);
    // Reads the records marked with this month, which are those make consumed, not the unused ones
    // GetKqGz sums.
    const CrossTab records = countedAttendance(month, bh);
    OpenSql(QStringLiteral("select 类型, sum(天次数) from (") + records.select +
                QStringLiteral(") as r group by 类型"),
            q, records.params);
    for (; !q.eof(); q.next())
        counts.add(q.asString(0), double(q.asInt(1)));
    const QHash<QString, QDateTime> hired = hireDates(connection);
    const auto found = hired.constFind(bh);
    // Same hire-date rule as computeAttendanceWages, so with unchanged data the recomputation
    // matches the sheet.
    const Money wage = FixedWages::AttendanceWage(
        p, counts, found == hired.cend() ? std::nullopt : std::optional<QDateTime>(*found), now);
    QString text = QStringLiteral(
        "考勤工资 = 全勤每天工资 × 满勤天数（不超过参加工作以来的天数）− 请假天数 × 每天扣发金额；"
        "请假、旷工、迟到或早退达到规定数时扣发全勤工资。\n");
    if (!p.fullDays || !p.dailyWage || !p.leaveLimit || !p.leaveDeduction || !p.absenceLimit ||
        !p.lateLimit || !p.earlyLimit)
        return text + QStringLiteral("考勤工资的计算参数不全（工资计算方法定义），考勤工资为 0。");
    // QString::arg takes at most nine strings at once; the second call fills the lowest markers
    // left, %10 to %12.
    text +=
        QStringLiteral(
            "满勤 %1 天，每天 %2；本月计入的记录：请假 %3 天（达到 %4 天扣发，每天扣 %5），"
            "旷工 %6 次（达到 %7 次扣发），迟到 %8 次（达到 %9 次扣发），早退 %10 次（达到 %11 次扣发）。"
            "\n按这些记录今天计算为 %12")
            .arg(number(*p.fullDays), yuan(Money::fromDouble(*p.dailyWage)), number(counts.leave),
                 number(*p.leaveLimit), yuan(Money::fromDouble(*p.leaveDeduction)), number(counts.absence),
                 number(*p.absenceLimit), number(counts.late), number(*p.lateLimit))
            .arg(number(counts.early), number(*p.earlyLimit), yuan(wage));
    text +=
        wage == amount
            ? QStringLiteral("，与表中金额相符。")
            : QStringLiteral("；表中的 %1 是制表时计算的（参加工作天数或参数可能已变）。").arg(yuan(amount));
    return text;
}

} // namespace

QString explainItem(DbConnection& connection, const WageMonth& month, const QString& bh, const Column& column,
                    const Money& amount, const QDateTime& now) {
    if (column.code == FixedWages::kSeniorityItem)
        return explainSeniority(connection, bh, amount, now);
    if (column.code == FixedWages::kAttendanceItem)
        return explainAttendance(connection, month, bh, amount, now);
    DbQuery q(connection);
    // The left join still yields the deduction flag when the employee has no row of the item; je
    // is null then.
    OpenSql(QStringLiteral(
                "select d.kk, g.je from gzdmb as d left join gdgz as g on g.gzxmdm = d.dm and g.zgbh = :bh "
                "where d.dm = :dm"),
            q, {{QStringLiteral(":bh"), bh}, {QStringLiteral(":dm"), column.code}});
    QString text =
        QStringLiteral("%1（项目代码 %2）是职工固定工资中录入的金额").arg(column.title, column.code);
    if (!q.isEmpty() && q.asInt(0) != 0)
        text += QStringLiteral("，是扣款项目，表中记为负数");
    text += QStringLiteral("：表中 %1。").arg(yuan(amount));
    if (!q.isEmpty() && !q.value(1).isNull()) {
        const Money stored = q.asCurrency(1);
        // The stored amount, signed as make signs it, is compared with the sheet's cell; a
        // difference means gdgz changed after the sheet was made.
        if ((q.asInt(0) != 0 ? -stored : stored) != amount)
            text += QStringLiteral("现在的固定工资是 %1，重新制作本月工资表后更新。").arg(yuan(stored));
    }
    return text;
}

CrossTab countedAttendance(const WageMonth& month, const QString& bh) {
    // Returned as query and parameters so explainAttendance can nest it inside its own grouping
    // query.
    return {
        QStringLiteral("select rq as 日期, lx as 类型, ts as 天次数 from cqb where zgbh = :bh and pc = :ny"),
        {{QStringLiteral(":bh"), bh}, {QStringLiteral(":ny"), month.text()}}};
}

} // namespace MonthlySheet
