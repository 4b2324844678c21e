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
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

class TfrmLogin;

// A fresh demo program folder in a temporary directory, made current, with the
// demo account set open on ADOConnection1, the application state read from
// its jjgz.ini as start-up reads it, and scripted services.
class SignInFixture : public BooksFixture {
protected:
    SignInFixture();

    // The first column of every row, in the order the database returns them.
    QStringList column(const QString& sql, const SqlParams& params = {});
    QString scalar(const QString& sql, const SqlParams& params = {});

    QString iniPath() const { return state.iniPath(); }
    QByteArray iniBytes() const;
    void writeIni(const QByteArray& bytes) const;

    std::unique_ptr<TfrmLogin> makeWindow();

    FakeFileDialogs fileDialogs;
    FakeShell shell;
    UiServices services{messages, fileDialogs, shell};
    AppState state;
};
