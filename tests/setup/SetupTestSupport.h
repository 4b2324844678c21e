#pragma once

#include "DbConnection.h"
#include "DbQuery.h"
#include "FakeMessages.h"
#include "ProgramFolder.h"
#include "Setup.h"
#include "TempFolder.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <QVariant>
#include <memory>

// A database of a laid-out program folder, opened through the engine with
// the installation's password.
class OpenedDb {
public:
    explicit OpenedDb(const QString& path, const QString& password = Setup::kDefaultDatabasePassword);
    DbConnection& connection() { return m_connection; }
    // The first column of the first row of a query.
    QVariant value(const QString& sql, const SqlParams& params = {});
    qint64 count(const QString& sql, const SqlParams& params = {}) { return value(sql, params).toLongLong(); }
    // Every row of a query, columns joined by "|".
    QStringList rows(const QString& sql, const SqlParams& params = {});

private:
    DbConnection m_connection;
};

// Program folders made once per test program, copies of the kept
// installations: a clean one and a demo one, both relative to kTestToday.
struct InstalledFolders {
    ProgramFolder clean{testInstallation(false)};
    ProgramFolder demo{testInstallation(true)};
};
const InstalledFolders& installedFolders();

Setup::Options testOptions(bool demo);
void layOut(const QString& dir, const Setup::Options& options);

// jjgz.ini as sections of keys and values, read line by line.
using IniFile = QMap<QString, QMap<QString, QString>>;
IniFile readIni(const QString& path);

QString uniqueConnectionName();

// The check character of a resident identity number, computed from its
// definition: weights 2^(17-i) mod 11, remainder r of the weighted sum gives
// (12 - r) mod 11, with 10 written as X.
QChar expectedIdentityCheck(const QString& number);
