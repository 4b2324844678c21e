/*
 * Product and process price window. The left grid holds products. The right grid holds the process
 * rows of the current product, filtered by pmdm. Product signals drive the detail:
 * currentRowChanged, afterPost and afterCancel call productRowChanged, which reopens the processes
 * when the product code differs. beforeEdit and beforeInsert cancel and close them, so the detail
 * is empty while a product is edited. A pending process edit is posted before the product cursor
 * moves and again on close. The process code column drops down the common process list (workproc),
 * and closing it copies the chosen name and reference price into the row.
 */
#include "TFormCpgxsz.h"

#include "DataGrid.h"
#include "DbError.h"
#include "Messages.h"
#include "ModelRoles.h"
#include "QueryModel.h"
#include "RecordNavigator.h"
#include "TDataModule1.h"
#include "TableModel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QDialog>
#include <QLabel>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Tooltip for features that are shown but disabled.
const QString kNotYet = QStringLiteral("尚未提供");

// Bold caption with a 4-pixel margin, used above each grid.
QLabel* heading(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    label->setContentsMargins(4, 4, 4, 4);
    return label;
}

} // namespace

TFormCpgxsz::TFormCpgxsz(WindowContext& context, QWidget* parent)
    : QWidget(parent), m_dm(context.dm), m_services(context.services), m_products(new TableModel(context.dm.ADOConnection1, this)),
      m_processes(new TableModel(context.dm.ADOConnection1, this)), m_common(new QueryModel(context.dm.ADOConnection1, this)),
      m_productGrid(new DataGrid(context.services.messages, this)), m_processGrid(new DataGrid(context.services.messages, this)) {
    setObjectName(QStringLiteral("TFormCpgxsz"));
    // With WA_DeleteOnClose, an accepted close frees the window, and with it, as children, its
    // models and grids.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("产品及其工序工价设置"));

    auto* menu = new QMenuBar(this);
    QAction* guide = menu->addAction(QStringLiteral("工价设置指南"));
    guide->setObjectName(QStringLiteral("ActionGuide"));
    QAction* priceList = menu->addAction(QStringLiteral("工序工价一览表"));
    priceList->setObjectName(QStringLiteral("ActionPriceList"));
    priceList->setEnabled(false);
    priceList->setToolTip(kNotYet);
    connect(guide, &QAction::triggered, this, &TFormCpgxsz::showPriceGuide);

    // Products.
    m_products->setTable(QStringLiteral("pinming"));
    m_products->setCurrencyFields({QStringLiteral("dj")});
    m_productGrid->setObjectName(QStringLiteral("ProductGrid"));
    m_productGrid->setColumns({{QStringLiteral("dm"), QStringLiteral("代码"), 17},
                               {QStringLiteral("mc"), QStringLiteral("名称"), 11},
                               {QStringLiteral("jldw"), QStringLiteral("计量单位"), 7},
                               {QStringLiteral("bz"), QStringLiteral("备注"), 15}});
    m_productGrid->setAlternatingColours(true);
    m_productGrid->setTitleSorting(true);
    m_productGrid->view()->setToolTip(QStringLiteral("单击表格标题可以排序"));
    // The window watches the product view's events, so that focus leaving it can post the product
    // being edited (see eventFilter).
    m_productGrid->view()->installEventFilter(this);

    // Processes of the current product.
    m_processes->setTable(QStringLiteral("pmgx"));
    m_processes->setOrderBy(QStringLiteral("pmdm"));
    m_processes->setCurrencyFields({QStringLiteral("dj")});
    // The common list is read once at construction. A failure is shown and the window still opens
    // without it.
    try {
        m_common->open(QStringLiteral("select id,name,ckdj from workproc order by id"));
        m_common->fetchAll();
    } catch (const DbError& e) {
        context.services.messages.show(e.text());
    }
    m_common->setCurrencyFields({QStringLiteral("ckdj")});
    // The code column stores the chosen workproc id. Its list shows id, name and reference price,
    // in m_common's column order, and takeCommonProcess relies on that order.
    GridColumn code{QStringLiteral("gxdm"), QStringLiteral("工序代码"), 30};
    code.lookup.model = m_common;
    code.lookup.codeField = QStringLiteral("id");
    code.lookup.listFields = {{QStringLiteral("id"), QStringLiteral("代码"), 10},
                              {QStringLiteral("name"), QStringLiteral("名称"), 50},
                              {QStringLiteral("ckdj"), QStringLiteral("参考单价"), 20}};
    m_processGrid->setObjectName(QStringLiteral("ProcessGrid"));
    m_processGrid->setColumns({code,
                               {QStringLiteral("gxmc"), QStringLiteral("工序名称"), 32},
                               {QStringLiteral("dj"), QStringLiteral("标准工价(元)"), 19}});
    m_processGrid->setModel(m_processes);
    // Only a drop-down closed on gxdm, matched without regard to case, copies the common row.
    // Other look-up columns are ignored.
    connect(m_processGrid, &DataGrid::lookupClosed, this, [this](const QString& field, int commonRow) {
        if (field.compare(QStringLiteral("gxdm"), Qt::CaseInsensitive) == 0)
            takeCommonProcess(commonRow);
    });

    // A product table that fails to open is reported, and the grid is still attached to the model.
    try {
        m_products->open();
    } catch (const DbError& e) {
        context.services.messages.show(e.text());
    }
    m_productGrid->setModel(m_products);

    m_productNavigator = new RecordNavigator(m_productGrid, this);
    m_productNavigator->setObjectName(QStringLiteral("ProductNavigator"));
    m_productNavigator->setDeleteRefusedMessage(QStringLiteral("如果已经录入了这个品名的计件工资，那么就不允许删除了！"));
    QToolButton* importProducts = m_productNavigator->addButton(QStringLiteral("导入"), kNotYet,
                                                                QStringLiteral("ImportProducts"));
    importProducts->setEnabled(false);

    m_processNavigator = new RecordNavigator(m_processGrid, this);
    m_processNavigator->setObjectName(QStringLiteral("ProcessNavigator"));
    // Process deletes ask for confirmation. Product deletes instead get a message for when they
    // are refused.
    m_processNavigator->setConfirmDelete(QStringLiteral("确实要删除这条工序记录吗？"));
    QToolButton* importProcesses = m_processNavigator->addButton(QStringLiteral("导入"), kNotYet,
                                                                 QStringLiteral("ImportProcesses"));
    importProcesses->setEnabled(false);

    auto* left = new QWidget(this);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(heading(QStringLiteral("1.选择或者增加产品(单击表格标题可以排序)"), left));
    leftLayout->addWidget(m_productNavigator);
    leftLayout->addWidget(m_productGrid, 1);

    auto* right = new QWidget(this);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    m_processHeading = heading(QStringLiteral("2.对应工序列表"), right);
    m_processHeading->setObjectName(QStringLiteral("ProcessHeading"));
    rightLayout->addWidget(m_processHeading);
    rightLayout->addWidget(m_processNavigator);
    rightLayout->addWidget(m_processGrid, 1);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(left);
    splitter->addWidget(right);
    // Extra width is shared 4 to 5. For example, 900 spare pixels give 400 to the products and 500
    // to the processes.
    splitter->setStretchFactor(0, 4);
    splitter->setStretchFactor(1, 5);

    auto* status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    status->addWidget(new QLabel(QStringLiteral("提示:左边是产品信息，右边是其对应的工序和工价信息。"), status), 1);
    status->addWidget(new QLabel(QStringLiteral("提示：如果小数点打不上，请关闭中文输入法。"), status));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setMenuBar(menu);
    layout->addWidget(splitter, 1);
    layout->addWidget(status);

    // A process row being edited is stored before another product becomes
    // current; if it cannot be, the product stays and the edit is kept.
    m_products->setBeforeMove([this] { m_processes->post(); });
    connect(m_products, &TableModel::currentRowChanged, this, &TFormCpgxsz::productRowChanged);
    connect(m_products, &TableModel::beforeEdit, this, &TFormCpgxsz::closeProcesses);
    connect(m_products, &TableModel::beforeInsert, this, &TFormCpgxsz::closeProcesses);
    connect(m_products, &TableModel::afterPost, this, &TFormCpgxsz::productRowChanged);
    connect(m_products, &TableModel::afterCancel, this, &TFormCpgxsz::productRowChanged);
    // The refresh is queued, so it runs after the post and its afterPost handling have returned,
    // not inside them.
    connect(m_processes, &TableModel::afterPost, this, [this] {
        // Show the new row's own values (its number) as stored.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // A row begun meanwhile (增加 posts the pending row, then
                // inserts) must not be thrown away by the re-read.
                if (m_processes->isEditing())
                    return;
                try {
                    m_processes->refresh();
                } catch (const DbError& e) {
                    m_services.messages.show(e.text());
                }
            },
            Qt::QueuedConnection);
    });

    // Called once directly, so the detail and heading match the first product before any signal
    // arrives.
    productRowChanged();
    // The resize sets the size the window takes when it leaves the maximised state.
    setWindowState(windowState() | Qt::WindowMaximized);
    resize(1100, 640);
}

