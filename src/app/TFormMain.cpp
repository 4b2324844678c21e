#include "TFormMain.h"

#include "AppState.h"
#include "DbError.h"
#include "DbQuery.h"
#include "FileDialogs.h"
#include "Helpers.h"
#include "MainClientArea.h"
#include "MainIcons.h"
#include "Messages.h"
#include "NavigationBar.h"
#include "MasterWindows.h"
#include "WindowCatalogue.h"
#include "Shell.h"
#include "StartUp.h"
#include "TCompany.h"
#include "TDataModule1.h"
#include "TFormAbout.h"
#include "TFormCjdmwh.h"
#include "TFormCompany.h"
#include "TFormCpgxsz.h"
#include "TFormCygxsz.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDialog>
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

using Kind = MainIcons::Kind;

const QString kNotYetProvided = QStringLiteral("尚未提供");
const char* const kActionNameProperty = "actionName";
const char* const kDeniedProperty = "denied";

struct ActionDef {
    const char* name;
    const char* caption;
    Kind icon;
};

// Every function of the main window, in the order of its functions list.
const ActionDef kActions[] = {
    {"ActionGzjsffdy", "工资计算方法定义", Kind::Settings},
    {"ActionKlxg", "口令修改", Kind::Key},
    {"ActionPermission", "权限管理", Kind::Key},
    {"ActionBackupA", "数据备份", Kind::Backup},
    {"ActionRestore", "数据恢复", Kind::Restore},
    {"ActionBackupSetup", "数据备份设置", Kind::BackupSetup},
    {"ActionTc", "退出", Kind::Exit},
    {"ActionCjdmwh", "加工车间设置", Kind::Workshop},
    {"ActionCygxsz", "常用工序设置", Kind::Process},
    {"ActionCpgxsz", "产品及其工序工价设置", Kind::Product},
    {"ActionGzxmsz", "工资项目设置", Kind::WageTable},
    {"ActionBank", "银行信息设置", Kind::Bank},
    {"ActionGwgz", "岗位工种设置", Kind::Job},
    {"ActionJG", "籍贯信息设置", Kind::Place},
    {"ActionBumen", "部门设置", Kind::Department},
    {"ActionCzy", "操作员设置", Kind::Operator},
    {"ActionCompany", "公司信息", Kind::Company},
    {"ActionKqqklr", "考勤情况录入", Kind::Attendance},
    {"ActionMakePlan", "制定生产计划", Kind::Plan},
    {"ActionPlan", "生产计划维护", Kind::Plan},
    {"ActionJjgzlr1", "计件工资录入(按采集表录入)", Kind::Entry},
    {"ActionJjgzllr", "计件工作量录入", Kind::PieceWork},
    {"ActionJjgzlrsh", "计件工资录入审核", Kind::Audit},
    {"ActionJjgzlxg", "计件工作量修改", Kind::Entry},
    {"ActionDyjjjgp", "打印记工票", Kind::Print},
    {"ActionJjjgpbd", "计件加工票补打", Kind::Print},
    {"ActionRedo", "工价重算", Kind::Recalculate},
    {"ActionJsgzllr", "计时工作量录入", Kind::TimeWork},
    {"ActionJsgzlxg", "计时工作量修改", Kind::Entry},
    {"ActionDyjsgzlp", "打印记工票", Kind::Print},
    {"ActionKkjblr", "扣款加班录入", Kind::Deduction},
    {"ActionKkjbxg", "扣款加班修改", Kind::Entry},
    {"ActionKkjbdy", "扣款加班打印", Kind::Print},
    {"ActionPlkkjblr", "批量扣款加班录入", Kind::Deduction},
    {"ActionZgjbqkwh", "职工基本情况维护", Kind::Employee},
    {"ActionZglccl", "离职处理", Kind::Employee},
    {"ActionGdgz", "职工固定工资维护", Kind::Wage},
    {"ActionZggdgzwh", "职工固定工资维护", Kind::Wage},
    {"ActionPltzgdgz", "批量调整固定工资", Kind::Wage},
    {"ActionGzffys", "计件类工资发放预算", Kind::Budget},
    {"ActionGzff", "工资发放", Kind::Wage},
    {"ActionGzbCx", "计件类工资表查询", Kind::WageTable},
    {"ActionYgzff", "月工资表制作", Kind::WageTable},
    {"ActionYgzffcx", "月工资发放查询", Kind::Query},
    {"ActionZgjbqkcx", "职工基本情况查询", Kind::Query},
    {"ActionGzffcx", "计件工资发放查询", Kind::Query},
    {"ActionQueryWorkPlan", "查询生产计划", Kind::Query},
    {"ActionJjgzlcx", "计件工作量查询", Kind::Query},
    {"ActionJsgzlcx", "计时工作量查询", Kind::Query},
    {"ActionKkjbcx", "扣款加班查询", Kind::Query},
    {"ActionYgztjb", "月工资统计表", Kind::Statistics},
    {"ActionJjgztj", "计件工资统计", Kind::Statistics},
    {"ActionJsgztj", "计时工资统计", Kind::Statistics},
    {"ActionPztj", "品种统计", Kind::Statistics},
    {"ActionCjgztj", "车间工资统计", Kind::Statistics},
    {"ActionHelp", "帮助", Kind::Help},
    {"ActionAbout", "关于", Kind::About},
};

