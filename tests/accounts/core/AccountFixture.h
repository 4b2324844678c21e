#pragma once

#include "AppState.h"
#include "BooksFixture.h"
#include "DbQuery.h"
#include "FakeFileDialogs.h"
#include "FakeMessages.h"
#include "FakeShell.h"
#include "ProgramFolder.h"
#include "TDataModule1.h"
#include "UiServices.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <gtest/gtest.h>

// A fresh demo program folder (the clean and the demo account set, both
// registered with the folder "./") made current, with the system database
// open on ADOConnection2, the demo set open on ADOConnection1 as the current
// set, and scripted services.
class AccountFixture : public BooksFixture {
protected:
    AccountFixture();

    QString demoFile() const;
    QString cleanFile() const;

    // Statements on any database file of the installation, through a
    // connection of their own.
    void execIn(const QString& path, const QString& sql, const SqlParams& params = {});
    qint64 scalarIn(const QString& path, const QString& sql, const SqlParams& params = {});
    qint64 countIn(const QString& path, const QString& table);
    // Rows of every table named, by table.
    QMap<QString, qint64> countsIn(const QString& path, const QStringList& tables);
    QString integrityOf(const QString& path);

    struct Registered {
        QString name, filename, filepath, memo;
    };
    QList<Registered> registry();
    // The registry row named `name`; an empty name when there is none.
    Registered registered(const QString& name);

    // A consistent copy of a database file under another path.
    void copyDatabase(const QString& from, const QString& to);
    static QByteArray bytesOf(const QString& path);
    // The account set files in the program folder.
    QStringList databaseFiles() const;

    FakeFileDialogs fileDialogs;
    FakeShell shell;
    UiServices services{messages, fileDialogs, shell};
    AppState state;
};
