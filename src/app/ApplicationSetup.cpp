#include "ApplicationSetup.h"

#include "Helpers.h"
#include "Messages.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void PrepareApplication(QApplication& app) {
    // No display name: the platform would append it to every window title.
    app.setApplicationName(kApplicationTitle);
    app.setApplicationVersion(ProgramVersion());
    InstallChineseQtTranslations(app);
}

QTranslator* InstallChineseQtTranslations(QApplication& app) {
    auto* translator = new QTranslator(&app);
    if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                          QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return nullptr;
    }
    QApplication::installTranslator(translator);
    return translator;
}