// Actions that are kept in the list but never shown and do nothing.
const char* const kHiddenActions[] = {"ActionKkjbdy", "ActionZglccl", "ActionYgztjb", "ActionJjgztj", "ActionJsgztj"};

// Functions the main window carries out itself rather than through a window.
const char* const kOwnActions[] = {"ActionBackupA", "ActionTc", "ActionHelp", "ActionAbout", "ActionCompany"};

const char* const kSeparator = "-";
const char* const kRemoteSupport = "@remote";
const char* const kCustomDevelopment = "@custom";

struct ItemDef {
    const char* action;
    const char* caption = nullptr; // null: the action's caption
};

struct MenuDef {
    const char* title;
    std::vector<ItemDef> items;
};

const std::vector<MenuDef>& menuDefs() {
    static const std::vector<MenuDef> menus = {
        {"系统维护",
         {{"ActionGzjsffdy"}, {kSeparator}, {"ActionKlxg"}, {"ActionPermission"}, {"ActionBackupA"},
          {"ActionRestore"}, {"ActionBackupSetup"}, {kSeparator}, {"ActionTc"}}},
        {"初始设置",
         {{"ActionCjdmwh"}, {"ActionCygxsz"}, {"ActionCpgxsz"}, {kSeparator}, {"ActionGzjsffdy"}, {"ActionGzxmsz"},
          {kSeparator}, {"ActionBank"}, {"ActionGwgz"}, {"ActionJG"}, {kSeparator}, {"ActionBumen"}, {"ActionCzy"},
          {kSeparator}, {"ActionCompany"}}},
        {"考勤情况", {{"ActionKqqklr"}}},
        {"计件工资",
         {{"ActionMakePlan"}, {"ActionPlan"}, {"ActionJjgzlr1"}, {"ActionJjgzllr"}, {"ActionJjgzlrsh"},
          {"ActionJjgzlxg"}, {"ActionDyjjjgp"}, {"ActionJjjgpbd"}, {"ActionRedo"}}},
        {"计时工资", {{"ActionJsgzllr"}, {"ActionJsgzlxg"}, {"ActionDyjsgzlp"}}},
        {"扣款加班", {{"ActionKkjblr"}, {"ActionKkjbxg"}, {"ActionKkjbdy"}, {"ActionPlkkjblr"}}},
        {"职工档案管理", {{"ActionZgjbqkwh"}, {"ActionZglccl"}, {"ActionGdgz"}, {"ActionPltzgdgz"}}},
        {"工资发放",
         {{"ActionGzffys"}, {"ActionGzff", "计件类工资发放"}, {"ActionGzbCx"}, {kSeparator}, {"ActionYgzff"}}},
        {"查询",
         {{"ActionZgjbqkcx"}, {kSeparator}, {"ActionGzffcx"}, {"ActionGzbCx", "计件工资表查询"}, {kSeparator},
          {"ActionQueryWorkPlan"}, {kSeparator}, {"ActionJjgzlcx"}, {"ActionJsgzlcx"}, {"ActionKkjbcx"},
          {kSeparator}, {"ActionYgzffcx"}}},
        {"统计报表", {{"ActionYgztjb"}, {"ActionJjgztj"}, {"ActionJsgztj"}, {"ActionPztj"}, {"ActionCjgztj"}}},
        {"技术支持",
         {{kRemoteSupport, "远程技术支持"}, {kCustomDevelopment, "定制开发"}, {kSeparator},
          {"ActionHelp", "帮助文档"}, {"ActionAbout"}}},
    };
    return menus;
}

