/*
 * Maintains the employee records of the view v_zgqk. A tree of workshops on the left sets a where
 * clause on the TableModel and reopens it. The grid itself is read-only: rows change only through
 * the details dialog TFormZgxxxg, the delete choices or the import dialog, after which reopen
 * reads the rows again and goToEmployee finds the row again by its internal key xh. Tool bar and
 * menu handlers run inside guarded, which shows any error and writes a note in the event panel.
 * The photo pane follows the current row through the model's signals.
 */
#include "TFormZgqkwh.h"

#include "AppState.h"
#include "DataGrid.h"
#include "DateText.h"
#include "DbError.h"
#include "EmployeeDeletion.h"
#include "EnterMovesFocus.h"
#include "GridExport.h"
#include "GridPrinter.h"
#include "Helpers.h"
#include "ListPane.h"
#include "Messages.h"
#include "PicturePane.h"
#include "RecordNavigator.h"
#include "ReferenceLists.h"
#include "ShowErrors.h"
#include "TDataModule1.h"
#include "TFormZgxxxg.h"
#include "TZg.h"
#include "TableModel.h"

#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Texts of the fixed tree nodes. chooseNode tests a node's text against these before it looks the
// text up as a workshop name, so these take precedence.
const QString kRoot = QStringLiteral("车间班组");
const QString kAllEmployed = QStringLiteral("所有在职职工");
const QString kOtherEmployed = QStringLiteral("其他在职职工");
const QString kAllLeft = QStringLiteral("所有离职职工");
// Values of the 状态 field. They are used as the :zt query parameter and when an employee is marked
// as left.
const QString kEmployed = QStringLiteral("在职");
const QString kLeft = QStringLiteral("离职");
const QString kPhoto = QStringLiteral("照片");
const QString kStatus = QStringLiteral("状态");
// Set in the event panel by guarded whenever a handler fails.
const QString kFailureNoted = QStringLiteral("操作出错");

// Each shown column is named after its title, except 工龄(月数), which is named after the calculated
// field WorkAge. A hidden xh column is appended last, giving 21 shown columns and one hidden.
QList<GridColumn> gridColumns() {
    QList<GridColumn> columns;
    const QList<QPair<const char*, int>> shown{
        {"职工编号", 7},  {"姓名", 7},      {"性别", 3},        {"出生日期", 9},      {"身份证号", 18},
        {"车间名称", 12}, {"状态", 6},      {"电话", 9},        {"手机", 11},         {"家庭住址", 13},
        {"邮编", 4},      {"聘用时间", 8},  {"工龄(月数)", 10}, {"社会保险号码", 12}, {"岗位工种代码", 11},
        {"信用卡号", 13}, {"岗位工种", 10}, {"开户银行", 13},   {"民族", 6},          {"籍贯", 7},
        {"备注", 6}};
    for (const auto& [title, width] : shown) {
        const QString name = QString::fromUtf8(title);
        columns.append(
            {name == QStringLiteral("工龄(月数)") ? QStringLiteral("WorkAge") : name, name, width, true});
    }
    // xh is the model's key field; it is kept in the grid but hidden.
    GridColumn key{QStringLiteral("xh"), QStringLiteral("xh"), 6, true};
    key.hidden = true;
    columns.append(key);
    return columns;
}

// Fields offered to the navigator's filter. Some of them, such as 车间代码, 照片 and the code fields,
// have no grid column.
const QStringList kFilterFields{
    QStringLiteral("职工编号"),     QStringLiteral("姓名"),         QStringLiteral("性别"),
    QStringLiteral("出生日期"),     QStringLiteral("身份证号"),     QStringLiteral("车间名称"),
    QStringLiteral("电话"),         QStringLiteral("手机"),         QStringLiteral("家庭住址"),
    QStringLiteral("邮编"),         QStringLiteral("聘用时间"),     QStringLiteral("状态"),
    QStringLiteral("社会保险号码"), QStringLiteral("岗位工种代码"), QStringLiteral("信用卡号"),
    QStringLiteral("开户银行"),     QStringLiteral("民族"),         QStringLiteral("籍贯"),
    QStringLiteral("备注"),         QStringLiteral("车间代码"),     QStringLiteral("照片"),
    QStringLiteral("银行代码"),     QStringLiteral("民族代码"),     QStringLiteral("籍贯代码")};

