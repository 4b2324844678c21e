/*
 * Computes the seniority wage, the attendance wage and an employee's fixed-wage total from the
 * account set. Readers fetch the parameter tables and hire dates; SeniorityWage, AttendanceWage
 * and ComputedAmount only do arithmetic on values handed to them, so MonthlySheet can read once
 * and compute for many employees. GetWorkAgeSalary, GetKqGz and CalSalary pair one employee's
 * reads with that arithmetic. The current moment always comes from the caller.
 */
#include "FixedWages.h"

#include "DbError.h"
#include "DbQuery.h"
#include "TZg.h"
#include "WageMonth.h"

#include <cmath>

namespace FixedWages {

namespace {

// The value of an attendance parameter, empty when its row is missing.
std::optional<double> attendanceParameter(DbConnection& connection, const QString& name) {
    DbQuery q(connection);
    OpenSql(QStringLiteral("select csz from kqgzjsbf where csmc = :csmc"), q,
            {{QStringLiteral(":csmc"), name}});
    if (q.isEmpty())
        return std::nullopt;
    return q.asDouble(0);
}

// The hire date of employee `bh` when exactly one employee has that number.
std::optional<QDateTime> hireDate(DbConnection& connection, const QString& bh) {
    DbQuery q(connection);
    OpenSql(QStringLiteral("select gzsj from zgqk where bh = :bh"), q, {{QStringLiteral(":bh"), bh}});
    // Both a missing number and a number found twice give empty: AttendanceWage then counts every
    // full day, and GetWorkAgeSalary passes an invalid date, meaning no months of service.
    if (q.recordCount() != 1)
        return std::nullopt;
    return q.asDateTime(0);
}

} // namespace

QString SeniorityParameterRefusal(const QVariant& id, const QVariant& value) {
    bool ok = false;
    // Only row 1 is checked; row 2 accepts any value, even text that does not parse.
    const double number = value.toString().trimmed().toDouble(&ok);
    if (id.toLongLong() == 1 && (!ok || number <= 0))
        return QStringLiteral("参数值必须大于0");
    return QString();
}

std::optional<SeniorityParameters> ReadSeniorityParameters(DbConnection& connection) {
    DbQuery q(connection);
    qint64 values[2] = {0, 0};
    for (int id = 1; id <= 2; ++id) {
        OpenSql(QStringLiteral("select csz from glgzjsbf where id = :id"), q, {{QStringLiteral(":id"), id}});
        // Either row missing, or found twice, makes the whole result empty, so callers keep stored
        // amounts instead of computing from half the parameters.
        if (q.recordCount() != 1)
            return std::nullopt;
        values[id - 1] = q.asInt(0);
    }
    return SeniorityParameters{values[0], values[1]};
}

Money SeniorityWage(const SeniorityParameters& parameters, const QDateTime& hired, const QDateTime& now) {
    // Checked before the division below, whose divisor is this value.
    if (parameters.monthsPerStep <= 0)
        throw DbError(QStringLiteral("工龄工资参数“每档月数”（工资计算方法定义中工龄工资计算办法的第1个参数）"
                                     "必须大于0，现在是%1，请先改正。")
                          .arg(parameters.monthsPerStep));
    // An employee without a hire date has no months of service.
    const int months = hired.isValid() ? WorkAgeMonths(hired, now) : 0;
    // Integer division drops the part-step: 37 months with 12 months and 50 per step gives 3
    // steps, 3 × 50 = 150 yuan, then times kScale for units.
    return Money::fromUnits(months / parameters.monthsPerStep * parameters.amountPerStep * Money::kScale);
}

std::optional<Money> GetWorkAgeSalary(DbConnection& connection, const QString& bh, const QDateTime& now) {
    const std::optional<SeniorityParameters> parameters = ReadSeniorityParameters(connection);
    if (!parameters)
        return std::nullopt;
    return SeniorityWage(*parameters, hireDate(connection, bh).value_or(QDateTime()), now);
}

AttendanceParameters ReadAttendanceParameters(DbConnection& connection) {
    AttendanceParameters p;
    p.fullDays = attendanceParameter(connection, kFullDays);
    p.dailyWage = attendanceParameter(connection, kDailyWage);
    p.leaveLimit = attendanceParameter(connection, kLeaveLimit);
    p.leaveDeduction = attendanceParameter(connection, kLeaveDeduction);
    p.absenceLimit = attendanceParameter(connection, kAbsenceLimit);
    p.lateLimit = attendanceParameter(connection, kLateLimit);
    p.earlyLimit = attendanceParameter(connection, kEarlyLimit);
    return p;
}

void AttendanceCounts::add(const QString& kind, double days) {
    if (kind == QStringLiteral("请假"))
        leave += days;
    else if (kind == QStringLiteral("旷工"))
        absence += days;
    else if (kind == QStringLiteral("迟到"))
        late += days;
    else if (kind == QStringLiteral("早退"))
        early += days;
}

Money AttendanceWage(const AttendanceParameters& p, const AttendanceCounts& counts,
                     const std::optional<QDateTime>& hired, const QDateTime& now) {
    // A missing parameter, or any count reaching its limit, withholds the
    // whole attendance wage.
    if (!p.fullDays || !p.dailyWage || !p.leaveLimit || !p.leaveDeduction || !p.absenceLimit ||
        !p.lateLimit || !p.earlyLimit)
        return Money();
    // The comparison includes the limit itself: with a leave limit of 3, exactly 3 leave days
    // already withholds the wage.
    if (counts.leave >= *p.leaveLimit || counts.absence >= *p.absenceLimit || counts.late >= *p.lateLimit ||
        counts.early >= *p.earlyLimit)
        return Money();
    double days = *p.fullDays;
    if (hired) {
        // Hired after "now" counts no day, not a negative number of days.
        const double sinceHire = hired->isValid() ? std::floor(hired->msecsTo(now) / 86'400'000.0) : days;
        days = std::min(days, std::max(0.0, sinceHire));
    }
    // With 50 per day, 22 days and 2 leave days at 20 each: 1100 − 40 = 1060. Nothing is rounded.
    return Money::fromDouble(*p.dailyWage).times(days) -
           Money::fromDouble(*p.leaveDeduction).times(counts.leave);
}

Money GetKqGz(DbConnection& connection, const QString& bh, const QString& ny, const QDateTime& now) {
    const std::optional<WageMonth> month = WageMonth::fromText(ny);
    if (!month)
        throw DbError(QStringLiteral("年月错误!!"));
    DbQuery q(connection);
    // Only records not yet marked by a sheet (pc null) within the month's first and last instants,
    // both included, are summed per kind.
    OpenSql(QStringLiteral("select lx, coalesce(sum(ts), 0) from cqb where zgbh = :bh and pc is null "
                           "and rq >= :from and rq <= :to group by lx"),
            q,
            {{QStringLiteral(":bh"), bh},
             {QStringLiteral(":from"), month->firstInstant()},
             {QStringLiteral(":to"), month->lastInstant()}});
    AttendanceCounts counts;
    for (; !q.eof(); q.next())
        counts.add(q.asString(0), double(q.asInt(1)));
    return AttendanceWage(ReadAttendanceParameters(connection), counts, hireDate(connection, bh), now);
}

Money ComputedAmount(const Item& item, const std::optional<Money>& seniority) {
    // The deduction sign is applied first; a seniority value then replaces the signed amount, so
    // the deduction flag has no effect on it.
    Money amount = item.deduction ? -item.amount : item.amount;
    if (item.computed && item.method == kSeniorityMethod && seniority)
        amount = *seniority;
    // Checked last and by code alone, so the attendance item is 0 whatever its computed flag or
    // method.
    if (item.code == kAttendanceItem)
        amount = Money();
    return amount;
}

Money CalSalary(DbConnection& connection, const QString& bh, const QDateTime& now) {
    DbQuery q(connection);
    OpenSql(QStringLiteral("select a.gzxmdm, a.je, b.kk, b.autocal, b.jsffdm from gdgz as a "
                           "join gzdmb as b on a.gzxmdm = b.dm where a.zgbh = :bh"),
            q, {{QStringLiteral(":bh"), bh}});
    Money total;
    // Outer empty means not yet read; inner empty means the parameters are missing. Several
    // seniority-method items trigger one read.
    std::optional<std::optional<Money>> seniority; // read once, when an item needs it
    for (q.first(); !q.eof(); q.next()) {
        Money value = q.asCurrency(1);
        if (q.asBool(QStringLiteral("autocal"))) {
            // A computed item of any other method counts 0.
            value = Money();
            if (q.asString(4) == kSeniorityMethod) {
                if (!seniority)
                    seniority = GetWorkAgeSalary(connection, bh, now);
                // Missing parameters count 0 here, whereas ComputedAmount keeps ±je.
                value = seniority->value_or(Money());
            }
        }
        // The sign is applied after the seniority substitution, so here a deduction item's
        // seniority wage is subtracted.
        total += q.asBool(QStringLiteral("kk")) ? -value : value;
    }
    return total;
}

} // namespace FixedWages
