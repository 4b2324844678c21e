#include "FixedWages.h"

#include "DbError.h"
#include "DbQuery.h"
#include "TZg.h"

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
    if (q.recordCount() != 1)
        return std::nullopt;
    return q.asDateTime(0);
}

} // namespace

QString SeniorityParameterRefusal(const QVariant& id, const QVariant& value) {
    bool ok = false;
    const double number = value.toString().trimmed().toDouble(&ok);
    if (id.toLongLong() == 1 && (!ok || number <= 0))
        return QStringLiteral("参数值必须大于0");
    return QString();
}

std::optional<Money> GetWorkAgeSalary(DbConnection& connection, const QString& bh, const QDateTime& now) {
    DbQuery q(connection);
    qint64 values[2] = {0, 0};
    for (int id = 1; id <= 2; ++id) {
        OpenSql(QStringLiteral("select csz from glgzjsbf where id = :id"), q, {{QStringLiteral(":id"), id}});
        if (q.recordCount() != 1)
            return std::nullopt;
        values[id - 1] = q.asInt(0);
    }
    const qint64 monthsPerStep = values[0];
    if (monthsPerStep <= 0)
        throw DbError(QStringLiteral("工龄工资参数“每档月数”（工资计算方法定义中工龄工资计算办法的第1个参数）"
                                     "必须大于0，现在是%1，请先改正。")
                          .arg(monthsPerStep));
    // An employee without a hire date, or not found, has no months of service.
    const std::optional<QDateTime> hired = hireDate(connection, bh);
    const int months = hired ? WorkAgeMonths(*hired, now) : 0;
    return Money::fromUnits(months / monthsPerStep * values[1] * Money::kScale);
}

Money GetKqGz(DbConnection& connection, const QString& bh, const QString& ny, const QDateTime& now) {
    const QDate first = ny.size() == 6 ? QDate(ny.left(4).toInt(), ny.mid(4, 2).toInt(), 1) : QDate();
    if (!first.isValid())
        throw DbError(QStringLiteral("年月错误!!"));

    const std::optional<double> fullDays = attendanceParameter(connection, kFullDays);
    if (!fullDays)
        return Money();
    double days = *fullDays;
    if (const std::optional<QDateTime> hired = hireDate(connection, bh)) {
        // Hired after "now" counts no day, not a negative number of days.
        const double sinceHire = hired->isValid() ? std::floor(hired->msecsTo(now) / 86'400'000.0) : days;
        days = std::min(days, std::max(0.0, sinceHire));
    }
    const std::optional<double> daily = attendanceParameter(connection, kDailyWage);
    if (!daily)
        return Money();
    Money wage = Money::fromDouble(*daily).times(days);

    // The month's unused records of one kind, summed.
    auto monthSum = [&](const QString& kind) {
        DbQuery q(connection);
        OpenSql(QStringLiteral(
                    "select coalesce(sum(ts), 0) from cqb where zgbh = :bh and lx = :lx and pc is null "
                    "and rq >= :from and rq < :to"),
                q,
                {{QStringLiteral(":bh"), bh},
                 {QStringLiteral(":lx"), kind},
                 {QStringLiteral(":from"), QDateTime(first, QTime(0, 0))},
                 {QStringLiteral(":to"), QDateTime(first.addMonths(1), QTime(0, 0))}});
        return double(q.asInt(0));
    };

    const std::optional<double> leaveLimit = attendanceParameter(connection, kLeaveLimit);
    if (!leaveLimit)
        return Money();
    const double leave = monthSum(QStringLiteral("请假"));
    if (leave >= *leaveLimit)
        return Money();
    const std::optional<double> perLeaveDay = attendanceParameter(connection, kLeaveDeduction);
    if (!perLeaveDay)
        return Money();
    wage -= Money::fromDouble(*perLeaveDay).times(leave);

    const struct {
        const QString& limit;
        QString kind;
    } withholding[] = {{kAbsenceLimit, QStringLiteral("旷工")},
                       {kLateLimit, QStringLiteral("迟到")},
                       {kEarlyLimit, QStringLiteral("早退")}};
    for (const auto& [limitName, kind] : withholding) {
        const std::optional<double> limit = attendanceParameter(connection, limitName);
        if (!limit || monthSum(kind) >= *limit)
            return Money();
    }
    return wage;
}

Money ComputedAmount(const Item& item, const std::optional<Money>& seniority) {
    Money amount = item.deduction ? -item.amount : item.amount;
    if (item.computed && item.method == kSeniorityMethod && seniority)
        amount = *seniority;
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
    std::optional<std::optional<Money>> seniority; // read once, when an item needs it
    for (q.first(); !q.eof(); q.next()) {
        Money value = q.asCurrency(1);
        if (q.asBool(QStringLiteral("autocal"))) {
            value = Money();
            if (q.asString(4) == kSeniorityMethod) {
                if (!seniority)
                    seniority = GetWorkAgeSalary(connection, bh, now);
                value = seniority->value_or(Money());
            }
        }
        total += q.asBool(QStringLiteral("kk")) ? -value : value;
    }
    return total;
}

} // namespace FixedWages
