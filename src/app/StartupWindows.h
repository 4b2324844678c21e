#pragma once

#include "StartUp.h"

#include <memory>

class SplashWindow;
struct UiServices;

// The real windows of start-up: the splash, the account-set chooser, the
// account-set manager and the sign-in.
class StartupWindows : public StartupUi {
public:
    explicit StartupWindows(UiServices& services);
    ~StartupWindows() override;

    // For the start-up benchmark: the chooser keeps the current set by
    // itself, and the sign-in window, once on screen, prints the clock
    // ("sign-in shown at <ns since the epoch>") and ends the program.
    void setBenchmarkMode(bool on) { m_benchmark = on; }

    void showSplash() override;
    void hideSplash() override;
    bool chooseOtherAccountSet(const AppState& state) override;
    bool runAccountManager(TDataModule1& dm, AppState& state) override;
    bool runSignIn(TDataModule1& dm, AppState& state) override;

private:
    UiServices& m_services;
    std::unique_ptr<SplashWindow> m_splash;
    bool m_benchmark = false;
};
