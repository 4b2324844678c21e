#pragma once

#include "UiServices.h"
#include "WindowCatalogue.h"
#include "WindowContext.h"

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPointer>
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
    // Every action with a window in the catalogue opens it; the others are
    // shown disabled with the hint "尚未提供".
    TFormMain(WindowContext& context, const WindowCatalogue& catalogue, QWidget* parent = nullptr);
    ~TFormMain() override;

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

    void createActions();
    void createMenus();
    void createToolBar();
    void createNavigationBar();
    void createStatusBar();
    void provideCataloguedWindows(const WindowCatalogue& catalogue);
    static bool isOwnAction(const QString& actionName);
    static void markProvided(QAction* action);
    QAction* mirror(QAction* action, const QString& caption, QObject* owner);

    void openWindow(const QString& actionName);
    void dockWindow(QWidget* window);
    void openCompanyWindow();
    std::optional<bool> permitted(const QString& actionName) const;
    bool isHiddenAction(const QAction* action) const;
    void gateMenus();
    void gateToolBar();
    void showBackupMode();
    void gateNavigation();
    void refreshLogo();
    bool closeOpenedWindows();
    void backupAtExit();

    WindowContext& m_context;
    TDataModule1& m_dm;
    AppState& m_state;
    UiServices& m_services;
    QHash<QString, QAction*> m_actions;
    QList<QAction*> m_actionOrder;
    QHash<QString, WindowEntry> m_openers;
    QList<TopMenu> m_menus;
    QToolBar* m_toolBar = nullptr;
    QHash<QString, QAction*> m_toolEntries;
    NavigationBar* m_navigation = nullptr;
    MainClientArea* m_client = nullptr;
    QLabel* m_panels[3] = {};
    QList<QPointer<QWidget>> m_separateWindows;
    bool m_closed = false;
};
