#pragma once

#include "DbConnection.h"
#include "DbQuery.h"
#include "SchemaSteps.h"

#include <QString>

class Messages;

// The one data module: the three connections every window and domain class
// works through. Created once at start-up and passed by reference; tests make
// their own over a temporary program folder. It shows nothing to the user
// but one thing: when a file it opens (or reopens, after a restore put an
// older file in place) is brought up to date, `upgradeNotices` is told where
// the safety copy lies, as no window may be there to tell it.
class TDataModule1 {
public:
    // `steps` upgrade files of an older structure as the connections open
    // them; tests give their own.
    TDataModule1(Messages& upgradeNotices, QString databasePassword,
                 SchemaSteps steps = SchemaSteps::program());
    TDataModule1(const TDataModule1&) = delete;
    TDataModule1& operator=(const TDataModule1&) = delete;

    const QString& databasePassword() const { return m_password; }

    DbConnection ADOConnection1; // current account database
    DbConnection ADOConnection2; // system database db.mdb
    DbConnection ADOConnection3; // another account database

    // Closes `connection` and opens `path` on it, upgrading a file of an older
    // structure. Throws DbError, or SchemaUpgradeError for a file that is
    // newer than the program or cannot be upgraded now.
    void openDatabase(DbConnection& connection, const QString& path);
    void closeAll();

private:
    QString m_password;
    SchemaSteps m_steps;
};
