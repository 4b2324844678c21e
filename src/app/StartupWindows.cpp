/*
 * Implements the start-up windows behind StartupUi: it shows and drops the splash, and runs the
 * account-set chooser, the account manager and the sign-in as modal dialogs. In benchmark mode,
 * zero-delay timers answer the chooser and the sign-in themselves, so start-up runs through
 * without a user.
 */
#include "StartupWindows.h"

#include "SignIn.h"
#include "SplashWindow.h"
#include "TFormOpenAccount.h"
#include "TFormZT.h"
#include "TfrmLogin.h"
#include "UiServices.h"

#include <QApplication>
#include <QDateTime>
#include <QTimer>

#include <cstdio>

StartupWindows::StartupWindows(UiServices& services) : m_services(services) {}

StartupWindows::~StartupWindows() = default;

void StartupWindows::showSplash() {
    m_splash = std::make_unique<SplashWindow>();
    m_splash->show();
    // Lets the splash paint before the start-up work that follows holds the event loop.
    QApplication::processEvents();
}

void StartupWindows::hideSplash() {
    if (m_splash) {
        m_splash->repaint();
        m_splash->hide();
        // Destroys the splash; the null check makes a second call, or a call without showSplash,
        // do nothing.
        m_splash.reset();
    }
}

bool StartupWindows::chooseOtherAccountSet(const AppState& state) {
    TFormZT chooser(state.accountName);
    if (m_benchmark)
        QTimer::singleShot(0, &chooser, &QDialog::accept);
    chooser.exec();
    return chooser.otherRequested();
}

bool StartupWindows::runAccountManager(TDataModule1& dm, AppState& state) {
    auto* manager = new TFormOpenAccount(dm, state, m_services);
    return manager->exec() != TFormOpenAccount::EndProgram;
}

bool StartupWindows::runSignIn(TDataModule1& dm, AppState& state) {
    if (!m_benchmark)
        return ::runSignIn(dm, state, m_services);
    TfrmLogin login(dm, state, m_services);
    QTimer::singleShot(0, &login, [&login] {
        login.repaint();
        std::printf("sign-in shown at %lld\n",
                    QDateTime::currentDateTimeUtc().toMSecsSinceEpoch() * 1000000LL);
        std::fflush(stdout);
        login.reject();
    });
    login.exec();
    // The benchmark sign-in always reports failure, so the caller goes no further.
    return false;
}
