/*
 * Builds and runs the main window. Every function is one QAction built from the MainMenus tables
 * and kept by name. Menu items and tool buttons are mirror actions that copy its icon, follow its
 * enabled state and forward triggers to it; navigation buttons are built from the action itself.
 * Catalogue entries attach openers to actions, and openWindow gets each window from the shared
 * WindowContext, which either docks it here through the dock callback or opens it as a separate
 * window that this window tracks. After the sign-in, applySignedInOperator hides or disables what
 * Permissions denies. closeEvent closes the opened windows before making the exit backup.
 */
#include "TFormMain.h"

#include "AppState.h"
#include "BackupSettings.h"
#include "DbError.h"
#include "DbQuery.h"
#include "FileDialogs.h"
#include "Helpers.h"
#include "MainClientArea.h"
#include "MainIcons.h"
#include "MainMenus.h"
#include "ManualBackup.h"
#include "Messages.h"
#include "NavigationBar.h"
#include "Permissions.h"
#include "Shell.h"
#include "ShowErrors.h"
#include "StartUp.h"
#include "TCompany.h"
#include "TDataModule1.h"
#include "TFormAbout.h"
#include "TFormCompany.h"
#include "WaitCursor.h"
#include "WindowCatalogue.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <vector>

namespace {

using namespace MainMenus;
using Kind = MainIcons::Kind;

// Hint for actions without a window. Mirrors show it for as long as their source carries
// kNotProvidedProperty.
const QString kNotYetProvided = QStringLiteral("尚未提供");
// Each mirror records the object name of the action it stands for.
const char* const kActionNameProperty = "actionName";
// Marks a tool entry the operator was denied, so that mirror's follow keeps it disabled even when
// its source is enabled.
const char* const kDeniedProperty = "denied";
// Set on an action that has no window yet.
const char* const kNotProvidedProperty = "notProvided";

// Table captions are UTF-8 C strings; decoding them as UTF-8 keeps the Chinese text intact.
QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

} // namespace

TFormMain::TFormMain(WindowContext& context, const WindowCatalogue& catalogue, QWidget* parent)
    : QMainWindow(parent), m_context(context), m_dm(context.dm), m_state(context.state),
      m_services(context.services) {
    setObjectName(QStringLiteral("TFormMain"));
    setWindowTitle(QStringLiteral("计件工资管理系统"));
    setWindowIcon(MainIcons::icon(Kind::Wage));
    // Starts maximized.
    setWindowState(Qt::WindowMaximized);

    m_client = new MainClientArea(this);
    m_client->label2()->setText(m_state.accountName + QStringLiteral("帐套"));
    setCentralWidget(m_client);

    // Only the address is stored, so the catalogue must outlive every use of the context.
    m_context.catalogue = &catalogue;
    // Windows opened anywhere through the context are docked into this client area until the
    // destructor clears the callback.
    m_context.dock = [this](QWidget* window) { dockWindow(window); };
    // Actions come first because provideCataloguedWindows, the menus, the tool bar and the
    // navigation bar all look them up by name. The status bar must exist before its date panel is
    // filled below.
    createActions();
    provideCataloguedWindows(catalogue);
    createMenus();
    createToolBar();
    createNavigationBar();
    createStatusBar();

    const QDate today = QDate::currentDate();
    // Date, weekday and week number; a week number of 12 ends the text in "第12周".
    m_panels[2]->setText(TodayChineseDate() + QStringLiteral("   ") + WeekdayName(today) +
                         QStringLiteral("   第") + QString::number(WeekOfYear(today)) + QStringLiteral("周"));
    const QString skin = m_state.programFolder + QStringLiteral("WinXPSteel/skin.ini");
    // Empty when the skin file is missing. programFolder is joined without a separator, so it must
    // end with one.
    m_state.skinFile = QFileInfo::exists(skin) ? skin : QString();
}

TFormMain::~TFormMain() {
    // Windows opened through the context after this one is gone are no longer docked here.
    m_context.dock = nullptr;
}

// Creation order, which is the order of MainMenus::actions().
QList<QAction*> TFormMain::actions() const {
    return m_actionOrder;
}

