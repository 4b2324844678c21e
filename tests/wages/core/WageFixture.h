#pragma once

#include "EmployeeFixture.h"
#include "EmployeeSelection.h"
#include "Money.h"

#include <QDateTime>

#include <gtest/gtest.h>

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const Money& money, std::ostream* out) {
    *out << money.toString(4).toStdString();
}

// The employee fixture's clean books (workshops 01 and 02) with helpers that
// write work records straight into the tables.
class WageFixture : public EmployeeFixture {
public:
    Money money(const QString& sql, const SqlParams& params = {}) {
        return Money::fromDouble(value(sql, params).toDouble());
    }
    // Returns the employee's xh.
    qint32 addEmployee(const QString& bh, const QString& xm, const QString& cjdm = QStringLiteral("01")) {
        return qint32(EmployeeFixture::addEmployee(bh, xm, cjdm));
    }
    SelectionEntry entry(const QString& bh);
    // Work records; `pc` non-empty makes a record paid in that batch.
    void piece(qint32 xh, const QString& gzrq, double sl, double dj, double bls = 0, const QString& pc = {},
               const QString& cjdm = QStringLiteral("01"));
    void time(qint32 xh, const QString& gzrq, double hours, double wage, const QString& pc = {});
    void deduction(qint32 xh, const QString& gzrq, double je, const QString& pc = {});
};
