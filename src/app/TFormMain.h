#pragma once

#include "UiServices.h"
#include "WindowContext.h"

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <optional>

struct AppState;
class MainClientArea;
class NavigationBar;
class QAction;
class QLabel;
class QMenu;
class QToolBar;
class QToolButton;
class TDataModule1;

// The main window: the menu, the tool bar, the navigation bar, the client area
// with the company logo in which windows are docked, and the status bar.
// Every function is a QAction named after it (ActionJjgzllr, ...), which the
// permission check uses. It applies the signed-in operator's permissions once,
// holds the manual backup and makes the automatic backup when it closes.
//
// Start-up: construct it (the data module may still be closed), open the
// account set and sign in, then call applySignedInOperator() and show it.
// Closing it (退出 or the close box) closes the windows it opened, makes the
// automatic backup when due and ends the program; the window does not delete
// itself.
class TFormMain : public QMainWindow {
    Q_OBJECT
public:
    enum class Presentation {
        Docked,   // a sub-window of the client area, not blocking
        Modal,    // a dialog run modally
        Separate, // a top-level window of its own, not blocking
    };
    // Makes a new window each time; the parent is null for docked windows and
    // the main window otherwise.
    using WindowFactory = std::function<QWidget*(QWidget* parent)>;

    TFormMain(TDataModule1& dm, AppState& state, UiServices& services, QWidget* parent = nullptr);
    ~TFormMain() override;

    // Lets an action open a window and enables it; a later call replaces the
    // window. The main window provides the windows it knows; start-up adds
    // the others' (for a modal one the factory returns a QDialog, which is run
    // and freed). Ignored for the hidden actions and for 数据备份, 退出, 帮助,
    // 关于 and 公司信息, which the main window carries out itself.
    void provideWindow(const QString& actionName, Presentation presentation, WindowFactory factory);

    // Hides what the signed-in operator may not use, fills the operator and
    // backup panels and registers the modules the program adds itself. Run
    // once, after the sign-in.
    void applySignedInOperator();
    // Reloads the company profile into the application state and rebuilds the
    // caption, the labels and the logo; errors are ignored.
    void refreshTitle();
    // The backup settings window reports the chosen mode here.
    void setBackupModeText(const QString& text);

    // 数据备份: copies the account database to a file the user chooses.
    void backupManually();
    void showHelp();
    void showAbout();

    QAction* action(const QString& actionName) const { return m_actions.value(actionName); }
    QList<QAction*> actions() const;
    MainClientArea* clientArea() const { return m_client; }
    NavigationBar* navigationBar() const { return m_navigation; }
    QToolBar* toolBar() const { return m_toolBar; }
    // The tool bar button of an action ("ActionTc" for 退出).
    QToolButton* toolButton(const QString& actionName) const;
    // Panel 0 operator, 1 backup mode, 2 date.
    QString statusText(int panel) const;

    inline static const QString kRemoteSupportUrl = QStringLiteral("https://support.example.com/jjgz/remote.html");
    inline static const QString kCustomDevelopmentUrl = QStringLiteral("https://support.example.com/jjgz/custom.html");
    inline static const QString kHelpFileName = QStringLiteral("help.html");

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct MenuEntry {
        QAction* entry;  // what the menu shows
        QAction* action; // the function it runs; null for separators and web pages
    };
    struct TopMenu {
        QAction* item;
        QList<MenuEntry> entries;
    };
    struct Opener {
        Presentation presentation;
        WindowFactory factory;
    };

    void createActions();
    void createMenus();
    void createToolBar();
    void createNavigationBar();
    void createStatusBar();
    void provideKnownWindows();
    QAction* mirror(QAction* action, const QString& caption, QObject* owner);

    void openWindow(const QString& actionName);
    void openCompanyWindow();
    std::optional<bool> permitted(const QString& actionName) const;
    bool isHiddenAction(const QAction* action) const;
    void gateMenus();
    void gateToolBar();
    void showBackupMode();
    void registerModule(const QString& actionName, const QString& caption, int actor, bool regainPermissionWindow);
    void gateNavigation();
    void refreshLogo();
    bool closeOpenedWindows();
    void backupAtExit();

    TDataModule1& m_dm;
    AppState& m_state;
    UiServices& m_services;
    WindowContext m_context;
    QHash<QString, QAction*> m_actions;
    QList<QAction*> m_actionOrder;
    QHash<QString, Opener> m_openers;
    QList<TopMenu> m_menus;
    QToolBar* m_toolBar = nullptr;
    QHash<QString, QAction*> m_toolEntries;
    NavigationBar* m_navigation = nullptr;
    MainClientArea* m_client = nullptr;
    QLabel* m_panels[3] = {};
    QList<QPointer<QWidget>> m_separateWindows;
    bool m_closed = false;
};