struct ToolDef {
    const char* action;
    const char* caption;
};

const ToolDef kToolButtons[] = {
    {"ActionJjgzllr", "计件工作量录入"}, {"ActionJsgzllr", "计时工作量录入"}, {"ActionKkjblr", "扣款加班录入"},
    {"ActionZgjbqkwh", "职工基本情况维护"}, {"ActionGzffys", "工资发放预算"}, {"ActionTc", "退出"},
};

struct GroupDef {
    const char* title;
    bool expanded;
    const char* hint;
    std::vector<ItemDef> items;
};

const std::vector<GroupDef>& navigationDefs() {
    static const std::vector<GroupDef> groups = {
        {"初次使用(或者需要时)", true, "第一次使用本系统时，请按顺序完成这些设置",
         {{"ActionGzjsffdy"}, {"ActionCompany"}, {"ActionCjdmwh"}, {"ActionCygxsz"}, {"ActionCpgxsz"},
          {"ActionBank"}, {"ActionGwgz"}, {"ActionJG"}, {"ActionBumen"}, {"ActionCzy"}, {"ActionPermission"},
          {"ActionZgjbqkwh"}, {"ActionGzxmsz"}, {"ActionPltzgdgz"}, {"ActionZggdgzwh"}, {"ActionBackupSetup"}}},
        {"录入考勤情况", true, "录入职工每月的出勤情况", {{"ActionKqqklr"}}},
        {"录入计件工资数据", true, "生产计划、计件工作量的录入、审核与记工票",
         {{"ActionMakePlan"}, {"ActionPlan"}, {"ActionJjgzlr1"}, {"ActionJjgzllr"}, {"ActionJjgzlrsh"},
          {"ActionJjgzlxg"}, {"ActionDyjjjgp"}, {"ActionJjjgpbd"}, {"ActionRedo"}}},
        {"录入计时工资", false, "计时工作量的录入、修改与记工票",
         {{"ActionJsgzllr"}, {"ActionJsgzlxg"}, {"ActionDyjsgzlp"}}},
        {"录入加班扣款信息", false, "扣款与加班的录入和修改",
         {{"ActionKkjblr"}, {"ActionKkjbxg"}, {"ActionPlkkjblr"}, {"ActionKkjbdy"}}},
        {"计件类工资发放(不含固定工资)", false, "计件、计时、扣款加班类工资的预算、发放与查询",
         {{"ActionGzffys"}, {"ActionGzff", "计件类工资发放"}, {"ActionGzbCx"}}},
        {"月工资表制作(含固定工资,可以选择包含计件类工资)", true, "制作和查询月工资表",
         {{"ActionYgzff"}, {"ActionYgzffcx"}}},
    };
    return groups;
}

QString text(const char* utf8) { return QString::fromUtf8(utf8); }

// The wait cursor for as long as the object lives, or until restored.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { restore(); }
    void restore() {
        if (m_active)
            QApplication::restoreOverrideCursor();
        m_active = false;
    }

private:
    bool m_active = true;
};

// The same file under two spellings ("./a.mdb", a symbolic link, ...).
bool sameFile(const QString& a, const QString& b) {
    if (a == b)
        return true;
    const QString left = QFileInfo(a).canonicalFilePath();
    return !left.isEmpty() && left == QFileInfo(b).canonicalFilePath();
}

} // namespace