void TFormMain::createActions() {
    // Each table entry becomes one action, kept in the hash for lookup and in the list for order.
    // A repeated name replaces the hash entry but stays twice in the list.
    for (const ActionDef& def : MainMenus::actions()) {
        auto* action = new QAction(MainIcons::icon(def.icon), text(def.caption), this);
        action->setObjectName(QString::fromLatin1(def.name));
        action->setIconVisibleInMenu(true);
        m_actions.insert(action->objectName(), action);
        m_actionOrder.append(action);
    }
    // Functions whose windows are still to come are shown, but cannot be used.
    for (QAction* action : std::as_const(m_actionOrder)) {
        // Every action starts disabled with the hint. The loops below and provideCataloguedWindows
        // enable those that get an effect.
        action->setEnabled(false);
        action->setToolTip(kNotYetProvided);
        action->setProperty(kNotProvidedProperty, true);
    }
    // Every name listed here must exist in the action table, since the result is used without a
    // null check.
    for (const char* name : MainMenus::ownActions()) {
        QAction* a = action(QString::fromLatin1(name));
        markProvided(a);
    }
    for (const char* name : MainMenus::hiddenActions()) {
        QAction* a = action(QString::fromLatin1(name));
        markProvided(a);
        // Hidden actions stay enabled but invisible; isHiddenAction relies on that invisibility to
        // leave them out of the permission gating.
        a->setVisible(false);
    }
    // These give the own actions their effect. ActionTc closes the window, which runs closeEvent.
    connect(action(QStringLiteral("ActionBackupA")), &QAction::triggered, this, &TFormMain::backupManually);
    connect(action(QStringLiteral("ActionTc")), &QAction::triggered, this, &QWidget::close);
    connect(action(QStringLiteral("ActionHelp")), &QAction::triggered, this, &TFormMain::showHelp);
    connect(action(QStringLiteral("ActionAbout")), &QAction::triggered, this, &TFormMain::showAbout);
    connect(action(QStringLiteral("ActionCompany")), &QAction::triggered, this,
            &TFormMain::openCompanyWindow);
}

void TFormMain::markProvided(QAction* a) {
    // Clearing the property matters because mirror's follow reads it to choose the tooltip.
    a->setProperty(kNotProvidedProperty, false);
    a->setToolTip(QString());
    a->setEnabled(true);
}

// Every catalogued window with an action opens from it. The main window's own
// functions and the hidden actions keep their effect.
void TFormMain::provideCataloguedWindows(const WindowCatalogue& catalogue) {
    // Walks every action name of every entry. Unknown, hidden and own actions are skipped.
    for (const WindowEntry& entry : catalogue.entries())
        for (const QString& actionName : entry.actions()) {
            QAction* a = action(actionName);
            if (a == nullptr || !a->isVisible() || isOwnAction(actionName))
                continue;
            const bool known = m_openers.contains(actionName);
            // A later entry naming the same action replaces the opener, but the slot is connected
            // only once, so a trigger opens the last entry listed.
            m_openers.insert(actionName, entry);
            markProvided(a);
            if (!known)
                connect(a, &QAction::triggered, this, [this, actionName] { openWindow(actionName); });
        }
}

bool TFormMain::isOwnAction(const QString& actionName) {
    // Linear scan of the own-action names.
    const auto own = MainMenus::ownActions();
    return std::any_of(own.begin(), own.end(),
                       [&](const char* name) { return actionName == QLatin1String(name); });
}

