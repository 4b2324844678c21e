/*
 * Prepares demo books in a temporary program folder and points the shared state at the account the
 * folder's ini names. column and scalar read first-column values, and makeWindow builds a sign-in
 * window on the same dm, state and services.
 */
#include "SignInFixture.h"

#include "IniFile.h"
#include "Setup.h"
#include "TestFiles.h"
#include "TfrmLogin.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

SignInFixture::SignInFixture() : BooksFixture(Books::demo(4, 8, false)) {
    // state.iniPath is derived from the program folder, so the folder is set before the ini is
    // read.
    state.programFolder = folder.path();
    IniFile ini(state.iniPath());
    EXPECT_TRUE(ini.load());
    state.accountName = ini.value(QStringLiteral("Account"), QStringLiteral("Name"));
    state.accountFile = ini.value(QStringLiteral("Account"), QStringLiteral("File"));
    // The account set the installation made current is the one the fixture opened.
    EXPECT_EQ(QFileInfo(accountFilePath(state)).canonicalFilePath(),
              QFileInfo(accountPath).canonicalFilePath());
}

// Every row's first column as text, in query order.
QStringList SignInFixture::column(const QString& sql, const SqlParams& params) {
    DbQuery q(dm.ADOConnection1);
    OpenSql(sql, q, params);
    QStringList out;
    for (q.first(); !q.eof(); q.next())
        out << q.asString(0);
    return out;
}

QString SignInFixture::scalar(const QString& sql, const SqlParams& params) {
    const QStringList values = column(sql, params);
    // A null QString when the query returns no rows.
    return values.isEmpty() ? QString() : values.first();
}

QByteArray SignInFixture::iniBytes() const {
    return fileBytes(iniPath());
}

void SignInFixture::writeIni(const QByteArray& bytes) const {
    writeFileBytes(iniPath(), bytes);
}

std::unique_ptr<TfrmLogin> SignInFixture::makeWindow() {
    return std::make_unique<TfrmLogin>(dm, state, services);
}
