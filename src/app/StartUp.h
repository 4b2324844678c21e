#pragma once

#include "AppState.h"

#include <QString>
#include <memory>

class Messages;
class TDataModule1;

// The windows start-up shows, behind an interface so that the sequence can be
// tested without them.
class StartupUi {
public:
    virtual ~StartupUi() = default;
    virtual void showSplash() = 0;
    virtual void hideSplash() = 0;
    // The account-set chooser; true when the user asked for another set.
    virtual bool chooseOtherAccountSet(const AppState& state) = 0;
    // The account-set manager; false when the program is to end (cancelled,
    // or a repaired set that needs a new start).
    virtual bool runAccountManager(TDataModule1& dm, AppState& state) = 0;
    // The sign-in; true only after a correct password.
    virtual bool runSignIn(TDataModule1& dm, AppState& state) = 0;
};

// What start-up hands to the main window when it did not end the program.
struct StartedProgram {
    AppState state;
    std::unique_ptr<TDataModule1> dm;
};

// Runs the start-up from the splash to the sign-in, in this order: splash,
// configuration, data module, system database (one repair attempt), account
// set chooser and manager, account database, sign-in. Null when a step ends
// the program (its message has been shown).
std::unique_ptr<StartedProgram> StartUp(const QString& programFolder, Messages& messages, StartupUi& ui);
