#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

class DbConnection;

// Attendance exceptions (cqb): leave, absence, late arrival and early
// leaving, counted by the monthly wage sheet of their date's month, which
// marks them with its month (pc). A marked record is history and is never
// written again.
namespace AttendanceRecord {

// The four kinds, in the order the entry offers them.
const QStringList& kinds();

// What a list writes with every change, so that a record the sheet marked
// after the list read it is refused, and the refusal.
inline const QString kCurrentCondition = QStringLiteral("pc is null");
inline const QString kHistoryRefusal = QStringLiteral("该考勤记录已经计入工资月份，不能再修改或删除!");

// Why a record may not be stored (empty when it may): an employee number no
// employee has, a date that is not a date, a kind not among the four, a
// count of 0 or less. Throws DbError when the employee cannot be read.
QString refusal(DbConnection& connection, const QVariant& zgbh, const QVariant& rq, const QVariant& lx,
                const QVariant& ts);

} // namespace AttendanceRecord