TFormMain::TFormMain(TDataModule1& dm, AppState& state, UiServices& services, QWidget* parent)
    : QMainWindow(parent), m_dm(dm), m_state(state), m_services(services), m_context{dm, state, services} {
    setObjectName(QStringLiteral("TFormMain"));
    setWindowTitle(QStringLiteral("计件工资管理系统"));
    setWindowIcon(MainIcons::icon(Kind::Wage));
    setWindowState(Qt::WindowMaximized);

    m_client = new MainClientArea(this);
    m_client->label2()->setText(m_state.accountName + QStringLiteral("帐套"));
    setCentralWidget(m_client);

    createActions();
    provideKnownWindows();
    createMenus();
    createToolBar();
    createNavigationBar();
    createStatusBar();

    const QDate today = QDate::currentDate();
    m_panels[2]->setText(TodayChineseDate() + QStringLiteral("   ") + WeekdayName(today) + QStringLiteral("   第") +
                         QString::number(WeekOfYear(today)) + QStringLiteral("周"));
    const QString skin = m_state.programFolder + QStringLiteral("WinXPSteel/skin.ini");
    m_state.skinFile = QFileInfo::exists(skin) ? skin : QString();
}

TFormMain::~TFormMain() = default;

QList<QAction*> TFormMain::actions() const { return m_actionOrder; }

void TFormMain::createActions() {
    for (const ActionDef& def : kActions) {
        auto* action = new QAction(MainIcons::icon(def.icon), text(def.caption), this);
        action->setObjectName(QString::fromLatin1(def.name));
        action->setIconVisibleInMenu(true);
        m_actions.insert(action->objectName(), action);
        m_actionOrder.append(action);
    }
    // Functions whose windows are still to come are shown, but cannot be used.
    for (QAction* action : std::as_const(m_actionOrder)) {
        action->setEnabled(false);
        action->setToolTip(kNotYetProvided);
    }
    for (const char* name : kOwnActions) {
        QAction* a = action(QString::fromLatin1(name));
        a->setEnabled(true);
        a->setToolTip(QString());
    }
    for (const char* name : kHiddenActions) {
        QAction* a = action(QString::fromLatin1(name));
        a->setEnabled(true);
        a->setToolTip(QString());
        a->setVisible(false);
    }
    connect(action(QStringLiteral("ActionBackupA")), &QAction::triggered, this, &TFormMain::backupManually);
    connect(action(QStringLiteral("ActionTc")), &QAction::triggered, this, &QWidget::close);
    connect(action(QStringLiteral("ActionHelp")), &QAction::triggered, this, &TFormMain::showHelp);
    connect(action(QStringLiteral("ActionAbout")), &QAction::triggered, this, &TFormMain::showAbout);
    connect(action(QStringLiteral("ActionCompany")), &QAction::triggered, this, &TFormMain::openCompanyWindow);
}

void TFormMain::provideKnownWindows() {
    WindowCatalogue catalogue;
    registerMasterWindows(catalogue);
    for (const WindowEntry& entry : catalogue.entries()) {
        if (entry.actionName.isEmpty())
            continue;
        WindowEntry::Factory factory = entry.factory;
        provideWindow(entry.actionName, Presentation(int(entry.presentation)),
                      [this, factory](QWidget* parent) { return factory(m_context, parent); });
    }
}

void TFormMain::provideWindow(const QString& actionName, Presentation presentation, WindowFactory factory) {
    QAction* a = action(actionName);
    // The main window's own functions and the hidden actions keep their effect.
    if (a == nullptr || !a->isVisible() || std::any_of(std::begin(kOwnActions), std::end(kOwnActions), [&](const char* own) {
            return actionName == QLatin1String(own);
        }))
        return;
    const bool known = m_openers.contains(actionName);
    m_openers.insert(actionName, {presentation, std::move(factory)});
    a->setEnabled(true);
    a->setToolTip(QString());
    if (!known)
        connect(a, &QAction::triggered, this, [this, actionName] { openWindow(actionName); });
}

// A stand-in for an action where it is shown: its own caption and visibility,
// the action's icon, and its enabled state and hint as they change (unless
// the operator was denied it here).
QAction* TFormMain::mirror(QAction* source, const QString& caption, QObject* owner) {
    auto* entry = new QAction(source->icon(), caption.isEmpty() ? source->text() : caption, owner);
    entry->setProperty(kActionNameProperty, source->objectName());
    entry->setVisible(source->isVisible());
    entry->setIconVisibleInMenu(true);
    const auto follow = [entry, source] {
        entry->setEnabled(source->isEnabled() && !entry->property(kDeniedProperty).toBool());
        entry->setToolTip(source->toolTip() == kNotYetProvided ? kNotYetProvided : entry->text());
    };
    follow();
    connect(source, &QAction::changed, entry, follow);
    connect(entry, &QAction::triggered, source, [source] { source->trigger(); });
    return entry;
}

