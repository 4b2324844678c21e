#pragma once

#include <QApplication>
#include <QString>

class Messages;
class QTranslator;

// The program's application object. An exception that a window lets escape
// from an event handler is presented as runShowingErrors presents it (a
// Chinese message, the details in the error log) and the program goes on,
// where Qt would otherwise end it.
class ProgramApplication : public QApplication {
public:
    ProgramApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    // Where such failures are shown; null shows nothing but still logs.
    void presentFailuresThrough(Messages* messages) { m_messages = messages; }
    bool notify(QObject* receiver, QEvent* event) override;

private:
    Messages* m_messages = nullptr;
};

// Sets up the error log in the program folder's logs/ folder; the database
// password is never written to it.
void PrepareErrorLog(const QString& programFolder, const QString& databasePassword);

// What the program's QApplication needs before any window opens: its name
// and version, and Qt's own texts (standard buttons, file dialogs, the edit
// menus of text boxes) in Simplified Chinese. Window titles are left exactly
// as the windows give them: no application name is appended.
void PrepareApplication(QApplication& app);

// Loads Qt's Simplified Chinese translations into the application and
// returns the installed translator (owned by the application); null when the
// translations are not installed (Qt's texts then stay in English).
QTranslator* InstallChineseQtTranslations(QApplication& app);