// A stand-in for an action where it is shown: its own caption and visibility,
// the action's icon, and its enabled state and hint as they change (unless
// the operator was denied it here).
QAction* TFormMain::mirror(QAction* source, const QString& caption, QObject* owner) {
    // An empty caption falls back to the action's own text.
    auto* entry = new QAction(source->icon(), caption.isEmpty() ? source->text() : caption, owner);
    entry->setProperty(kActionNameProperty, source->objectName());
    entry->setVisible(source->isVisible());
    entry->setIconVisibleInMenu(true);
    // Enabled only while the source is enabled and the entry was not denied. The tooltip shows the
    // hint while the source is not provided, and otherwise the entry's caption.
    const auto follow = [entry, source] {
        entry->setEnabled(source->isEnabled() && !entry->property(kDeniedProperty).toBool());
        entry->setToolTip(source->property(kNotProvidedProperty).toBool() ? kNotYetProvided : entry->text());
    };
    follow();
    // Re-run on every change of the source, so markProvided or a later enable reaches all its
    // mirrors.
    connect(source, &QAction::changed, entry, follow);
    // Triggering the source runs whatever is connected to it, whichever mirror was clicked.
    connect(entry, &QAction::triggered, source, [source] { source->trigger(); });
    return entry;
}

void TFormMain::createMenus() {
    QMenuBar* bar = menuBar();
    for (const MenuDef& def : MainMenus::menus()) {
        QMenu* menu = bar->addMenu(text(def.title));
        menu->setToolTipsVisible(true);
        TopMenu top{menu->menuAction(), {}};
        for (const ItemDef& item : def.items) {
            const QString name = QString::fromLatin1(item.action);
            if (name == QLatin1String(kSeparator)) {
                // Separators are recorded with a null action, so gating skips them.
                top.entries.append(MenuEntry{menu->addSeparator(), nullptr});
            } else if (name == QLatin1String(kRemoteSupport) || name == QLatin1String(kCustomDevelopment)) {
                const QString url = name == QLatin1String(kRemoteSupport) ? m_state.support.remoteSupport
                                                                          : m_state.support.customDevelopment;
                QAction* entry = menu->addAction(MainIcons::icon(Kind::Web), text(item.caption));
                entry->setIconVisibleInMenu(true);
                // Without an address in the settings there is no page to offer.
                entry->setVisible(!url.isEmpty());
                // The address is captured when the menu is built; later changes to the support
                // settings do not reach this item.
                connect(entry, &QAction::triggered, this, [this, url] {
                    if (!m_services.shell.openUrl(url))
                        m_services.messages.show(
                            QStringLiteral("无法打开网页“%1”，请检查是否设置了默认的浏览器。").arg(url));
                });
                top.entries.append(MenuEntry{entry, nullptr});
            } else {
                // Stored with its source so that gateMenus can check the permission of the
                // underlying action.
                QAction* source = action(name);
                QAction* entry = mirror(source, item.caption ? text(item.caption) : QString(), menu);
                menu->addAction(entry);
                top.entries.append(MenuEntry{entry, source});
            }
        }
        m_menus.append(top);
    }
    // "退出" on the menu bar itself, without sub-items.
    QAction* exit = mirror(action(QStringLiteral("ActionTc")), QString(), bar);
    bar->addAction(exit);
    m_menus.append(TopMenu{exit, {}});
}

void TFormMain::createToolBar() {
    m_toolBar = addToolBar(QStringLiteral("工具栏"));
    m_toolBar->setObjectName(QStringLiteral("ToolBar1"));
    m_toolBar->setMovable(false);
    m_toolBar->setIconSize(QSize(22, 22));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    bool first = true;
    for (const ToolDef& def : MainMenus::toolButtons()) {
        // Separators go between buttons, never before the first.
        if (!first)
            m_toolBar->addSeparator();
        first = false;
        const QString name = QString::fromLatin1(def.action);
        QAction* entry = mirror(action(name), text(def.caption), m_toolBar);
        m_toolBar->addAction(entry);
        m_toolEntries.insert(name, entry);
        // widgetForAction may return null, in which case the button is neither named nor sized.
        if (QWidget* button = m_toolBar->widgetForAction(entry)) {
            // mid(6) drops the six-character "Action" prefix, so "ActionTc" gives "ToolButtonTc".
            button->setObjectName(QStringLiteral("ToolButton") + name.mid(6));
            button->setMinimumSize(111, 36);
        }
    }
}

