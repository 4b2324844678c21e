#pragma once

#include "BooksFixture.h"

#include "FakeMessages.h"
#include "ProgramFolder.h"
#include "TDataModule1.h"

#include <gtest/gtest.h>

// A fresh clean program folder with its account set open on ADOConnection1,
// and helpers that lay down products, plans and piece-work records.
class PlanFixture : public BooksFixture {
protected:
    PlanFixture();

    double number(const QString& sql, const SqlParams& params = {});
    // A product with processes "G1" .. "Gn" (unit price 0.5 each).
    void addProduct(const QString& pmdm, int processes);
    // An employee; returns the internal number.
    qint64 addEmployee(const QString& bh, const QString& xm);
    void addPlan(const QString& id);
    void addLine(const QString& id, const QString& pmdm, double amount);
    void addRecord(const QString& jhdm, const QString& pmdm, const QString& gxdm, double sl,
                   bool valid = true, qint64 employee = 0, double dj = 0.5);

private:
    qint64 m_defaultEmployee = 0;
};
