// The program: one instance per user, start-up to the sign-in, then the main
// window until it is closed.
#include "ApplicationSetup.h"
#include "FileDialogs.h"
#include "Helpers.h"
#include "LocalZone.h"
#include "ProgramFolder.h"
#include "ProgramWindows.h"
#include "Shell.h"
#include "SingleInstance.h"
#include "StartUp.h"
#include "StartupWindows.h"
#include "TDataModule1.h"
#include "TFormMain.h"
#include "UiServices.h"
#include "WidgetMessages.h"
#include "WindowCatalogue.h"

#include <QApplication>
#include <QDir>
#include <QScreen>

#include <cstdio>

// "--version" is answered before any application object, local zone or folder is set up, so it
// prints and exits without a display or a single-instance check.
int main(int argc, char** argv) {
    if (argc > 1 && qstrcmp(argv[1], "--version") == 0) {
        std::printf("jjgz %s\n", qPrintable(ProgramVersion()));
        return 0;
    }
    ReadLocalZoneOnce();
    ProgramApplication app(argc, argv);
    PrepareApplication(app);

    const QStringList args = app.arguments();
    const bool benchmark = args.contains(QStringLiteral("--exit-at-sign-in"));
    SingleInstance instance;
    // A second instance ends quietly, except with "--exit-at-sign-in", which may run beside one
    // already running.
    if (!instance.isFirst() && !benchmark)
        return 0;

    const QString folder = findProgramFolder(args, QCoreApplication::applicationDirPath());
    // The program folder becomes the current folder, so relative paths such as the pre-repair copy
    // of a repaired database resolve inside it.
    QDir::setCurrent(folder);

    WidgetMessages messages;
    app.presentFailuresThrough(&messages);
    PrepareErrorLog(folder, QString());
    WidgetFileDialogs fileDialogs;
    DesktopShell shell;
    UiServices services{messages, fileDialogs, shell};
    StartupWindows windows(services);
    windows.setBenchmarkMode(benchmark);

    std::unique_ptr<StartedProgram> program = StartUp(folder, messages, windows);
    // When StartUp returns nothing the program ends with status 0 and no main window.
    if (!program)
        return 0;
    // The error log is prepared a second time now that the data module's database password is
    // known; before sign-in it had an empty one.
    PrepareErrorLog(folder, program->dm->databasePassword());

    WindowCatalogue catalogue;
    registerProgramWindows(catalogue);
    // The context refers to the data module and state owned by `program`, which is declared before
    // `mainWindow` and so outlives it.
    WindowContext context{*program->dm, program->state, services};
    TFormMain mainWindow(context, catalogue);
    mainWindow.applySignedInOperator();
    // The whole screen also where no window manager maximises windows.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        mainWindow.setGeometry(screen->availableGeometry());
    // setGeometry comes first so the window covers the available screen even where showMaximized
    // has no effect.
    mainWindow.showMaximized();
    return app.exec();
}
