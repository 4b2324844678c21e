#pragma once

#include "AppState.h"
#include "BooksFixture.h"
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
class MainWindowFixture : public BooksFixture {
protected:
    MainWindowFixture();

    // A main window for the operator with this number, not yet shown.
    std::unique_ptr<TFormMain> makeWindow(int operatorNumber = 1);
    // A new operator without any permission row; returns the number.
    int addOperatorWithoutPermissions();
    // A new operator holding exactly the actions of one role.
    int addOperatorWithRole(int actor);
    int clerkNumber();

    qint64 scalar(const QString& sql, const SqlParams& params = {});
    // Whether the rules give the operator the action: not registered in
    // modules, or exactly one permission row.
    bool holds(int operatorNumber, const QString& actionName);
    void setBackupRow(const QString& folder, bool automatic);

    FakeFileDialogs fileDialogs;
    FakeShell shell;
    UiServices services{messages, fileDialogs, shell};
    AppState state;
    WindowContext context{dm, state, services};
    // The program's windows; a test may add its own before making a window.
    WindowCatalogue catalogue;
};
