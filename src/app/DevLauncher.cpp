// A developer's launcher for the catalogued windows, over the current account
// set of a program folder. It also takes screenshots for review:
//   jjgz-launcher --home DIR [--open TFormName] [--screenshot out.png]
#include "AppState.h"
#include "ApplicationSetup.h"
#include "Configuration.h"
#include "DbError.h"
#include "FileDialogs.h"
#include "Installation.h"
#include "LocalZone.h"
#include "ProgramWindows.h"
#include "Shell.h"
#include "TDataModule1.h"
#include "UiServices.h"
#include "WidgetMessages.h"
#include "WindowCatalogue.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QGridLayout>
#include <QPushButton>
#include <QTimer>

int main(int argc, char** argv) {
    ReadLocalZoneOnce();
    ProgramApplication app(argc, argv);
    PrepareApplication(app);
    const QStringList args = app.arguments();
    // Returns the argument that follows a flag, or an empty string when the flag is absent or is
    // the last argument; so a trailing "--open" opens nothing.
    auto option = [&](const QString& name) {
        const int i = args.indexOf(name);
        return i >= 0 && i + 1 < args.size() ? args.at(i + 1) : QString();
    };
    QString home = option(QStringLiteral("--home"));
    // Unlike findProgramFolder, the fallback after JJGZ_HOME is the current directory, not the
    // executable's folder.
    if (home.isEmpty())
        home = qEnvironmentVariable("JJGZ_HOME", QDir::currentPath());
    // Absolute with a trailing slash, because later paths are built by plain concatenation, such
    // as home followed by the system database file name.
    home = QDir(home).absolutePath() + QLatin1Char('/');
    // From here on, relative paths resolve against the program folder.
    QDir::setCurrent(home);

    WidgetMessages messages;
    app.presentFailuresThrough(&messages);
    WidgetFileDialogs fileDialogs;
    DesktopShell shell;
    UiServices services{messages, fileDialogs, shell};
    AppState state;
    state.programFolder = home;
    QString password;
    // LoadConfiguration reports its own failure, so the launcher only exits, with code 1.
    if (!LoadConfiguration(state, messages, &password))
        return 1;
    PrepareErrorLog(home, password);
    TDataModule1 dm(messages, password);
    try {
        // The work tables of batch windows and reviews live in the system database.
        dm.openDatabase(dm.ADOConnection2, home + Installation::kSystemDatabaseFileName);
        dm.openDatabase(dm.ADOConnection1, accountFilePath(state));
    } catch (const DbError& e) {
        messages.show(QStringLiteral("无法连接到数据库!\n") + e.text());
        return 1;
    }
    WindowCatalogue catalogue;
    registerProgramWindows(catalogue);
    // Without a main window, docked windows show as windows of their own.
    WindowContext context{dm, state, services, &catalogue};

    const QString open = option(QStringLiteral("--open"));
    const QString screenshot = option(QStringLiteral("--screenshot"));
    if (!open.isEmpty()) {
        const WindowEntry* entry = catalogue.forWindow(open);
        // Exit code 2 distinguishes an unknown window name from the configuration and database
        // failures, which return 1.
        if (entry == nullptr)
            return 2;
        QWidget* w = entry->factory(context, nullptr);
        // Clears any maximised or minimised state so that the window is shown, and captured, at
        // its set size.
        w->setWindowState(Qt::WindowNoState);
        if (!qobject_cast<QDialog*>(w))
            w->resize(w->size().expandedTo(QSize(1000, 560)));
        w->show();
        if (!screenshot.isEmpty()) {
            // The 700 ms delay gives the window time to lay out and paint before it is grabbed.
            // The screenshot name and app are captured by reference and outlive the timer, because
            // exec runs inside main.
            QTimer::singleShot(700, [&, w] {
                w->grab().save(screenshot);
                app.quit();
            });
        }
        return app.exec();
    }

    QWidget launcher;
    launcher.setWindowTitle(QStringLiteral("开发用窗口列表"));
    auto* layout = new QGridLayout(&launcher);
    int n = 0;
    // Buttons are laid out two per row: entry n goes to row n / 2 and column n % 2, so the fifth
    // entry (n = 4) lands at row 2, column 0.
    for (const WindowEntry& entry : catalogue.entries()) {
        auto* button = new QPushButton(entry.title.isEmpty() ? entry.windowName : entry.title, &launcher);
        button->setToolTip(entry.windowName);
        QObject::connect(button, &QPushButton::clicked,
                         [&context, name = entry.windowName] { context.open(name, nullptr); });
        layout->addWidget(button, n / 2, n % 2);
        ++n;
    }
    launcher.show();
    return app.exec();
}
