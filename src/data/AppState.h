#pragma once

#include "Installation.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

// The program-wide values every window may read, set by start-up, the
// account-set manager, the sign-in and the main window. One holder is created
// at start-up and passed by reference. The signed-in password is not kept.
struct AppState {
    QString programFolder; // with trailing "/"; also the current folder
    QString accountName = QStringLiteral("None");
    QString accountFile = QStringLiteral("None");
    bool openManagerRequested = false;

    QString operatorCode; // czy.bm as text
    QString operatorName; // czy.xm, stored as czr in records

    struct Company {
        QString name, shortName, address, tel, fax, manager;
    } company;

    QString skinFile;

    // The web pages of "远程技术支持" and "定制开发" ("[Support]" of jjgz.ini);
    // an empty address hides its menu item.
    struct Support {
        QString remoteSupport, customDevelopment;
    } support;

    QString iniPath() const { return programFolder + Installation::kIniFileName; }
};

// The account database of the state: a relative file name is taken in the
// program folder; "\\" separators of older settings are accepted.
inline QString accountFilePath(const AppState& state) {
    QString file = state.accountFile;
    file.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QFileInfo(file).isRelative())
        return QDir::cleanPath(QDir(state.programFolder).absoluteFilePath(file));
    return file;
}
