#pragma once

#include "AppState.h"
#include "FakeFileDialogs.h"
#include "FakeMessages.h"
#include "FakeShell.h"
#include "ProgramFolder.h"
#include "TDataModule1.h"
#include "UiServices.h"
#include "WindowCatalogue.h"
#include "WindowContext.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

class TFormMain;

// A small demo program folder in a temporary directory, made current, with
// the demo account set open and signed in as the administrator: the start a
// main window has after the sign-in.
class MainWindowFixture : public ::testing::Test {
protected:
    MainWindowFixture();
    ~MainWindowFixture() override;

    // A main window for the operator with this number, not yet shown.
    std::unique_ptr<TFormMain> makeWindow(int operatorNumber = 1);
    // A new operator without any permission row; returns the number.
    int addOperatorWithoutPermissions();
    // A new operator holding exactly the actions of one role.
    int addOperatorWithRole(int actor);
    int clerkNumber();

    void exec(const QString& sql, const SqlParams& params = {});
    qint64 scalar(const QString& sql, const SqlParams& params = {});
    // Whether the rules give the operator the action: not registered in
    // modules, or exactly one permission row.
    bool holds(int operatorNumber, const QString& actionName);
    void setBackupRow(const QString& folder, bool automatic);

    ProgramFolder folder{testInstallation(true, 6, 40)};
    FakeMessages messages;
    FakeFileDialogs fileDialogs;
    FakeShell shell;
    UiServices services{messages, fileDialogs, shell};
    TDataModule1 dm;
    AppState state;
    WindowContext context{dm, state, services};
    // The program's windows; a test may add its own before making a window.
    WindowCatalogue catalogue;
    QString accountPath;

private:
    QString m_savedCurrent;
};
