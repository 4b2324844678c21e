/*
 * Sets up the application object, its error log and Qt's Chinese translations.
 * ProgramApplication::notify wraps each event delivery, so a std::exception escaping a handler
 * becomes a message.
 */
#include "ApplicationSetup.h"

#include "DbError.h"
#include "ErrorLog.h"
#include "Helpers.h"
#include "Messages.h"
#include "ShowErrors.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

const QString kHandlingEvent = QStringLiteral("处理窗口操作");

} // namespace

bool ProgramApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        const QString text = failureText(kHandlingEvent, e);
        if (m_messages)
            m_messages->show(text);
    }
    // After a caught exception the event counts as not handled.
    return false;
}

void PrepareErrorLog(const QString& programFolder, const QString& databasePassword) {
    ErrorLog::setProgramFolder(programFolder);
    ErrorLog::addSecret(databasePassword);
}

void PrepareApplication(QApplication& app) {
    // No display name: the platform would append it to every window title.
    app.setApplicationName(kApplicationTitle);
    app.setApplicationVersion(ProgramVersion());
    InstallChineseQtTranslations(app);
}

QTranslator* InstallChineseQtTranslations(QApplication& app) {
    auto* translator = new QTranslator(&app);
    // Looks for the qtbase file for zh_CN in Qt's translations folder, joining the name parts with
    // "_".
    if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                          QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // A translator that failed to load is deleted, not installed.
        delete translator;
        return nullptr;
    }
    QApplication::installTranslator(translator);
    return translator;
}
