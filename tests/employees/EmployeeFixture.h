#pragma once

#include "DbQuery.h"
#include "FakeMessages.h"
#include "ProgramFolder.h"
#include "TDataModule1.h"

#include <gtest/gtest.h>

// A fresh clean program folder with its account set open on ADOConnection1
// and the system database on ADOConnection2, two workshops and a job type.
class EmployeeFixture : public ::testing::Test {
protected:
    EmployeeFixture();
    ~EmployeeFixture() override;

    void exec(const QString& sql, const SqlParams& params = {});
    QVariant value(const QString& sql, const SqlParams& params = {});
    // An employee of `workshop` (empty: none) with status `zt` (null: none);
    // returns the internal number.
    qint64 addEmployee(const QString& bh, const QString& xm, const QString& workshop = QStringLiteral("01"),
                       const QVariant& zt = QStringLiteral("在职"));

    ProgramFolder folder{testInstallation(false)};
    FakeMessages messages;
    TDataModule1 dm;

private:
    QString m_savedCurrent;
};