// Printed columns, matched by title. The print leaves out 工龄(月数), 岗位工种代码, 备注 and the hidden xh.
const QStringList kPrintedColumns{
    QStringLiteral("职工编号"),     QStringLiteral("姓名"),     QStringLiteral("性别"),
    QStringLiteral("出生日期"),     QStringLiteral("身份证号"), QStringLiteral("车间名称"),
    QStringLiteral("状态"),         QStringLiteral("电话"),     QStringLiteral("手机"),
    QStringLiteral("家庭住址"),     QStringLiteral("邮编"),     QStringLiteral("聘用时间"),
    QStringLiteral("社会保险号码"), QStringLiteral("开户银行"), QStringLiteral("信用卡号"),
    QStringLiteral("岗位工种"),     QStringLiteral("民族"),     QStringLiteral("籍贯")};

// The columns of a snapshot whose titles are in `titles`, in the grid's order.
GridSnapshot onlyColumns(const GridSnapshot& grid, const QStringList& titles) {
    // Keeps the columns whose titles are listed, in the grid's order rather than the list's order.
    // For grid columns A, B, C and titles {C, A}, kept becomes {0, 2} and the result has A then C;
    // each row and the footer are narrowed the same way.
    GridSnapshot result = grid;
    QList<int> kept;
    result.columns.clear();
    for (int c = 0; c < grid.columns.size(); ++c)
        if (titles.contains(grid.columns[c].title)) {
            kept << c;
            result.columns << grid.columns[c];
        }
    auto pick = [&kept](const QStringList& values) {
        QStringList out;
        // A row shorter than a kept index gives an empty string for that cell.
        for (int c : kept)
            out << values.value(c);
        return out;
    };
    for (QStringList& row : result.rows)
        row = pick(row);
    // An empty footer stays empty instead of being filled with blank cells.
    if (!result.footer.isEmpty())
        result.footer = pick(result.footer);
    return result;
}

} // namespace