void TFormMain::createMenus() {
    QMenuBar* bar = menuBar();
    for (const MenuDef& def : menuDefs()) {
        QMenu* menu = bar->addMenu(text(def.title));
        menu->setToolTipsVisible(true);
        TopMenu top{menu->menuAction(), {}};
        for (const ItemDef& item : def.items) {
            const QString name = QString::fromLatin1(item.action);
            if (name == QLatin1String(kSeparator)) {
                top.entries.append(MenuEntry{menu->addSeparator(), nullptr});
            } else if (name == QLatin1String(kRemoteSupport) || name == QLatin1String(kCustomDevelopment)) {
                const QString url = name == QLatin1String(kRemoteSupport) ? kRemoteSupportUrl : kCustomDevelopmentUrl;
                QAction* entry = menu->addAction(MainIcons::icon(Kind::Web), text(item.caption));
                entry->setIconVisibleInMenu(true);
                connect(entry, &QAction::triggered, this, [this, url] { m_services.shell.openUrl(url); });
                top.entries.append(MenuEntry{entry, nullptr});
            } else {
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
    for (const ToolDef& def : kToolButtons) {
        if (!first)
            m_toolBar->addSeparator();
        first = false;
        const QString name = QString::fromLatin1(def.action);
        QAction* entry = mirror(action(name), text(def.caption), m_toolBar);
        m_toolBar->addAction(entry);
        m_toolEntries.insert(name, entry);
        if (QWidget* button = m_toolBar->widgetForAction(entry)) {
            button->setObjectName(QStringLiteral("ToolButton") + name.mid(6));
            button->setMinimumSize(111, 36);
        }
    }
}

void TFormMain::createNavigationBar() {
    m_navigation = new NavigationBar;
    auto* dock = new QDockWidget(QStringLiteral("导航栏"), this);
    dock->setObjectName(QStringLiteral("NavigationDock"));
    dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    dock->setTitleBarWidget(new QWidget(dock));
    dock->setWidget(m_navigation);
    addDockWidget(Qt::LeftDockWidgetArea, dock);
    for (const GroupDef& def : navigationDefs()) {
        const int group = m_navigation->addGroup(text(def.title), def.expanded, text(def.hint));
        for (const ItemDef& item : def.items) {
            QAction* source = action(QString::fromLatin1(item.action));
            QToolButton* button = m_navigation->addItem(group, source, item.caption ? text(item.caption) : QString());
            button->setVisible(source->isVisible());
        }
    }
    m_navigation->setMinimumWidth(230);
}

void TFormMain::createStatusBar() {
    QStatusBar* bar = statusBar();
    const char* const names[] = {"StatusOperator", "StatusBackup", "StatusDate"};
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
    return entry ? qobject_cast<QToolButton*>(m_toolBar->widgetForAction(entry)) : nullptr;
}

QString TFormMain::statusText(int panel) const { return m_panels[panel]->text(); }

void TFormMain::setBackupModeText(const QString& text) { m_panels[1]->setText(text); }

// ---------------------------------------------------------------------------
// Windows

void TFormMain::openWindow(const QString& actionName) {
    const auto it = m_openers.constFind(actionName);
    if (it == m_openers.constEnd())
        return;
    const Opener opener = *it;
    QAction* source = action(actionName);
    switch (opener.presentation) {
    case Presentation::Docked: {
        QWidget* window = opener.factory(nullptr);
        if (window == nullptr)
            return;
        window->setAttribute(Qt::WA_DeleteOnClose);
        QMdiSubWindow* frame = m_client->addSubWindow(window);
        frame->setWindowIcon(source->icon());
        // A window that closes itself takes its frame with it.
        connect(window, &QObject::destroyed, frame, [frame] { frame->close(); });
        const QSize room = m_client->viewport()->size();
        QSize size = window->sizeHint().expandedTo(QSize(820, 520));
        if (!room.isEmpty())
            size = size.boundedTo(room);
        frame->resize(size);
        frame->show();
        // Keep the whole frame in view where the cascade would push it out.
        if (!room.isEmpty()) {
            const QPoint at(std::max(0, std::min(frame->x(), room.width() - frame->width())),
                            std::max(0, std::min(frame->y(), room.height() - frame->height())));
            frame->move(at);
        }
        window->setFocus();
        break;
    }
    case Presentation::Separate: {
        QWidget* window = opener.factory(this);
        if (window == nullptr)
            return;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setWindowFlag(Qt::Window, true);
        m_separateWindows.append(window);
        window->show();
        break;
    }
    case Presentation::Modal: {
        QPointer<QWidget> window = opener.factory(this);
        if (window.isNull())
            return;
        if (auto* dialog = qobject_cast<QDialog*>(window.data())) {
            dialog->exec();
            if (window && !window->testAttribute(Qt::WA_DeleteOnClose))
                window->deleteLater();
        } else {
            window->setAttribute(Qt::WA_DeleteOnClose);
            window->setWindowFlag(Qt::Window, true);
            window->setWindowModality(Qt::ApplicationModal);
            window->show();
        }
        break;
    }
    }
}

void TFormMain::openCompanyWindow() {
    QPointer<TFormCompany> window = new TFormCompany(m_context, this);
    connect(window, &TFormCompany::mainTitleChanged, this, &QWidget::setWindowTitle);
    window->exec();
    if (window)
        window->deleteLater();
    refreshTitle();
}

void TFormMain::showHelp() {
    const QString path = m_state.programFolder + kHelpFileName;
    if (!QFileInfo::exists(path)) {
        m_services.messages.show(QStringLiteral("没有发现帮助文件!"));
        return;
    }
    m_services.shell.openFile(path);
}

void TFormMain::showAbout() {
    QPointer<TFormAbout> about = new TFormAbout(m_state, this);
    about->exec();
    if (about)
        about->deleteLater();
}

// ---------------------------------------------------------------------------
// Title, labels and logo

void TFormMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    refreshTitle();
}

void TFormMain::refreshTitle() {
    try {
        TCompany company(m_dm);
        company.GetInf();
        m_state.company = {company.fName,     company.fShortName, company.fAddress,
                           company.fTel,      company.fFax,       company.fManager};
        setWindowTitle(company.fName + QStringLiteral(" 计件工资管理系统Ver") + ProgramVersion() + QStringLiteral("[") +
                       m_state.accountName + QStringLiteral("帐套]"));
        m_client->label1()->setText(QStringLiteral("计件工资管理系统"));
        m_client->label2()->setText(m_state.accountName + QStringLiteral("帐套"));
        refreshLogo();
    } catch (const DbError&) {
        // The title keeps what it showed; the next resize tries again.
    } catch (const std::exception&) {
    }
}

// The logo goes through the file tmp.jpg in the program folder, which always
// holds the picture of the profile last shown.
void TFormMain::refreshLogo() {
    const QString file = m_state.programFolder + QStringLiteral("tmp.jpg");
    QFile::remove(file);
    DbQuery q(m_dm.ADOConnection1);
    OpenSql(QStringLiteral("select picture from company"), q);
    if (!q.isEmpty() && !q.isNull(QStringLiteral("picture"))) {
        QFile out(file);
        if (out.open(QIODevice::WriteOnly))
            out.write(q.value(QStringLiteral("picture")).toByteArray());
    }
    q.close();
    QPixmap logo;
    if (QFileInfo::exists(file))
        logo.load(file);
    m_client->setLogo(logo);
}

// ---------------------------------------------------------------------------
// The signed-in operator

std::optional<bool> TFormMain::permitted(const QString& actionName) const {
    try {
        return HasPermission(m_dm, m_state.operatorCode, actionName);
    } catch (const DbError&) {
        return std::nullopt;
    }
}

bool TFormMain::isHiddenAction(const QAction* a) const { return a != nullptr && !a->isVisible(); }

void TFormMain::applySignedInOperator() {
    gateMenus();
    gateToolBar();
    m_panels[0]->setText(QStringLiteral("操作员:") + m_state.operatorName);
    showBackupMode();
    // Registered after the menus were gated: on the start that registers a
    // module its items are still offered to everybody; from the next start
    // only to operators holding it.
    registerModule(QStringLiteral("ActionPlkkjblr"), QStringLiteral("批量扣款加班录入"), 1, false);
    registerModule(QStringLiteral("ActionGzbCx"), QStringLiteral("工资表查询"), 2, true);
    gateNavigation();
}

// A menu item is hidden when the operator may not use its action; a top-level
// menu is hidden when none of its items with an action remains to be seen.
// Separators and the web-page items do not count, nor do the items of hidden
// actions, which are never seen.
void TFormMain::gateMenus() {
    for (TopMenu& top : m_menus) {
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
        if (it.key() == QLatin1String("ActionTc"))
            continue;
        const std::optional<bool> allowed = permitted(it.key());
        if (allowed && !*allowed) {
            it.value()->setProperty(kDeniedProperty, true);
            it.value()->setEnabled(false);
        }
    }
}

void TFormMain::showBackupMode() {
    DbQuery& q = m_dm.ADOQueryComm;
    QString mode;
    try {
        if (OpenSqlChecked(QStringLiteral("select count(*) from backup"), q) == kSuccess && q.asInt(0) == 1 &&
            OpenSqlChecked(QStringLiteral("select auto,backuppath from backup"), q) == kSuccess && !q.isEmpty()) {
            mode = q.asBool(QStringLiteral("auto"))
                       ? QStringLiteral("【自动备份到") + q.asString(QStringLiteral("backuppath")) + QStringLiteral("】")
                       : QStringLiteral("【手工备份】");
        }
    } catch (const DbError&) {
    }
    q.close();
    m_panels[1]->setText(mode);
}

// Adds a module the program brings itself to the permission tables, with the
// permission for operator 1; with regainPermissionWindow operator 1 also
// regains the permission window. All or nothing, so that a failure cannot
// leave a module registered that nobody may use.
void TFormMain::registerModule(const QString& actionName, const QString& caption, int actor,
                               bool regainPermissionWindow) {
    DbQuery& q = m_dm.ADOQueryComm;
    const SqlParams action = {{QStringLiteral(":action"), actionName}};
    if (OpenSqlChecked(QStringLiteral("select count(*) from modules where ActionName=:action"), q, action) != kSuccess)
        return;
    const qint64 registered = q.asInt(0);
    q.close();
    if (registered != 0)
        return;
    try {
        Transaction transaction(m_dm.ADOConnection1);
        const SqlParams administrator = {{QStringLiteral(":empid"), 1}, {QStringLiteral(":action"), actionName}};
        if (ExecSqlChecked(QStringLiteral("insert into modules(actionname,name,actor) values(:action,:name,:actor)"), q,
                           {{QStringLiteral(":action"), actionName},
                            {QStringLiteral(":name"), caption},
                            {QStringLiteral(":actor"), actor}}) != kSuccess)
            return;
        if (ExecSqlChecked(QStringLiteral("insert into permission(empid,actionname) values(:empid,:action)"), q,
                           administrator) != kSuccess)
            return;
        if (regainPermissionWindow) {
            const SqlParams permissionWindow = {{QStringLiteral(":empid"), 1},
                                                {QStringLiteral(":action"), QStringLiteral("ActionPermission")}};
            if (OpenSqlChecked(QStringLiteral("select count(*) from permission where empid=:empid and actionname=:action"),
                               q, permissionWindow) != kSuccess)
                return;
            const qint64 held = q.asInt(0);
            q.close();
            if (held == 0 &&
                ExecSqlChecked(QStringLiteral("insert into permission(empid,actionname) values(:empid,:action)"), q,
                               permissionWindow) != kSuccess)
                return;
        }
        transaction.commit();
    } catch (const DbError& e) {
        m_services.messages.show(e.text());
    }
}

void TFormMain::gateNavigation() {
    for (int group = 0; group < m_navigation->groupCount(); ++group) {
        for (QToolButton* item : m_navigation->items(group)) {
            QAction* a = NavigationBar::itemAction(item);
            if (a == nullptr || isHiddenAction(a))
                continue;
            const std::optional<bool> allowed = permitted(a->objectName());
            if (allowed && !*allowed)
                item->setVisible(false);
        }
    }
}

// ---------------------------------------------------------------------------
// Backups

void TFormMain::backupManually() {
    Messages& messages = m_services.messages;
    messages.show(QStringLiteral("备份数据需要单用户操作，请确认其它用户已经退出！"));
    const QString proposed = m_state.accountName + QStringLiteral("的备份") + TodayYmd() + QStringLiteral(".mdb");
    const QString target = m_services.fileDialogs.saveFile(this, QStringLiteral("数据备份"), proposed, QString());
    if (target.isEmpty())
        return;

    WaitCursor wait;
    if (m_dm.ADOConnection1.isOpen())
        m_dm.ADOConnection1.close();
    const QString source = accountFilePath(m_state);
    // Compared as files, not only as text: replacing the backup target would
    // otherwise delete the account database when it is reached another way.
    if (target == m_state.accountFile || sameFile(target, source)) {
        wait.restore();
        messages.show(QStringLiteral("备份文件不能和源文件相同,无法备份"));
        return;
    }
    // Nor may the backup replace the system database or another open set:
    // the file would be deleted under its open connection and lost.
    for (const DbConnection* open : {&m_dm.ADOConnection2, &m_dm.ADOConnection3})
        if (!open->path().isEmpty() && sameFile(target, open->path())) {
            wait.restore();
            messages.show(QStringLiteral("备份文件不能是正在使用的数据库文件,无法备份"));
            return;
        }
    if (QFileInfo::exists(target)) {
        wait.restore();
        if (!messages.ask(QStringLiteral("文件已经存在,覆盖吗?"), QStringLiteral("询问"), MessageIcon::Question)) {
            messages.show(QStringLiteral("请更换保存位置或删除后，再操作"));
            return;
        }
        QFile::remove(target);
    }
    const bool done = CompactDatabase(m_dm, source, target);
    wait.restore();
    messages.show(done ? QStringLiteral("备份成功") : QStringLiteral("备份操作失败"));
    try {
        m_dm.ADOConnection1.ensureOpen();
    } catch (const DbError& e) {
        messages.show(e.text());
    }
}

void TFormMain::closeEvent(QCloseEvent* event) {
    if (m_closed) {
        event->accept();
        return;
    }
    // The windows go first, so that rows still being edited in them are
    // stored before the backup copies the database.
    if (!closeOpenedWindows()) {
        event->ignore();
        return;
    }
    backupAtExit();
    m_closed = true;
    event->accept();
}

bool TFormMain::closeOpenedWindows() {
    m_client->closeAllSubWindows();
    for (QMdiSubWindow* frame : m_client->subWindowList())
        if (frame->isVisible())
            return false;
    for (const QPointer<QWidget>& window : std::as_const(m_separateWindows))
        if (window && window->isVisible() && !window->close())
            return false;
    m_separateWindows.removeAll(nullptr);
    return true;
}

void TFormMain::backupAtExit() {
    const QString today = TodayYmd();
    QString folder;
    bool due = false;
    bool failed = false;
    {
        WaitCursor wait;
        DbQuery& q = m_dm.ADOQueryComm;
        try {
            OpenSql(QStringLiteral("select count(*) from backup"), q);
            if (q.asInt(0) != 0) {
                OpenSql(QStringLiteral("select backuppath,auto from backup"), q);
                q.first();
                if (!q.eof() && q.asBool(QStringLiteral("auto"))) {
                    due = true;
                    folder = q.asString(QStringLiteral("backuppath"));
                }
            }
        } catch (const DbError&) {
            due = false;
        }
        q.close();
        if (due) {
            if (m_dm.ADOConnection1.isOpen())
                m_dm.ADOConnection1.close();
            // The folder is used as stored: one without a final separator
            // puts the file beside it, its name starting with the folder's.
            const QString file =
                folder + m_state.accountName + QStringLiteral("帐套在") + today + QStringLiteral("的备份.mdb");
            if (QFileInfo::exists(file))
                QFile::remove(file);
            failed = !CompactDatabase(m_dm, accountFilePath(m_state), file);
        }
    }
    if (failed)
        m_services.messages.show(QStringLiteral("备份操作失败，请检查数据备份设置"));
}