void TFormMain::createNavigationBar() {
    m_navigation = new NavigationBar;
    auto* dock = new QDockWidget(QStringLiteral("导航栏"), this);
    dock->setObjectName(QStringLiteral("NavigationDock"));
    // Without features the dock cannot be moved, floated or closed, and the empty title widget
    // hides its title bar.
    dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    dock->setTitleBarWidget(new QWidget(dock));
    dock->setWidget(m_navigation);
    addDockWidget(Qt::LeftDockWidgetArea, dock);
    for (const GroupDef& def : MainMenus::navigationGroups()) {
        // addGroup returns the group index that the items are then added under.
        const int group = m_navigation->addGroup(text(def.title), def.expanded, text(def.hint));
        for (const ItemDef& item : def.items) {
            QAction* source = action(QString::fromLatin1(item.action));
            QToolButton* button =
                m_navigation->addItem(group, source, item.caption ? text(item.caption) : QString());
            // Hidden actions get no visible button.
            button->setVisible(source->isVisible());
        }
    }
    m_navigation->setMinimumWidth(230);
}

void TFormMain::createStatusBar() {
    QStatusBar* bar = statusBar();
    const char* const names[] = {"StatusOperator", "StatusBackup", "StatusDate"};
    // Panel 0 holds the operator, 1 the backup mode and 2 the date. The first two share the width
    // 1:2, and the date is kept at the right.
    for (int i = 0; i < 3; ++i) {
        m_panels[i] = new QLabel(bar);
        m_panels[i]->setObjectName(QString::fromLatin1(names[i]));
        m_panels[i]->setFrameShape(QFrame::StyledPanel);
        m_panels[i]->setFrameShadow(QFrame::Sunken);
        m_panels[i]->setContentsMargins(6, 0, 6, 0);
        m_panels[i]->setMinimumWidth(180);
    }
    bar->addWidget(m_panels[0], 1);
    bar->addWidget(m_panels[1], 2);
    bar->addPermanentWidget(m_panels[2]);
}

QToolButton* TFormMain::toolButton(const QString& actionName) const {
    QAction* entry = m_toolEntries.value(actionName);
    // Null when the action has no tool-bar entry.
    return entry ? qobject_cast<QToolButton*>(m_toolBar->widgetForAction(entry)) : nullptr;
}

QString TFormMain::statusText(int panel) const {
    // panel must be 0, 1 or 2; it indexes the array without a check.
    return m_panels[panel]->text();
}

void TFormMain::setBackupModeText(const QString& text) {
    m_panels[1]->setText(text);
}

// ---------------------------------------------------------------------------
// Windows

void TFormMain::openWindow(const QString& actionName) {
    const auto it = m_openers.constFind(actionName);
    // Actions without an opener do nothing.
    if (it == m_openers.constEnd())
        return;
    const WindowEntry& opener = *it;
    QWidget* window = m_context.open(opener.windowName, opener.presentation, this);
    // When the context opens nothing, nothing is recorded.
    if (window == nullptr)
        return;
    if (opener.presentation == Presentation::Docked) {
        // A docked window sits inside a QMdiSubWindow frame, which takes the action's icon.
        if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
            frame->setWindowIcon(action(actionName)->icon());
    } else if (opener.presentation == Presentation::Separate) {
        // Kept as a QPointer, so a separate window that is deleted turns into null here.
        m_separateWindows.append(window);
    }
}

// Docked windows, the main window's own and those other windows open, go into
// the client area, sized to their content but kept within view.
void TFormMain::dockWindow(QWidget* window) {
    QMdiSubWindow* frame = m_client->addSubWindow(window);
    // A window that closes itself takes its frame with it.
    connect(window, &QObject::destroyed, frame, [frame] { frame->close(); });
    const QSize room = m_client->viewport()->size();
    // At least 820×520, capped to the viewport when its size is known. A 600×400 hint gives
    // 820×520 in a 1000×700 viewport, and 700×500 in a 700×500 viewport.
    QSize size = window->sizeHint().expandedTo(QSize(820, 520));
    if (!room.isEmpty())
        size = size.boundedTo(room);
    frame->resize(size);
    frame->show();
    // Keep the whole frame in view where the cascade would push it out.
    if (!room.isEmpty()) {
        // Clamps the position into the viewport. With a room width of 1000, a frame width of 820
        // and x = 300, x becomes min(300, 180) = 180, and a negative result is raised to 0.
        const QPoint at(std::max(0, std::min(frame->x(), room.width() - frame->width())),
                        std::max(0, std::min(frame->y(), room.height() - frame->height())));
        frame->move(at);
    }
    window->setFocus();
}