// The window title includes the sorting hint. The tree and the picture pane are created here and
// placed into the window by arrangePanes below.
TFormZgqkwh::TFormZgqkwh(WindowContext& context, QWidget* parent)
    : ListWindow(context.services,
                 QStringLiteral(
                     "职工基本情况维护(提示：单击表格标题可以排序;建议采用如0001的编号方式，以便于按号排序)"),
                 parent),
      m_context(context), m_employees(new TableModel(context.dm.ADOConnection1, this)),
      m_tree(new QTreeWidget), m_picture(new PicturePane) {
    setObjectName(QStringLiteral("TFormZgqkwh"));
    Messages& messages = context.services.messages;

    // The model reads the view v_zgqk and keys rows by xh, which reopen, goToEmployee and
    // deleteEmployee rely on.
    m_employees->setTable(QStringLiteral("v_zgqk"), QStringLiteral("xh"));
    m_employees->setDeferredFields({kPhoto});
    // Work age in months from the hire date to now. A null or empty 聘用时间 gives a null value, so
    // the cell stays blank.
    m_employees->addCalculatedField(QStringLiteral("WorkAge"), [](const TableModel& model, int row) {
        const QVariant hired = model.rowValue(row, QStringLiteral("聘用时间"));
        if (hired.isNull() || hired.toString().isEmpty())
            return QVariant();
        return QVariant(WorkAgeMonths(DateText::toDateTime(hired.toString()), QDateTime::currentDateTime()));
    });
    // A refused save is told by the details window, which makes every change
    // of the rows; saying it here too showed the clerk two messages.

    m_pane = addPane(m_employees, gridColumns());
    DataGrid* list = m_pane->grid();
    list->setObjectName(QStringLiteral("EmployeeGrid"));
    list->setReadOnly(true);
    // Only the grid is read-only: the details window and the delete choices
    // change the rows.
    m_employees->setReadOnly(false);
    list->setTitleSorting(true);
    // A double click opens the details window for the current row, inside guarded.
    connect(list, &DataGrid::doubleClicked, this, [this] { guarded([this] { changeEmployee(); }); });
    RecordNavigator* navigator = m_pane->navigator();
    navigator->setButtons(RecordNavigator::browseButtons());
    // The filter offers the fields of kFilterFields, which include fields not shown in the grid.
    navigator->setFilterFields(kFilterFields);
    connect(navigator->addButton(QStringLiteral("输出到excel"), QStringLiteral("输出到excel"),
                                 QStringLiteral("ExportExcel")),
            &QToolButton::clicked, this, &TFormZgqkwh::exportExcel);
    connect(navigator->addButton(QStringLiteral("输出到html"), QStringLiteral("输出到html"),
                                 QStringLiteral("ExportHtml")),
            &QToolButton::clicked, this, &TFormZgqkwh::exportHtml);
    connect(navigator->addButton(QStringLiteral("输出到文本"), QStringLiteral("输出到文本"),
                                 QStringLiteral("ExportText")),
            &QToolButton::clicked, this, &TFormZgqkwh::exportText);

    // Tool bar.
    QToolBar* bar = toolBar();
    // Each tool action runs its handler inside guarded, so a failure is shown and noted in the
    // event panel instead of escaping the slot.
    auto addTool = [this, bar](const QString& caption, const QString& name, std::function<void()> handler) {
        QAction* action = bar->addAction(caption);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, [this, handler] { guarded(handler); });
        return action;
    };
    addTool(QStringLiteral("增加&A"), QStringLiteral("Add"), [this] { addEmployee(); });
    addTool(QStringLiteral("修改&U"), QStringLiteral("Change"), [this] { changeEmployee(); });
    addTool(QStringLiteral("删除&D"), QStringLiteral("Delete"), [this] { deleteEmployee(); });
    auto* operations = new QMenu(this);
    // Menu items use the same guarded wrapping as the tool actions.
    auto addMenuItem = [this, operations](const QString& caption, const QString& name,
                                          std::function<void()> handler) {
        QAction* action = operations->addAction(caption);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, [this, handler] { guarded(handler); });
    };
    addMenuItem(QStringLiteral("从电子表导入职工基本情况"), QStringLiteral("Import"),
                [this] { importEmployees(); });
    addMenuItem(QStringLiteral("输出到excel"), QStringLiteral("MenuExportExcel"), [this] { exportExcel(); });
    addMenuItem(QStringLiteral("输出到html"), QStringLiteral("MenuExportHtml"), [this] { exportHtml(); });
    addMenuItem(QStringLiteral("输出到文本"), QStringLiteral("MenuExportText"), [this] { exportText(); });
    // With InstantPopup the operations button opens its menu on a press, since it has no action of
    // its own.
    auto* operationsButton = new QToolButton(bar);
    operationsButton->setObjectName(QStringLiteral("Operations"));
    operationsButton->setText(QStringLiteral("操作&W"));
    operationsButton->setMenu(operations);
    operationsButton->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(operationsButton);
    // Locate, search and filter only set the navigator's dialog title and then trigger the
    // navigator's own action.
    addTool(QStringLiteral("查找&L"), QStringLiteral("Locate"), [navigator] {
        navigator->setLocateTitle(QStringLiteral("万能查找"));
        navigator->trigger(RecordNavigator::Locate);
    });
    addTool(QStringLiteral("搜索&S"), QStringLiteral("Search"), [navigator] {
        navigator->setSearchTitle(QStringLiteral("万能搜索"));
        navigator->trigger(RecordNavigator::Search);
    });
    addTool(QStringLiteral("筛选&F"), QStringLiteral("Filter"), [navigator] {
        navigator->setFilterTitle(QStringLiteral("万能筛选"));
        navigator->trigger(RecordNavigator::Filter);
    });
    // Sorting is done by clicking a column title, so this button only tells the clerk how.
    addTool(QStringLiteral("排序&O"), QStringLiteral("Sort"),
            [&messages] { messages.show(QStringLiteral("用鼠标单击表格标题即可按对应字段排序.")); });
    addTool(QStringLiteral("打印&P"), QStringLiteral("Print"), [this] { printList(); });
    addTool(QStringLiteral("退出&X"), QStringLiteral("Exit"), [this] { close(); });

    // The tree and the photo on the left, the list with its hint on the right.
    m_tree->setObjectName(QStringLiteral("WorkshopTree"));
    m_tree->setHeaderHidden(true);
    // A click that made the item current has chosen it already; a click on
    // the current item chooses it again.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        // Remembers the item made current by this change so the itemClicked handler below does not
        // choose it a second time.
        m_justChosen = item;
        guarded([this, item] { chooseNode(item); });
    });
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        const bool chosen = item == m_justChosen;
        m_justChosen = nullptr;
        if (!chosen)
            guarded([this, item] { chooseNode(item); });
    });
    m_picture->setObjectName(QStringLiteral("Photo"));
    m_picture->setMinimumHeight(160);
    auto* right = new QWidget;
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(2);
    rightLayout->addWidget(m_pane, 1);
    auto* hint = new QLabel(QStringLiteral("提示：双击鼠标可以编辑职工信息。"));
    hint->setObjectName(QStringLiteral("GridHint"));
    rightLayout->addWidget(hint);
    // The tree and the photo are stacked 3 to 2 on the left; the list pane and its hint take the
    // right with weight 5. They start at 200 and 1000 pixels wide.
    arrangePanes(
        PaneArrangement::sideBySide(
            {PaneArrangement::stacked({{m_tree, 3}, {m_picture, 2}}, 1).named(QStringLiteral("TreeSplitter")),
             {right, 5}})
            .startSizes({200, 1000}));

    setStatusText(QStringLiteral(
        "提示:删除职工会将该人的工资明细记录一起删除,如想保留工资明细记录,将该人的状态改为离职即可,"
        "而不必删除."));
    // An extra status panel, written by guarded when a handler fails.
    m_eventPanel = addStatusPanel(QString());
    m_eventPanel->setObjectName(QStringLiteral("EventPanel"));

    // The photo is reloaded when the current row changes and after a row is posted or a change
    // cancelled, so it always matches the row shown.
    connect(m_employees, &TableModel::currentRowChanged, this, &TFormZgqkwh::showPhoto);
    connect(m_employees, &TableModel::afterPost, this, &TFormZgqkwh::showPhoto);
    connect(m_employees, &TableModel::afterCancel, this, &TFormZgqkwh::showPhoto);

    EnterMovesFocus::install(this);
    // The list is opened before the tree is built, so it starts with no where clause set by this
    // window.
    m_pane->open();
    buildTree();
    setWindowState(windowState() | Qt::WindowMaximized);
    resize(1100, 640);
}

