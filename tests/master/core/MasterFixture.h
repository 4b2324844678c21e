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

#include <gtest/gtest.h>

// A fresh clean program folder (a copy of the installation) with its account set open on ADOConnection1,
// the program folder made current, and scripted services.
class MasterFixture : public BooksFixture {
protected:
    MasterFixture();

    void exec(const char* sql, const SqlParams& params = {});
    qint64 scalar(const char* sql, const SqlParams& params = {});
    // A workshop, a product with two processes, two common processes, a bank,
    // a native place and one employee using them, with one piece-work record.
    void addSampleData();

    FakeFileDialogs fileDialogs;
    FakeShell shell;
    UiServices services{messages, fileDialogs, shell};
    AppState state;
    // The master-data windows, which open one another by name.
    WindowCatalogue catalogue;
    WindowContext context{dm, state, services, &catalogue};
};
