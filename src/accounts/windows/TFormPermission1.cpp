/*
 * Shows departments and their operators in a tree that is filled as departments open. For the
 * selected operator it shows two lists of menu actions, those held and those not held, read
 * through PermissionBook. Selecting a tree node sets or clears m_operator and refills both lists.
 * Each grant, revoke, role or all-at-once action goes through change, which runs the
 * PermissionBook call for that operator and then rereads both lists. Database failures are shown
 * through runShowingErrors and never stop the window, and closing it runs
 * PermissionBook::restoreAdministrator first.
 */
#include "TFormPermission1.h"

#include "Messages.h"
#include "ShowErrors.h"
#include "StatusPanels.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Tree nodes: the root, a department, an operator (whose number is kept).
enum NodeKind { RootNode = QTreeWidgetItem::UserType, DepartmentNode, OperatorNode };
// The operator number, stored on operator nodes as a qint64 and read back with toLongLong.
constexpr int kNumberRole = Qt::UserRole;
// Set on a department node once its operators have been read, so they are read at most once.
constexpr int kLoadedRole = Qt::UserRole + 1;

QLabel* heading(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

constexpr int kActionRole = Qt::UserRole + 1;

QTreeWidget* moduleList(const QString& objectName, const QString& hint, QWidget* parent) {
    auto* list = new QTreeWidget(parent);
    list->setObjectName(objectName);
    list->setRootIsDecorated(false);
    // The clerk sees the menu captions; the action a row stands for is kept
    // with it, out of sight.
    list->setColumnCount(1);
    list->setHeaderLabels({QStringLiteral("功能名称")});
    list->header()->setSectionResizeMode(QHeaderView::Stretch);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setToolTip(hint);
    return list;
}

void fill(QTreeWidget* list, const QList<PermissionBook::Module>& modules) {
    // The list is emptied first, so calling fill again replaces the rows instead of adding to
    // them.
    list->clear();
    for (const PermissionBook::Module& m : modules) {
        auto* item = new QTreeWidgetItem(QStringList{m.name});
        item->setData(0, kActionRole, m.actionName);
        list->addTopLevelItem(item);
    }
}

// The action name of the chosen row, empty when none is chosen.
QString chosenAction(const QTreeWidget* list) {
    const QList<QTreeWidgetItem*> chosen = list->selectedItems();
    return chosen.isEmpty() ? QString() : chosen.first()->data(0, kActionRole).toString();
}

} // namespace

