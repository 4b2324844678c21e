#pragma once

#include "DbConnection.h"
#include "DbQuery.h"

#include <QString>

class Messages;

// The one data module: the three connections and the general-purpose queries
// every window and domain class works through. Created once at start-up and
// passed by reference; tests make their own over a temporary program folder.
class TDataModule1 {
public:
    TDataModule1(Messages& messages, QString databasePassword);

    Messages& messages() const { return m_messages; }
    const QString& databasePassword() const { return m_password; }

    DbConnection ADOConnection1; // current account database
    DbConnection ADOConnection2; // system database db.mdb
    DbConnection ADOConnection3; // another account database

    DbQuery ADOQueryComm;  // on the account database
    DbQuery ADOQueryComm2; // on the system database

    // Closes `connection` and opens `path` on it. Throws DbError.
    void openDatabase(DbConnection& connection, const QString& path);
    void closeAll();

private:
    Messages& m_messages;
    QString m_password;
};
