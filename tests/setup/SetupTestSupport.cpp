/*
 * Helpers shared by the setup tests. OpenedDb opens a database on its own named connection and
 * returns query results either as a single value or as rows of '|'-joined columns. readIni parses
 * an ini file into sections of keys, and expectedIdentityCheck recomputes an identity check
 * character independently. installedFolders builds the clean and demo folders once for the whole
 * run, while testOptions and layOut fix the layout date and pass its messages to a FakeMessages.
 */
#include "SetupTestSupport.h"

#include <QFile>

// Each call within a run yields a new name, such as setup-test-1 and then setup-test-2, so two
// OpenedDb objects can be open at once, as the system and account databases are in one test.
QString uniqueConnectionName() {
    static int counter = 0;
    return QStringLiteral("setup-test-%1").arg(++counter);
}

OpenedDb::OpenedDb(const QString& path, const QString& password) : m_connection(uniqueConnectionName()) {
    // A wrong or empty password makes this throw DbError, which the folder tests rely on.
    m_connection.open(path, password);
}

QVariant OpenedDb::value(const QString& sql, const SqlParams& params) {
    DbQuery q(m_connection);
    OpenSql(sql, q, params);
    // Only the first column of the first row is returned, and a query with no rows gives an
    // invalid QVariant.
    return q.isEmpty() ? QVariant() : q.value(0);
}

QStringList OpenedDb::rows(const QString& sql, const SqlParams& params) {
    DbQuery q(m_connection);
    OpenSql(sql, q, params);
    QStringList result;
    for (q.first(); !q.eof(); q.next()) {
        QStringList columns;
        for (int i = 0; i < q.fieldCount(); ++i)
            columns << q.asString(i);
        // For example, a row of "1", "a" and "" becomes "1|a|".
        result << columns.join(QLatin1Char('|'));
    }
    return result;
}

Setup::Options testOptions(bool demo) {
    Setup::Options options;
    options.demo = demo;
    // A fixed today keeps date-dependent layout output the same on every run.
    options.today = kTestToday;
    return options;
}

void layOut(const QString& dir, const Setup::Options& options) {
    FakeMessages messages;
    Setup::layOutProgramFolder(dir, options, messages);
}

const InstalledFolders& installedFolders() {
    // Made on first use and removed when the test program ends.
    static const InstalledFolders folders;
    return folders;
}

IniFile readIni(const QString& path) {
    IniFile ini;
    QFile file(path);
    // A missing or unreadable file gives an empty IniFile.
    if (!file.open(QIODevice::ReadOnly))
        return ini;
    QString section;
    for (const QString& raw : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        // trimmed also drops the trailing carriage return that CRLF files leave after the split.
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2);
            // Indexing the section creates it even when it has no keys.
            ini[section];
        } else if (const qsizetype eq = line.indexOf(QLatin1Char('=')); eq > 0) {
            // The line is split at the first '=' with no trimming around it, so "File=./a.mdb"
            // gives key File and value ./a.mdb. Lines without an '=', or starting with one, are
            // skipped, and keys that come before any section go under an empty section name.
            ini[section][line.left(eq)] = line.mid(eq + 1);
        }
    }
    return ini;
}

QChar expectedIdentityCheck(const QString& number) {
    int sum = 0;
    for (int i = 0; i < 17; ++i) {
        int weight = 1;
        // After the inner loop, weight is 2^(17-i) mod 11, which is 7 for the first digit and 2
        // for the seventeenth.
        for (int k = 0; k < 17 - i; ++k)
            weight = weight * 2 % 11;
        sum += (number[i].unicode() - '0') * weight;
    }
    // A sum remainder of 2 gives 10, which is written as X, and a remainder of 1 gives 0.
    const int value = (12 - sum % 11) % 11;
    return value == 10 ? QLatin1Char('X') : QLatin1Char(char('0' + value));
}
