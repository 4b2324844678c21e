#pragma once

#include "DbQuery.h"
#include "EmployeeSelection.h"
#include "FakeMessages.h"
#include "Money.h"
#include "ProgramFolder.h"
#include "TDataModule1.h"

#include <QDateTime>

#include <gtest/gtest.h>

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const Money& money, std::ostream* out) {
    *out << money.toString(4).toStdString();
}

// A clean program folder with its account set open on ADOConnection1 and the
// system database on ADOConnection2, the workshops 01 and 02, and helpers
// that write employees and work records straight into the tables.
class WageFixture : public ::testing::Test {
public:
    WageFixture();
    ~WageFixture() override;

    void exec(const QString& sql, const SqlParams& params = {});
    QVariant value(const QString& sql, const SqlParams& params = {});
    Money money(const QString& sql, const SqlParams& params = {}) {
        return Money::fromDouble(value(sql, params).toDouble());
    }

    // Returns the employee's xh.
    qint32 addEmployee(const QString& bh, const QString& xm, const QString& cjdm = QStringLiteral("01"));
    SelectionEntry entry(const QString& bh);
    // Work records; `pc` non-empty makes a record paid in that batch.
    void piece(qint32 xh, const QString& gzrq, double sl, double dj, double bls = 0, const QString& pc = {},
               const QString& cjdm = QStringLiteral("01"));
    void time(qint32 xh, const QString& gzrq, double hours, double wage, const QString& pc = {});
    void deduction(qint32 xh, const QString& gzrq, double je, const QString& pc = {});

    ProgramFolder folder{testInstallation(false)};
    FakeMessages messages;
    TDataModule1 dm;

private:
    QString m_savedCurrent;
};
