/*
 * Builds the account-set manager: a toolbar of four actions, a read-only grid over the zt registry
 * table with the chosen row's memo below it, and 确定 and 取消 buttons. The grid's current row drives
 * everything: the memo follows it, and each action reads its name, folder or file from it. Actions
 * that change the registry call reload afterwards and may move the selection by name or by file.
 * The constructor opens the table and selects the set recorded in AppState, while confirm writes
 * the chosen row back into that state.
 */
#include "TFormOpenAccount.h"

#include "AppState.h"
#include "DataGrid.h"
#include "DatabaseRepair.h"
#include "DbError.h"
#include "FileDialogs.h"
#include "Messages.h"
#include "ShowErrors.h"
#include "TAccount.h"
#include "TDataModule1.h"
#include "TFormNewAccount.h"
#include "TableModel.h"
#include "WaitCursor.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Gives one form for comparing paths: the canonical path when the file exists, since
// canonicalFilePath is empty otherwise, and else the absolute path with "." and ".." removed, e.g.
// "./a/../b.mdb" becomes "<current folder>/b.mdb".
QString resolved(const QString& path) {
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

} // namespace

TFormOpenAccount::TFormOpenAccount(TDataModule1& dm, AppState& state, UiServices& services, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_state(state), m_services(services),
      m_table(new TableModel(dm.ADOConnection2, this)), m_grid(new DataGrid(services.messages, this)),
      m_memo(new QPlainTextEdit(this)) {
    setObjectName(QStringLiteral("TFormOpenAccount"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("帐套管理"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* tools = new QToolBar(this);
    tools->setObjectName(QStringLiteral("ToolBar1"));
    tools->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tools->setIconSize(QSize(24, 24));
    tools->setMovable(false);
    struct Tool {
        const char* objectName;
        const char* caption;
        const char* hint;
        QStyle::StandardPixmap icon;
        void (TFormOpenAccount::*run)();
    };
    const Tool toolList[] = {
        {"ActionNew", "新建&N", "根据您选择的帐套新建一个帐套", QStyle::SP_FileDialogNewFolder,
         &TFormOpenAccount::newAccountSet},
        {"ActionOpen", "打开其它帐套&O", "打开其它帐套", QStyle::SP_DialogOpenButton,
         &TFormOpenAccount::openOtherAccountSet},
        {"ActionDel", "删除&D", "删除您选择的帐套", QStyle::SP_TrashIcon,
         &TFormOpenAccount::deleteAccountSet},
        {"ActionRepair", "修复&R", "修复选择的帐套文件,当帐套无法打开可以尝试修复", QStyle::SP_BrowserReload,
         &TFormOpenAccount::repairAccountSet},
    };
    for (const Tool& t : toolList) {
        const QString caption = QString::fromUtf8(t.caption);
        auto* action = new QAction(style()->standardIcon(t.icon), caption, this);
        action->setObjectName(QString::fromLatin1(t.objectName));
        // A tool button cannot underline its key, so it shows the plain
        // caption and the key works as Alt+letter, as on the buttons.
        action->setIconText(caption.left(caption.indexOf(QLatin1Char('&'))));
        // The letter after '&' becomes Alt plus that letter, e.g. "删除&D" gives Alt+D.
        action->setShortcut(QKeySequence::mnemonic(caption));
        action->setToolTip(QString::fromUtf8(t.hint));
        action->setStatusTip(QString::fromUtf8(t.hint));
        connect(action, &QAction::triggered, this, t.run);
        tools->addAction(action);
        // The button Qt made for the action is named after it, e.g. "ActionRepair" becomes
        // "ToolButtonRepair".
        tools->widgetForAction(action)->setObjectName(
            QString::fromLatin1(t.objectName)
                .replace(QStringLiteral("Action"), QStringLiteral("ToolButton")));
    }

    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_table->setTable(QStringLiteral("zt"));
    m_table->setReadOnly(true);
    m_grid->setModel(m_table);
    m_grid->setReadOnly(true);
    m_grid->setColumns({
        {QStringLiteral("name"), QStringLiteral("帐套名称"), 22, true},
        {QStringLiteral("filename"), QStringLiteral("帐套文件名"), 19, true},
        {QStringLiteral("filepath"), QStringLiteral("位置"), 75, true},
    });
    m_grid->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);

    m_memo->setObjectName(QStringLiteral("DBMemo1"));
    m_memo->setReadOnly(true);
    m_memo->setFixedHeight(m_memo->fontMetrics().lineSpacing() * 4 + 12);
    auto* memoLabel = new QLabel(QStringLiteral("帐套说明:"), this);

    auto* ok = new QPushButton(QStringLiteral("确定&S"), this);
    ok->setObjectName(QStringLiteral("ButtonOk"));
    ok->setAutoDefault(false);
    auto* cancel = new QPushButton(QStringLiteral("取消&C"), this);
    cancel->setObjectName(QStringLiteral("ButtonCancel"));
    cancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(10, 6, 10, 10);
    body->setSpacing(6);
    body->addWidget(m_grid, 1);
    body->addWidget(memoLabel);
    body->addWidget(m_memo);
    body->addSpacing(4);
    body->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tools);
    layout->addLayout(body, 1);

    connect(ok, &QPushButton::clicked, this, &TFormOpenAccount::confirm);
    connect(cancel, &QPushButton::clicked, this, &TFormOpenAccount::endProgram);
    connect(m_grid, &DataGrid::currentRowChanged, this, &TFormOpenAccount::showMemo);

    // A failure is shown and leaves the grid empty, so the selection below finds no row.
    runShowingErrors(services.messages, [this] { m_table->open(); });
    // The set in use stands selected, so "确定" alone never switches sets.
    if (!selectName(m_state.accountName) && !m_state.accountFile.isEmpty())
        selectFile(accountFilePath(m_state));
    // Fills the memo from whatever row is now current, or empties it when there is none.
    showMemo();
    resize(1000, 520);
}

QAction* TFormOpenAccount::action(const QString& objectName) const {
    return findChild<QAction*>(objectName);
}

void TFormOpenAccount::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// Refreshes an open table but opens one whose earlier open failed, then redraws the memo because
// the current row may have changed.
void TFormOpenAccount::reload() {
    runShowingErrors(m_services.messages, [this] {
        if (m_table->isOpen())
            m_table->refresh();
        else
            m_table->open();
    });
    showMemo();
}

void TFormOpenAccount::showMemo() {
    // With no current row, e.g. an empty registry, the memo is cleared.
    m_memo->setPlainText(m_grid->currentRow() < 0 ? QString()
                                                  : m_grid->currentValue(QStringLiteral("memo")).toString());
}

// Joins the current row's folder and file name through TAccount::registeredPath, passing the
// program folder as well.
QString TFormOpenAccount::selectedPath() const {
    return TAccount::registeredPath(m_grid->currentValue(QStringLiteral("filepath")).toString(),
                                    m_grid->currentValue(QStringLiteral("filename")).toString(),
                                    m_state.programFolder);
}

bool TFormOpenAccount::selectName(const QString& name) {
    // An empty name returns at once, so an unset name never selects a row whose name is empty.
    // Otherwise the first matching row wins.
    if (name.isEmpty())
        return false;
    for (int row = 0; row < m_grid->rowCount(); ++row) {
        if (m_grid->value(row, QStringLiteral("name")).toString() == name) {
            m_grid->setCurrentRow(row);
            showMemo();
            return true;
        }
    }
    return false;
}

bool TFormOpenAccount::selectFile(const QString& path) {
    // Both sides are resolved, so "./x.mdb" and the absolute path of the same file match; the
    // first matching row wins.
    const QString wanted = resolved(path);
    for (int row = 0; row < m_grid->rowCount(); ++row) {
        const QString file = TAccount::registeredPath(
            m_grid->value(row, QStringLiteral("filepath")).toString(),
            m_grid->value(row, QStringLiteral("filename")).toString(), m_state.programFolder);
        if (resolved(file) == wanted) {
            m_grid->setCurrentRow(row);
            showMemo();
            return true;
        }
    }
    return false;
}

void TFormOpenAccount::newAccountSet() {
    const QString source =
        m_grid->currentRow() < 0 ? QString() : m_grid->currentValue(QStringLiteral("name")).toString();
    TFormNewAccount form(m_dm, m_state.programFolder, m_services, source, this);
    const bool made = form.exec() == QDialog::Accepted;
    // Reloads whatever the result; the name is read from the dialog, which still exists after exec
    // returns.
    reload();
    if (made)
        selectName(form.nameEdit()->text());
}

void TFormOpenAccount::openOtherAccountSet() {
    const QString file = m_services.fileDialogs.openFile(this, QStringLiteral("打开帐套文件"),
                                                         m_state.programFolder, FileFilters::kAccountFiles);
    // An empty path means the file dialog was cancelled.
    if (file.isEmpty())
        return;
    TAccount account(m_dm, m_state.programFolder);
    account.Open(file, true);
    showFailures(m_services.messages, QStringLiteral("打开帐套"), account.takeProblems());
    reload();
    // Selects the row of the file just opened, found by resolved path since the registry may hold
    // it in another form.
    selectFile(file);
}

void TFormOpenAccount::deleteAccountSet() {
    if (m_grid->currentRow() < 0)
        return;
    TAccount account(m_dm, m_state.programFolder);
    // Only the set's name is given; Del works from that name.
    account.fname = m_grid->currentValue(QStringLiteral("name")).toString();
    account.Del();
    showFailures(m_services.messages, QStringLiteral("删除帐套"), account.takeProblems());
    reload();
}

void TFormOpenAccount::repairAccountSet() {
    if (m_grid->currentRow() < 0)
        return;
    Messages& messages = m_services.messages;
    const QString path = selectedPath();
    WaitCursor cursor;
    // The busy cursor is restored before each message so the message is not shown under it.
    switch (RepairAccountSet(m_dm, path, m_state.programFolder)) {
    case AccountRepairResult::FileMissing:
        cursor.restore();
        messages.show(QStringLiteral("没有发现帐套文件!"));
        return;
    case AccountRepairResult::InUse:
        cursor.restore();
        messages.show(DatabaseRepair::inUseText(path));
        return;
    case AccountRepairResult::Failed:
        cursor.restore();
        messages.show(QStringLiteral("操作失败"));
        return;
    case AccountRepairResult::Done:
        cursor.restore();
        messages.show(QStringLiteral("操作成功,系统将退出，请重新进入！"));
        // All connections are closed before the program is told to end, since the repaired file
        // must be opened afresh.
        m_dm.closeAll();
        endProgram();
        return;
    }
}

void TFormOpenAccount::confirm() {
    if (m_grid->currentRow() < 0)
        return;
    // The registry's folder is taken as written: "./" stays relative to the
    // program folder, which is the current folder.
    m_state.accountName = m_grid->currentValue(QStringLiteral("name")).toString();
    // Folder and file name are joined as written, e.g. "./" and "a.mdb" give "./a.mdb".
    m_state.accountFile = m_grid->currentValue(QStringLiteral("filepath")).toString() +
                          m_grid->currentValue(QStringLiteral("filename")).toString();
    accept();
}

void TFormOpenAccount::endProgram() {
    // Emitted before done() so listeners act before exec() returns EndProgram (2).
    emit programEndRequested();
    done(EndProgram);
}