TFormPermission1::TFormPermission1(WindowContext& context, QWidget* parent)
    : QWidget(parent), m_services(context.services), m_book(context.dm), m_tree(new QTreeWidget(this)),
      m_roles(new QListWidget(this)),
      m_granted(moduleList(QStringLiteral("GrantedList"), QStringLiteral("双击可以取消授权"), this)),
      m_notGranted(moduleList(QStringLiteral("NotGrantedList"), QStringLiteral("双击可以授权"), this)),
      m_status(new StatusPanels(this)) {
    setObjectName(QStringLiteral("TFormPermission1"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
    setWindowTitle(QStringLiteral("权限管理"));

    m_tree->setObjectName(QStringLiteral("TreeOperators"));
    m_tree->setHeaderHidden(true);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* treeColumn = new QVBoxLayout;
    treeColumn->addWidget(heading(QStringLiteral("1.选择部门，然后选择操作员。"), this));
    treeColumn->addWidget(m_tree, 1);

    struct ButtonText {
        const char* caption;
        const char* objectName;
        const char* hint;
    };
    // Captions and hints are UTF-8 text, object names Latin-1; the object name is what button()
    // looks up.
    auto makeButton = [this](const ButtonText& t) {
        auto* b = new QPushButton(QString::fromUtf8(t.caption), this);
        b->setObjectName(QString::fromLatin1(t.objectName));
        b->setToolTip(QString::fromUtf8(t.hint));
        b->setAutoDefault(false);
        return b;
    };
    QPushButton* grant = makeButton({"<", "Grant", "授权"});
    QPushButton* revoke = makeButton({">", "Revoke", "取消授权"});
    QPushButton* role = makeButton({"授予角色", "GrantRole", ""});
    QPushButton* all = makeButton({"<<<", "GrantAll", "全部授权"});
    QPushButton* none = makeButton({">>>", "RevokeAll", "全部取消授权"});
    m_roles->setObjectName(QStringLiteral("RoleList"));
    m_roles->addItems(
        {QStringLiteral("  a.系统管理员"), QStringLiteral("  b.录入员"), QStringLiteral("  c.一般查询用户")});
    // No role is current at first, so grantRole refuses until the clerk picks one.
    m_roles->setCurrentRow(-1);
    // Tall enough for the three role rows: three row heights, the frame on both sides and 4 pixels
    // more.
    m_roles->setFixedHeight(m_roles->sizeHintForRow(0) * 3 + 2 * m_roles->frameWidth() + 4);
    // The buttons take the room of their widest caption, the lists the rest.
    auto* buttonPanel = new QWidget(this);
    buttonPanel->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("  c.一般查询用户")) + 48);
    auto* buttonColumn = new QVBoxLayout(buttonPanel);
    buttonColumn->setContentsMargins(0, 0, 0, 0);
    buttonColumn->addWidget(heading(QStringLiteral("2.授权"), this));
    buttonColumn->addSpacing(16);
    buttonColumn->addWidget(grant);
    buttonColumn->addWidget(revoke);
    buttonColumn->addSpacing(16);
    buttonColumn->addWidget(m_roles);
    buttonColumn->addWidget(role);
    buttonColumn->addSpacing(16);
    buttonColumn->addWidget(all);
    buttonColumn->addWidget(none);
    buttonColumn->addStretch();

    auto* grantedColumn = new QVBoxLayout;
    grantedColumn->addWidget(heading(QStringLiteral("已授权功能"), this));
    grantedColumn->addWidget(m_granted, 1);
    auto* notGrantedColumn = new QVBoxLayout;
    notGrantedColumn->addWidget(heading(QStringLiteral("未授权功能"), this));
    notGrantedColumn->addWidget(m_notGranted, 1);

    auto* columns = new QHBoxLayout;
    // Stretch factors 3:0:4:4: the button panel keeps its fixed width, and the two lists share
    // spare room equally, each wider than the tree.
    columns->addLayout(treeColumn, 3);
    columns->addWidget(buttonPanel, 0);
    columns->addLayout(grantedColumn, 4);
    columns->addLayout(notGrantedColumn, 4);

    m_status->setText(QStringLiteral(
        "提示:首先选择操作员，然后选择功能名称点相关按钮或者双击鼠标。注意通过角色可以简化您的工作。"));
    m_status->addPanel(QStringLiteral("权限的修改在下次启动程序时生效。"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 0);
    layout->addLayout(columns, 1);
    layout->addWidget(m_status);

    // Each change of current node, by mouse or keyboard, goes through selectNode; the
    // previous-item argument is dropped.
    connect(m_tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { selectNode(current); });
    connect(m_tree, &QTreeWidget::itemExpanded, this, &TFormPermission1::loadOperators);
    connect(grant, &QPushButton::clicked, this, &TFormPermission1::grantChosen);
    connect(revoke, &QPushButton::clicked, this, &TFormPermission1::revokeChosen);
    connect(role, &QPushButton::clicked, this, &TFormPermission1::grantRole);
    connect(all, &QPushButton::clicked, this, [this] { change([this](qint64 op) { m_book.grantAll(op); }); });
    connect(none, &QPushButton::clicked, this,
            [this] { change([this](qint64 op) { m_book.revokeAll(op); }); });
    // Double clicks reuse the button slots, which read the selected row rather than the clicked
    // item.
    connect(m_notGranted, &QTreeWidget::itemDoubleClicked, this, &TFormPermission1::grantChosen);
    connect(m_granted, &QTreeWidget::itemDoubleClicked, this, &TFormPermission1::revokeChosen);

    // Built after the signals are connected, so expanding the root already reaches loadOperators,
    // which ignores it by node type.
    buildTree();
    resize(1000, 620);
}

void TFormPermission1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Maximized when first shown; made here, since whoever opens the window
    // may still change its flags before showing it.
    if (!m_shown) {
        m_shown = true;
        setWindowState(windowState() | Qt::WindowMaximized);
    }
}

QPushButton* TFormPermission1::button(const QString& objectName) const {
    return findChild<QPushButton*>(objectName);
}

QString TFormPermission1::statusText() const {
    return m_status->text();
}