void TFormMain::openCompanyWindow() {
    // The QPointer tells whether the dialog was already deleted during exec, so deleteLater is
    // only asked of a live one.
    QPointer<TFormCompany> window = new TFormCompany(m_context, this);
    // Title changes from the company window show at once; refreshTitle then rebuilds the title
    // from the saved profile.
    connect(window, &TFormCompany::mainTitleChanged, this, &QWidget::setWindowTitle);
    window->exec();
    if (window)
        window->deleteLater();
    refreshTitle();
}

void TFormMain::showHelp() {
    const QString path = m_state.programFolder + Installation::kHelpFileName;
    if (!QFileInfo::exists(path)) {
        m_services.messages.show(QStringLiteral("没有发现帮助文件!"));
        return;
    }
    if (!m_services.shell.openFile(path))
        m_services.messages.show(QStringLiteral("无法打开帮助文件“%1”，请检查是否设置了打开网页的默认程序。")
                                     .arg(QDir::toNativeSeparators(path)));
}

void TFormMain::showAbout() {
    // TFormAbout deletes itself on close, so the pointer may be null after exec.
    QPointer<TFormAbout> about = new TFormAbout(m_state, this);
    about->exec();
    if (about)
        about->deleteLater();
}

// ---------------------------------------------------------------------------
// Title, labels and logo

void TFormMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // Every resize reloads the company profile from the database.
    refreshTitle();
}

void TFormMain::refreshTitle() {
    try {
        TCompany company(m_dm);
        company.GetInf();
        // Copies the profile into the shared state, where the About window reads the company name.
        m_state.company = {company.fName, company.fShortName, company.fAddress,
                           company.fTel,  company.fFax,       company.fManager};
        setWindowTitle(company.fName + QStringLiteral(" 计件工资管理系统Ver") + ProgramVersion() +
                       QStringLiteral("[") + m_state.accountName + QStringLiteral("帐套]"));
        m_client->label1()->setText(QStringLiteral("计件工资管理系统"));
        m_client->label2()->setText(m_state.accountName + QStringLiteral("帐套"));
        refreshLogo();
    } catch (const DbError&) {
        // The title keeps what it showed; the next resize tries again.
    } catch (const std::exception&) {
    }
}

// The logo is drawn straight from the profile's picture: no file is left in
// the program folder.
void TFormMain::refreshLogo() {
    // An empty picture, or data that fails to load, leaves a null pixmap, which is passed to
    // setLogo as is.
    const QByteArray picture = TCompany(m_dm).GetPicture();
    QPixmap logo;
    if (!picture.isEmpty())
        logo.loadFromData(picture);
    m_client->setLogo(logo);
}

// ---------------------------------------------------------------------------
// The signed-in operator

std::optional<bool> TFormMain::permitted(const QString& actionName) const {
    // An empty optional means no ruling, and callers then leave the item as it is. A Permissions
    // object is built for every query.
    return Permissions(m_dm, m_state.operatorCode).permitted(actionName);
}

bool TFormMain::isHiddenAction(const QAction* a) const {
    return a != nullptr && !a->isVisible();
}

void TFormMain::applySignedInOperator() {
    // The menus and the tool bar are gated before the modules below are registered; the navigation
    // bar only after.
    gateMenus();
    gateToolBar();
    m_panels[0]->setText(QStringLiteral("操作员:") + m_state.operatorName);
    showBackupMode();
    // Registered after the menus were gated: on the start that registers a
    // module its items are still offered to everybody; from the next start
    // only to operators holding it.
    Permissions permissions(m_dm, m_state.operatorCode);
    const QString registering = QStringLiteral("登记新的功能模块");
    runShowingErrors(m_services.messages, registering, [&] {
        permissions.registerModule(QStringLiteral("ActionPlkkjblr"), QStringLiteral("批量扣款加班录入"), 1,
                                   false);
    });
    runShowingErrors(m_services.messages, registering, [&] {
        permissions.registerModule(QStringLiteral("ActionGzbCx"), QStringLiteral("工资表查询"), 2, true);
    });
    gateNavigation();
}