DataGrid* TFormZgqkwh::grid() const {
    return m_pane->grid();
}

QAction* TFormZgqkwh::toolAction(const QString& objectName) const {
    return findChild<QAction*>(objectName);
}

// Runs a handler with errors shown under the caption 职工资料维护; a failure also writes kFailureNoted
// in the event panel.
void TFormZgqkwh::guarded(const std::function<void()>& handler) {
    if (!runShowingErrors(services().messages, QStringLiteral("职工资料维护"), handler))
        m_eventPanel->setText(kFailureNoted);
}

// Rebuilds the tree: the root, then 所有在职职工, one node per workshop from the reference list, then
// 其他在职职工 and 所有离职职工.
void TFormZgqkwh::buildTree() {
    m_tree->clear();
    auto* root = new QTreeWidgetItem(m_tree, {kRoot});
    new QTreeWidgetItem(root, {kAllEmployed});
    // A failed read of the workshops is shown, and the tree keeps its fixed nodes without any
    // workshop nodes.
    runShowingErrors(services().messages, [this, root] {
        for (const ReferenceRow& workshop :
             ReferenceLists(m_context.dm.ADOConnection1).rows(ReferenceList::Workshops))
            new QTreeWidgetItem(root, {workshop.name});
    });
    new QTreeWidgetItem(root, {kOtherEmployed});
    new QTreeWidgetItem(root, {kAllLeft});
    root->setExpanded(true);
}

