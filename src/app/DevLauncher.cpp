// A developer's launcher for the windows that exist so far, over the current
// account set of a program folder. It also takes screenshots for review:
//   jjgz-launcher --home DIR [--open TFormName] [--screenshot out.png]
#include "AppState.h"
#include "DbError.h"
#include "WindowContext.h"
#include "FileDialogs.h"
#include "ReferenceListWindows.h"
#include "Shell.h"
#include "TDataModule1.h"
#include "TFormCjdmwh.h"
#include "TFormCompany.h"
#include "TFormCpgxsz.h"
#include "TFormCygxsz.h"
#include "UiServices.h"
#include "WidgetMessages.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTimer>

#include <functional>
#include <map>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName(kApplicationTitle);
    const QStringList args = app.arguments();
    auto option = [&](const QString& name) {
        const int i = args.indexOf(name);
        return i >= 0 && i + 1 < args.size() ? args.at(i + 1) : QString();
    };
    QString home = option(QStringLiteral("--home"));
    if (home.isEmpty())
        home = qEnvironmentVariable("JJGZ_HOME", QDir::currentPath());
    home = QDir(home).absolutePath() + QLatin1Char('/');
    QDir::setCurrent(home);

    WidgetMessages messages;
    WidgetFileDialogs fileDialogs;
    DesktopShell shell;
    UiServices services{messages, fileDialogs, shell};
    QSettings ini(home + QStringLiteral("jjgz.ini"), QSettings::IniFormat);
    TDataModule1 dm(messages, ini.value(QStringLiteral("DataBase/Password"), QStringLiteral("pkelmov735y")).toString());
    try {
        dm.openDatabase(dm.ADOConnection1, ini.value(QStringLiteral("Account/File")).toString());
    } catch (const DbError& e) {
        messages.show(QStringLiteral("无法连接到数据库!\n") + e.text());
        return 1;
    }

    AppState state;
    state.programFolder = home;
    WindowContext context{dm, state, services};
    const std::map<QString, std::function<QWidget*()>> windows = {
        {QStringLiteral("TFormCjdmwh"), [&] { return new TFormCjdmwh(context); }},
        {QStringLiteral("TFormCygxsz"), [&] { return new TFormCygxsz(context); }},
        {QStringLiteral("TFormCpgxsz"), [&] { return new TFormCpgxsz(context); }},
        {QStringLiteral("TFormBank"), [&] { return new TFormBank(context); }},
        {QStringLiteral("TFormJg"), [&] { return new TFormJg(context); }},
        {QStringLiteral("TFormGwgz"), [&] { return new TFormGwgz(context); }},
        {QStringLiteral("TFormMzdm"), [&] { return new TFormMzdm(context); }},
        {QStringLiteral("TFormCompany"), [&] { return new TFormCompany(context); }},
    };

    const QString open = option(QStringLiteral("--open"));
    const QString screenshot = option(QStringLiteral("--screenshot"));
    if (!open.isEmpty()) {
        auto it = windows.find(open);
        if (it == windows.end())
            return 2;
        QWidget* w = it->second();
        w->setWindowState(Qt::WindowNoState);
        if (!qobject_cast<QDialog*>(w))
            w->resize(w->size().expandedTo(QSize(1000, 560)));
        w->show();
        if (!screenshot.isEmpty()) {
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
    for (const auto& [name, make] : windows) {
        auto* button = new QPushButton(name, &launcher);
        QObject::connect(button, &QPushButton::clicked, [make = make] {
            QWidget* w = make();
            if (auto* dialog = qobject_cast<QDialog*>(w))
                dialog->exec();
            else
                w->show();
        });
        layout->addWidget(button, n / 2, n % 2);
        ++n;
    }
    launcher.show();
    return app.exec();
}