// A menu item is hidden when the operator may not use its action; a top-level
// menu is hidden when none of its items with an action remains to be seen.
// Separators and the web-page items do not count, nor do the items of hidden
// actions, which are never seen.
void TFormMain::gateMenus() {
    for (TopMenu& top : m_menus) {
        // Counts the visible, permitted items. Items with no ruling are left visible but not
        // counted.
        int shown = 0;
        for (MenuEntry& e : top.entries) {
            if (e.action == nullptr || isHiddenAction(e.action))
                continue;
            const std::optional<bool> allowed = permitted(e.action->objectName());
            if (!allowed)
                continue;
            if (*allowed)
                ++shown;
            else
                e.entry->setVisible(false);
        }
        if (shown == 0)
            top.item->setVisible(false);
    }
}

void TFormMain::gateToolBar() {
    for (auto it = m_toolEntries.cbegin(); it != m_toolEntries.cend(); ++it) {
        // The tool-bar 退出 is never gated.
        if (it.key() == QLatin1String("ActionTc"))
            continue;
        const std::optional<bool> allowed = permitted(it.key());
        // Denied tool entries stay in place but disabled. The denied flag keeps follow from
        // enabling them again.
        if (allowed && !*allowed) {
            it.value()->setProperty(kDeniedProperty, true);
            it.value()->setEnabled(false);
        }
    }
}

void TFormMain::backupManually() {
    BackUpManually(m_context, this);
}

void TFormMain::showBackupMode() {
    // Shows the mode text of the backup setting that BackupSettings reports as shown.
    m_panels[1]->setText(BackupSettings::modeText(BackupSettings::shownSetting(m_dm)));
}

void TFormMain::gateNavigation() {
    for (int group = 0; group < m_navigation->groupCount(); ++group) {
        for (QToolButton* item : m_navigation->items(group)) {
            QAction* a = NavigationBar::itemAction(item);
            // Items without an action, and those of hidden actions, are skipped.
            if (a == nullptr || isHiddenAction(a))
                continue;
            const std::optional<bool> allowed = permitted(a->objectName());
            // Only an explicit denial hides a navigation item.
            if (allowed && !*allowed)
                item->setVisible(false);
        }
    }
}

// ---------------------------------------------------------------------------
// Backups

void TFormMain::closeEvent(QCloseEvent* event) {
    // After one successful close, later close events are accepted at once, so the backup is not
    // made twice.
    if (m_closed) {
        event->accept();
        return;
    }
    // The windows go first, so that rows still being edited in them are
    // stored before the backup copies the database.
    if (!closeOpenedWindows()) {
        // Some window refused to close, so the main window stays open and no backup is made.
        event->ignore();
        return;
    }
    backupAtExit();
    m_closed = true;
    event->accept();
}

bool TFormMain::closeOpenedWindows() {
    // A frame still visible after closeAllSubWindows belongs to a window that refused to close.
    m_client->closeAllSubWindows();
    for (QMdiSubWindow* frame : m_client->subWindowList())
        if (frame->isVisible())
            return false;
    // Separate windows are closed one by one, and the first refusal stops the whole close.
    for (const QPointer<QWidget>& window : std::as_const(m_separateWindows))
        if (window && window->isVisible() && !window->close())
            return false;
    // Drops the entries of windows already deleted.
    m_separateWindows.removeAll(nullptr);
    return true;
}

void TFormMain::backupAtExit() {
    BackupSettings::ExitBackup result;
    {
        // The wait cursor covers only the backup and is gone before any message box appears.
        WaitCursor wait;
        result = BackupSettings::backUpAtExit(m_dm, m_state);
    }
    // Only a failed backup is reported; the other results stay silent.
    if (result == BackupSettings::ExitBackup::Failed)
        m_services.messages.show(QStringLiteral("备份操作失败，请检查数据备份设置"));
}
