/*
 * Sets up a test's books: the constructor moves into a fresh copy of the installation and opens
 * the databases, the destructor closes them and moves back; exec and value run SQL on the account
 * set.
 */
#include "BooksFixture.h"

#include "Setup.h"

#include <QDir>

BooksFixture::BooksFixture(const Books& books)
    : folder(books.installation), dm(messages, Setup::kDefaultDatabasePassword),
      accountPath(folder.file((books.demoSet ? Setup::kDemoSetName : Setup::kCleanSetName) +
                              QStringLiteral(".mdb"))) {
    // Saved before the change so the destructor can return to it.
    m_savedCurrent = QDir::currentPath();
    QDir::setCurrent(folder.path());
    if (books.systemDatabase)
        dm.openDatabase(dm.ADOConnection2, folder.file(Setup::kSystemDatabaseFileName));
    dm.openDatabase(dm.ADOConnection1, accountPath);
    messages.clear();
}

BooksFixture::~BooksFixture() {
    dm.closeAll();
    QDir::setCurrent(m_savedCurrent);
}

void BooksFixture::exec(const QString& sql, const SqlParams& params) {
    DbQuery q(dm.ADOConnection1);
    ExecSql(sql, q, params);
}

QVariant BooksFixture::value(const QString& sql, const SqlParams& params) {
    DbQuery q(dm.ADOConnection1);
    OpenSql(sql, q, params);
    return q.isEmpty() ? QVariant() : q.value(0);
}
