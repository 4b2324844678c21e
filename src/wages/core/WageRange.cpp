#include "WageRange.h"

#include <QTime>

WageRange WageRange::all() {
    return {QDateTime(QDate(1900, 1, 1), QTime(0, 0)), QDateTime(QDate(3000, 1, 1), QTime(0, 0))};
}

WageRange WageRange::days(const QDate& first, const QDate& last) {
    return {QDateTime(first, QTime(0, 0)), QDateTime(last, QTime(23, 59, 59))};
}

SqlParams WageRange::params() const {
    return {{QStringLiteral(":qsrq"), from}, {QStringLiteral(":jzrq"), to}};
}
