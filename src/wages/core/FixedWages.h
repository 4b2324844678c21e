#pragma once

#include "Money.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

class DbConnection;

// The two computed fixed wage items and an employee's fixed-wage total. Every
// function reads the account set on `connection` with bound values and takes
// "now" from its caller (windows pass the current moment, tests a fixed one).
// Amounts are Money: exact to the money column's four decimals.
namespace FixedWages {

// Item codes with a meaning of their own.
inline const QString kSeniorityItem = QStringLiteral("GL");
inline const QString kAttendanceItem = QStringLiteral("KQ");
// The calculation method whose items carry the seniority wage.
inline const QString kSeniorityMethod = QStringLiteral("工龄工资计算办法");

// The attendance-wage parameters, by their exact names in kqgzjsbf.
inline const QString kFullDays = QStringLiteral("每月满勤天数");
inline const QString kDailyWage = QStringLiteral("全勤每天工资(元)");
inline const QString kLeaveLimit =
    QStringLiteral("请假每月累计超过规定天数（含），扣发全勤工资，这个天数是：");
inline const QString kLeaveDeduction = QStringLiteral("请假每月累计在规定天数内，每天扣发工资金额(元)");
inline const QString kAbsenceLimit = QStringLiteral("每月旷工达到一定次数，则扣发全勤工资，这个次数是：");
inline const QString kLateLimit = QStringLiteral("每月迟到达到一定次数，则扣发全勤工资，这个次数是：");
inline const QString kEarlyLimit = QStringLiteral("每月早退达到一定次数，则扣发全勤工资，这个次数是：");

// Why a seniority parameter may not take `value` (empty when it may): the
// step length, row 1, must be above 0, as the seniority wage divides by it.
QString SeniorityParameterRefusal(const QVariant& id, const QVariant& value);

// The seniority parameters: months per step (row 1) and amount per step
// (row 2); empty when a row is missing.
struct SeniorityParameters {
    qint64 monthsPerStep = 0;
    qint64 amountPerStep = 0;
};
std::optional<SeniorityParameters> ReadSeniorityParameters(DbConnection& connection);
// Whole steps of the months of service from `hired` to `now` (none without
// a hire date) times the amount per step. A step length of 0 or less
// throws DbError naming the parameter.
Money SeniorityWage(const SeniorityParameters& parameters, const QDateTime& hired, const QDateTime& now);

// The attendance-wage parameters by name; a missing row is empty.
struct AttendanceParameters {
    std::optional<double> fullDays, dailyWage, leaveLimit, leaveDeduction, absenceLimit, lateLimit,
        earlyLimit;
};
AttendanceParameters ReadAttendanceParameters(DbConnection& connection);
// An employee's unused attendance records of a month, summed by kind.
struct AttendanceCounts {
    double leave = 0, absence = 0, late = 0, early = 0;
    // Adds `days` to the kind named `kind` (请假, 旷工, 迟到, 早退; others
    // count for nothing).
    void add(const QString& kind, double days);
};
// The attendance wage from the parameters and the month's counts; `hired`
// empty when the employee number is not found exactly once (every full day
// counts then), an invalid date when the employee has no hire date.
Money AttendanceWage(const AttendanceParameters& parameters, const AttendanceCounts& counts,
                     const std::optional<QDateTime>& hired, const QDateTime& now);

// The seniority wage of employee `bh`: whole steps of months of service
// times the amount per step (glgzjsbf rows 1 and 2). Empty when a parameter
// row is missing (callers keep the stored amount then). A step length of 0
// or less throws DbError naming the parameter; so does a failed read.
std::optional<Money> GetWorkAgeSalary(DbConnection& connection, const QString& bh, const QDateTime& now);

// The attendance wage of employee `bh` for wage month `ny` (YYYYMM): the
// daily wage times the days of full attendance (no more than the days since
// the hire date, and never fewer than 0), less the deduction per leave day;
// 0 when the month's unused leave, absence, late or early records reach
// their limits, or when a parameter row is missing. Not rounded; it may be
// negative when the leave deductions exceed the wage. Throws DbError when a
// read fails.
Money GetKqGz(DbConnection& connection, const QString& bh, const QString& ny, const QDateTime& now);

// What an item of an employee's fixed wages counts for: −je for a deduction
// item, else je; for a computed item of the seniority method the seniority
// wage (±je when its parameters are missing); 0 for the attendance item,
// which only the monthly sheet knows.
struct Item {
    QString code;
    Money amount;
    bool deduction = false;
    bool computed = false;
    QString method;
};
Money ComputedAmount(const Item& item, const std::optional<Money>& seniority);

// The total of the fixed wage items of employee `bh` as the monthly sheet
// would take them before its computed items are filled: each item's amount,
// computed items 0 but the seniority wage (0 without its parameters), a
// deduction subtracted. Throws DbError when a read fails.
Money CalSalary(DbConnection& connection, const QString& bh, const QDateTime& now);

} // namespace FixedWages