void TFormPermission1::buildTree() {
    auto* root = new QTreeWidgetItem(m_tree, QStringList{QStringLiteral("部门")}, RootNode);
    QStringList departments;
    // If the departments cannot be read the list stays empty, and only the catch-all department
    // below is shown.
    runShowingErrors(m_services.messages, [&] { departments = m_book.departments(); });
    // Appended last, so the catch-all department is always the final node.
    departments << PermissionBook::kOtherDepartment;
    for (const QString& name : departments) {
        auto* node = new QTreeWidgetItem(root, QStringList{name}, DepartmentNode);
        // Operators are read when the department is first opened.
        node->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }
    root->setExpanded(true);
}

void TFormPermission1::loadOperators(QTreeWidgetItem* department) {
    if (department == nullptr || department->type() != DepartmentNode ||
        department->data(0, kLoadedRole).toBool())
        return;
    // Marked before reading: the setExpanded below emits itemExpanded again, which then returns at
    // once, and a failed read is not retried.
    department->setData(0, kLoadedRole, true);
    QList<PermissionBook::Operator> operators;
    runShowingErrors(m_services.messages, [&] { operators = m_book.operatorsOf(department->text(0)); });
    for (const PermissionBook::Operator& o : operators) {
        auto* node = new QTreeWidgetItem(
            department, QStringList{QString::number(o.number) + QLatin1Char('-') + o.name}, OperatorNode);
        node->setData(0, kNumberRole, o.number);
    }
    // Now that the children are known, an empty department loses its expand arrow.
    department->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    department->setExpanded(true);
}

void TFormPermission1::selectNode(QTreeWidgetItem* item) {
    // Selecting a department loads its operators, just as expanding it does.
    if (item != nullptr && item->type() == DepartmentNode)
        loadOperators(item);
    // Any node other than an operator, or none, clears m_operator, and refill then only empties
    // both lists.
    if (item != nullptr && item->type() == OperatorNode)
        m_operator = item->data(0, kNumberRole).toLongLong();
    else
        m_operator.reset();
    refill();
}

void TFormPermission1::refill() {
    m_granted->clear();
    m_notGranted->clear();
    if (!m_operator)
        return;
    const qint64 op = *m_operator;
    // Both lists are read in one call; if the granted list fails, the other stays empty too.
    runShowingErrors(m_services.messages, [&] {
        fill(m_granted, m_book.granted(op));
        fill(m_notGranted, m_book.notGranted(op));
    });
}

void TFormPermission1::change(const std::function<void(qint64)>& step) {
    if (!m_operator)
        return;
    const qint64 op = *m_operator;
    runShowingErrors(m_services.messages, [&] { step(op); });
    // Reread even when the step failed, so the lists show what the book holds after the attempt.
    refill();
}

void TFormPermission1::grantChosen() {
    if (!m_operator)
        return;
    // The action comes from the not-granted list, while revokeChosen takes it from the granted
    // list; with no row selected the clerk is told to pick one.
    const QString action = chosenAction(m_notGranted);
    if (action.isEmpty()) {
        m_services.messages.show(QStringLiteral("请选择一个要授权的功能"));
        return;
    }
    change([&](qint64 op) { m_book.grant(op, action); });
}

void TFormPermission1::revokeChosen() {
    if (!m_operator)
        return;
    const QString action = chosenAction(m_granted);
    if (action.isEmpty()) {
        m_services.messages.show(QStringLiteral("请选择一个要去掉的功能"));
        return;
    }
    change([&](qint64 op) { m_book.revoke(op, action); });
}

// A role replaces every earlier permission of the operator. Without a chosen
// role nothing is granted, so nothing is taken away either.
void TFormPermission1::grantRole() {
    if (!m_operator)
        return;
    // The row number is passed as the role: 0 for the first entry, 1 and 2 for the next.
    const int role = m_roles->currentRow();
    // currentRow can stay set while the selection is empty, so both are checked.
    if (role < 0 || m_roles->selectedItems().isEmpty()) {
        m_services.messages.show(QStringLiteral("请选择一个角色"));
        return;
    }
    change([&](qint64 op) { m_book.grantRole(op, role); });
}

void TFormPermission1::closeEvent(QCloseEvent* event) {
    // A failure here is shown but does not keep the window open: the close is accepted in every
    // case.
    runShowingErrors(m_services.messages, [this] { m_book.restoreAdministrator(); });
    event->accept();
}