void TFormZgqkwh::chooseNode(QTreeWidgetItem* item) {
    // Only direct children of the root choose rows; the root itself, a null item or a deeper item
    // leave the list as it is.
    if (!item || !item->parent() || item->parent()->parent())
        return;
    const QString text = item->text(0);
    QString where;
    // Every node filters on 状态, which is 在职 unless the node is 所有离职职工.
    SqlParams params{{QStringLiteral(":zt"), kEmployed}};
    if (text == kAllEmployed) {
        where = QStringLiteral("状态 = :zt");
    } else if (text == kOtherEmployed) {
        // An employee without a workshop has no code at all (an empty one is
        // stored as null).
        where = QStringLiteral("车间代码 is null and 状态 = :zt");
    } else if (text == kAllLeft) {
        where = QStringLiteral("状态 = :zt");
        // The left employees replace the parameter list, so :zt becomes 离职.
        params = {{QStringLiteral(":zt"), kLeft}};
    } else {
        // A name that is not exactly one workshop's shows nobody.
        const QStringList codes =
            ReferenceLists(m_context.dm.ADOConnection1).codesOf(ReferenceList::Workshops, text);
        // A name that matches no code, or several codes, queries the code "none" instead of
        // picking one of the matches.
        const QString code = codes.size() == 1 ? codes.first() : QStringLiteral("none");
        where = QStringLiteral("车间代码 = :cjdm and 状态 = :zt");
        params.append({QStringLiteral(":cjdm"), code});
    }
    // The model is closed before the where clause changes, and reopen then reads with the new
    // clause.
    m_employees->close();
    m_employees->setWhere(where, params);
    reopen();
}

// Closes and reopens the list, puts back the sort chosen by a title click, and makes the first row
// current when there is one. If the open fails the method stops there.
void TFormZgqkwh::reopen() {
    m_employees->close();
    if (!m_pane->open())
        return;
    const DataGrid* list = grid();
    // The grid's sort field and direction are applied to the reopened model so the rows come back
    // in the order the grid shows.
    if (!list->sortField().isEmpty())
        m_employees->sortBy(list->sortField(), list->sortDescending());
    if (m_employees->recordCount() > 0)
        m_employees->setCurrentRow(0);
}

// Makes the row with key xh current. When the key is not found (rowOfKey below 0) the first row
// set by reopen stays current.
void TFormZgqkwh::goToEmployee(const QVariant& xh) {
    if (const int row = m_employees->rowOfKey(xh); row >= 0)
        m_employees->setCurrentRow(row);
}

// With no current row the picture is cleared. Otherwise the photo is read from the 照片 field as
// JPEG; a read error is shown and leaves the picture cleared.
void TFormZgqkwh::showPhoto() {
    if (m_employees->currentRow() < 0) {
        m_picture->clearPicture();
        return;
    }
    if (!runShowingErrors(services().messages, [this] {
            LoadPictureFromField(m_picture, *m_employees, int(PictureKind::Jpeg), kPhoto);
        }))
        m_picture->clearPicture();
}

// Settles any pending edit first, then appends a row, lets the details window fill it, drops it if
// it was not stored, and reopens the list on the new row's key.
void TFormZgqkwh::addEmployee() {
    Messages& messages = services().messages;
    if (m_employees->isEditing()) {
        // No drops the change: the clerk said not to keep it.
        if (messages.ask(QStringLiteral("数据已经发生了改变，保存吗?"))) {
            // A save that fails is shown and the edit is then cancelled, so append starts from a
            // clean row.
            if (!runShowingErrors(messages, [this] { m_employees->post(); }))
                m_employees->cancel();
        } else {
            m_employees->cancel();
        }
    }
    // When append fails the details window is not opened.
    if (!runShowingErrors(messages, [this] { m_employees->append(); }))
        return;
    openDetails();
    // A new row the details window did not store is dropped.
    if (m_employees->isEditing())
        m_employees->cancel();
    // The key is read after the details window closes, so the reopened list goes to the stored
    // row.
    const QVariant xh = m_employees->currentKey();
    reopen();
    goToEmployee(xh);
}

