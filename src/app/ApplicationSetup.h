#pragma once

class QApplication;
class QTranslator;

// What the program's QApplication needs before any window opens: its name
// and version, and Qt's own texts (standard buttons, file dialogs, the edit
// menus of text boxes) in Simplified Chinese. Window titles are left exactly
// as the windows give them: no application name is appended.
void PrepareApplication(QApplication& app);

// Loads Qt's Simplified Chinese translations into the application and
// returns the installed translator (owned by the application); null when the
// translations are not installed (Qt's texts then stay in English).
QTranslator* InstallChineseQtTranslations(QApplication& app);
