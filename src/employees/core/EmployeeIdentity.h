#pragma once

#include <QDate>
#include <QString>

// What an employee's identity number says: a warning when it is no sound
// 18-character number (the clerk may keep it all the same: old 15-digit
// numbers and foreign workers' papers exist), and for a sound one the birth
// date and sex it carries, which fill an employee's empty fields.
struct EmployeeIdentity {
    QString warning; // empty for a sound number or none at all
    QDate birth;     // only for a sound number
    QString sex;     // "男" or "女", only for a sound number

    static EmployeeIdentity judge(const QString& number, const QDate& today = QDate::currentDate());
};