// Drops any process edit rather than posting it. This runs as a product edit or insert begins, and
// the detail stays closed until productRowChanged reopens it after the product is posted or
// cancelled.
void TFormCpgxsz::closeProcesses() {
    m_processes->cancel();
    m_processes->close();
}

// Saves a pending process edit first. If the save fails, the error is shown and the edit is
// cancelled, so the reopen is never blocked. The detail is then reopened, filtered on the current
// product's dm.
void TFormCpgxsz::openProcesses() {
    const QVariant product = m_products->value(QStringLiteral("dm"));
    try {
        if (m_processes->isEditing())
            m_processes->post();
    } catch (const DbError& e) {
        m_services.messages.show(e.text());
        m_processes->cancel();
    }
    // The filter is set before the reopen so that the new query reads that product's rows.
    m_processes->setMasterValue(QStringLiteral("pmdm"), product);
    // Without a product there is nothing a process row could belong to.
    m_processes->setReadOnly(product.isNull());
    try {
        m_processes->close();
        m_processes->open();
    } catch (const DbError& e) {
        m_services.messages.show(e.text());
    }
}

// Returns early while a product is being edited. beforeEdit or beforeInsert has already closed the
// detail, and it reopens from afterPost or afterCancel.
void TFormCpgxsz::productRowChanged() {
    if (m_products->isEditing())
        return;
    // The detail follows the current product; re-reading or sorting the
    // products leaves the processes of the same product (and an edit in
    // them) alone.
    if (!m_processes->isOpen() || m_processes->masterValue() != m_products->value(QStringLiteral("dm")))
        openProcesses();
    // For example, a product named 衬衫 gives the heading "2.编辑衬衫的对应工序".
    m_processHeading->setText(QStringLiteral("2.编辑") + m_products->value(QStringLiteral("mc")).toString() +
                              QStringLiteral("的对应工序"));
}

