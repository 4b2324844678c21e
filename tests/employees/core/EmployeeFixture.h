#pragma once

#include "BooksFixture.h"

#include "DbQuery.h"
#include "FakeMessages.h"
#include "ProgramFolder.h"
#include "TDataModule1.h"

#include <gtest/gtest.h>

// A fresh clean program folder with its account set open on ADOConnection1
// and the system database on ADOConnection2, two workshops and a job type.
class EmployeeFixture : public BooksFixture {
protected:
    EmployeeFixture();
    // An employee of `workshop` (empty: none) with status `zt` (null: none);
    // returns the internal number.
    qint64 addEmployee(const QString& bh, const QString& xm, const QString& workshop = QStringLiteral("01"),
                       const QVariant& zt = QStringLiteral("在职"));
};
