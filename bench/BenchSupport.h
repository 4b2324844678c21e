#pragma once

// What the benchmarks share: command-line values, timings and memory.

#include "AppState.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "IniFile.h"
#include "Installation.h"
#include "LocalZone.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace bench {

// The benchmarks start as the program does.
inline const bool kLocalZoneRead = (ReadLocalZoneOnce(), true);

// The value after `name` on the command line, or `fallback`.
inline QString argument(const QStringList& args, const QString& name, const QString& fallback) {
    const int i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args.at(i + 1) : fallback;
}

// The database password after --password; without one the program's own
// fallback, which installations made before they had a password of their
// own still use.
inline QString passwordArgument(const QStringList& args) {
    return argument(args, QStringLiteral("--password"), Installation::kDefaultDatabasePassword);
}

// The fastest of `runs` runs of `step`, in milliseconds.
inline double best(int runs, const std::function<void()>& step) {
    double fastest = 1e300;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        step();
        fastest = std::min(fastest, timer.nsecsElapsed() / 1e6);
    }
    return fastest;
}

// Copies the account set `accountFile` into `scratch`, so that a benchmark
// changes the copy and never the books; empty (said on stderr) when it
// cannot be copied.
inline QString copyAccountSet(const QString& accountFile, const QTemporaryDir& scratch) {
    const QString copy = scratch.filePath(QStringLiteral("books.mdb"));
    if (!QFile::copy(accountFile, copy)) {
        std::fprintf(stderr, "the books could not be copied\n");
        return QString();
    }
    return copy;
}

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// A bare read of `sql`: its first `rows` rows (all with -1), every value of
// them, in milliseconds.
inline double readRowsMs(DbConnection& connection, const QString& sql, int rows) {
    QElapsedTimer timer;
    timer.start();
    QSqlQuery q(connection.database());
    q.setForwardOnly(true);
    q.exec(sql);
    const int columns = q.record().count();
    for (int r = 0; (rows < 0 || r < rows) && q.next(); ++r)
        for (int c = 0; c < columns; ++c)
            q.value(c);
    return timer.nsecsElapsed() / 1e6;
}

// The columns of v_zgqk but the photo, as the employee maintenance list
// shows them.
inline QString employeesWithoutPhoto(DbConnection& connection) {
    QStringList columns;
    for (const DbConnection::DeclaredColumn& c : connection.declaredColumns(QStringLiteral("v_zgqk")))
        if (c.name != QStringLiteral("照片"))
            columns << QuoteIdentifier(c.name);
    return QStringLiteral("select ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" from v_zgqk");
}

// Resident memory of this process in kB.
inline long residentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// The current account set and the database password of a program folder,
// read from its jjgz.ini the way the program reads them.
struct InstallationFiles {
    QString accountFile;
    QString password;
};
inline InstallationFiles readInstallation(const QString& folder) {
    AppState state;
    state.programFolder = QDir(folder).absolutePath() + QLatin1Char('/');
    IniFile ini(state.iniPath());
    ini.load();
    state.accountFile = ini.value(QStringLiteral("Account"), QStringLiteral("File"));
    return {accountFilePath(state), ini.value(QStringLiteral("DataBase"), QStringLiteral("Password"),
                                              Installation::kDefaultDatabasePassword)};
}

} // namespace bench