// Does nothing unless a process row is being edited and commonRow is within m_common's rows.
void TFormCpgxsz::takeCommonProcess(int commonRow) {
    if (!m_processes->isEditing() || commonRow < 0 || commonRow >= m_common->rowCount())
        return;
    // Column 1 is name and column 2 is ckdj, in the order of the select that filled m_common.
    auto value = [this, commonRow](int column) { return m_common->index(commonRow, column).data(ModelRoles::RawValue); };
    m_processes->setValue(QStringLiteral("gxmc"), value(1));
    m_processes->setValue(QStringLiteral("dj"), value(2));
}

// Posts only when focus really leaves the grid. A popup does not count, nor does focus moving to a
// widget inside the grid, such as a cell editor.
bool TFormCpgxsz::eventFilter(QObject* watched, QEvent* event) {
    // Leaving the product grid posts the product being edited.
    if (watched == m_productGrid->view() && event->type() == QEvent::FocusOut && m_products->isEditing()) {
        auto* focus = static_cast<QFocusEvent*>(event);
        if (focus->reason() != Qt::PopupFocusReason && !m_productGrid->isAncestorOf(QApplication::focusWidget())) {
            try {
                m_products->post();
            } catch (const DbError& e) {
                m_services.messages.show(e.text());
            }
        }
    }
    // The event is always passed on, so the view still receives its own focus-out.
    return QWidget::eventFilter(watched, event);
}

// Posts products first, then processes. If a product post fails, the processes are not posted.
// Either failure is shown and the close is refused, so the window and its pending edits stay for
// correction.
void TFormCpgxsz::closeEvent(QCloseEvent* event) {
    try {
        m_products->post();
        m_processes->post();
    } catch (const DbError& e) {
        m_services.messages.show(e.text());
        event->ignore();
        return;
    }
    event->accept();
}

// Each call makes a new non-modal tool window that stays on top and is freed on close, so opening
// it twice shows two guides.
void TFormCpgxsz::showPriceGuide() {
    auto* guide = new QDialog(this, Qt::Tool | Qt::WindowStaysOnTopHint);
    guide->setObjectName(QStringLiteral("PriceGuide"));
    guide->setAttribute(Qt::WA_DeleteOnClose);
    guide->setWindowTitle(QStringLiteral("工价制定参考"));
    auto* text = new QTextBrowser(guide);
    text->setHtml(QStringLiteral(
        "<h3>工序计件单价的制定</h3>"
        "<p>计件单价 = 该工序的小时工资标准 ÷ 每小时标准产量。</p>"
        "<ol>"
        "<li><b>确定工时定额</b>：通过测时或历史数据，得出熟练工人完成一件（一个计量单位）所需的标准时间（分钟）。"
        "每小时标准产量 = 60 ÷ 单件标准时间。</li>"
        "<li><b>确定小时工资标准</b>：参照当地最低工资、岗位等级和技术难度，定出该工序每小时应得的工资。</li>"
        "<li><b>计算单价</b>：单价 = 小时工资标准 ÷ 每小时标准产量，一般保留到分或厘。</li>"
        "<li><b>考虑难度系数</b>：对技术要求高、劳动强度大或质量要求严的工序，可乘以 1.1～1.3 的系数。</li>"
        "<li><b>试行与调整</b>：新单价先试行一段时间，比较工人实际收入与预期，再作调整。</li>"
        "</ol>"
        "<p>例：某工序单件标准时间 3 分钟，每小时标准产量 20 件，小时工资标准 18 元，则单价 = 18 ÷ 20 = 0.90 元/件。</p>"
        "<p>常用工序的参考单价可在“常用工序设置”中维护；给产品增加工序时会自动带出参考单价，再按本产品的实际情况修改。</p>"));
    auto* layout = new QVBoxLayout(guide);
    layout->addWidget(text);
    guide->resize(560, 420);
    guide->show();
}