// Remembers the current key, lets the details window change the row, then reopens the list and
// finds the row by that key. It does nothing when the list is not open.
void TFormZgqkwh::changeEmployee() {
    if (!m_employees->isOpen())
        return;
    // Found again by the internal number, which a change of the employee
    // number leaves as it was.
    const QVariant xh = m_employees->currentKey();
    openDetails();
    // With no key there is no row to find again, so the list is not reopened.
    if (xh.isNull())
        return;
    // A change the clerk chose not to save is gone.
    if (m_employees->isEditing())
        m_employees->cancel();
    reopen();
    goToEmployee(xh);
}

// Asks how to delete. DeleteWithRecords removes the employee through TZg, which the status text
// says also removes the wage detail records; MarkAsLeft only sets 状态 to 离职 and posts the current
// row. Any other answer does nothing.
void TFormZgqkwh::deleteEmployee() {
    if (!m_employees->isOpen() || m_employees->currentRow() < 0)
        return;
    Messages& messages = services().messages;
    const EmployeeDeleteChoice choice = AskHowToDeleteEmployee(messages);
    if (choice == EmployeeDeleteChoice::DeleteWithRecords) {
        TZg employee(m_context.dm);
        // TZg takes the key as a 32-bit number, so the xh value is narrowed to qint32.
        employee.fxh = qint32(m_employees->currentKey().toLongLong());
        // On success the list is reopened. On failure the error shown by runShowingErrors is
        // followed by 删除失败!.
        if (runShowingErrors(messages, QStringLiteral("删除职工"), [&] { employee.Del(); }))
            reopen();
        else
            messages.show(QStringLiteral("删除失败!"));
    } else if (choice == EmployeeDeleteChoice::MarkAsLeft) {
        // The status change is written to the current row and posted in one guarded step; an error
        // is shown and nothing else follows.
        runShowingErrors(messages, [this] {
            m_employees->setValue(kStatus, kLeft);
            m_employees->post();
        });
    }
}

// The import dialog is opened through the catalogue, and the list is reread afterwards so imported
// rows appear.
void TFormZgqkwh::importEmployees() {
    openImport();
    reopen();
}

void TFormZgqkwh::exportExcel() {
    exportToExcel(m_pane);
}

// HTML and text exports work on a snapshot of the grid as shown, with all its visible columns.
void TFormZgqkwh::exportHtml() {
    ExportGridHtml(grid()->snapshot(), services().shell, services().messages, windowTitle());
}

void TFormZgqkwh::exportText() {
    ExportGridText(grid()->snapshot(), services().shell, services().messages);
}

// Landscape page headed 员工列表. The left header is the company name plus the chosen tree node,
// unless the node is the root or none is chosen; the footer gives the operator and today's date.
GridPrintOptions TFormZgqkwh::printOptions() const {
    GridPrintOptions options;
    options.heading = QStringLiteral("员工列表");
    options.headerLeft = m_context.state.company.name;
    const QTreeWidgetItem* node = m_tree->currentItem();
    if (node && node->parent())
        options.headerLeft += QStringLiteral(" ") + node->text(0);
    options.footerLeft = QStringLiteral("制表人:") + m_context.state.operatorName;
    options.footerRight = QStringLiteral("制表日期:") + TodayYmd();
    options.orientation = QPageLayout::Landscape;
    return options;
}

// Only the printed columns, in grid order: for example 信用卡号, 岗位工种 and 开户银行 print in the grid's
// order, not the list's.
GridSnapshot TFormZgqkwh::printSnapshot() const {
    return onlyColumns(grid()->snapshot(), kPrintedColumns);
}

// Opens a print preview of the narrowed snapshot with the page options above, using the window's
// file dialogs and messages.
void TFormZgqkwh::printList() {
    showGridPrintPreview(this, printSnapshot(), printOptions(), QStringLiteral("员工列表"),
                         &services().fileDialogs, &services().messages);
}

void TFormZgqkwh::openDetails() {
    // The details window works on the current row of m_employees.
    TFormZgxxxg details(m_context, m_employees, this);
    // exec returns only when the details window closes, so the callers can check afterwards
    // whether the row is still being edited.
    details.exec();
}

// Opens the window registered as TFormImpExlPrn, which the catalogue opens as a modal dialog.
void TFormZgqkwh::openImport() {
    m_context.open(QStringLiteral("TFormImpExlPrn"), this);
}
