#pragma once

#include "DbQuery.h"
#include "FakeMessages.h"
#include "ProgramFolder.h"
#include "TDataModule1.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <gtest/gtest.h>

// Which books a test opens in a fresh program folder.
struct Books {
    // The installation the folder is a copy of.
    Setup::Options installation;
    // The account set opened on ADOConnection1: the clean set, or the demo set.
    bool demoSet = false;
    // Whether the system database is opened on ADOConnection2 (first).
    bool systemDatabase = false;

    static Books clean(bool systemDatabase = false) {
        return {testInstallation(false), false, systemDatabase};
    }
    static Books demo(int employees, qint64 pieceRecords = -1, bool systemDatabase = true) {
        return {testInstallation(true, employees, pieceRecords), true, systemDatabase};
    }
};

// A fresh program folder (a copy of the installation) made current, with the
// books open through the data module and the messages cleared; the folder and
// the current directory go back with the test.
class BooksFixture : public ::testing::Test {
protected:
    explicit BooksFixture(const Books& books);
    ~BooksFixture() override;

    // Statements on the account set.
    void exec(const QString& sql, const SqlParams& params = {});
    // The first column of the first row (null when there is none).
    QVariant value(const QString& sql, const SqlParams& params = {});

    ProgramFolder folder;
    FakeMessages messages;
    TDataModule1 dm;
    // The account set open on ADOConnection1.
    QString accountPath;

private:
    QString m_savedCurrent;
};
