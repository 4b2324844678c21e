/*
 * Edits products and their processes side by side. The product pane over pinming is the master,
 * and a MasterDetailLink re-reads the process pane over pmgx for the current product's dm, then
 * retitles that pane with the product's name. A process row takes its code from a drop-down of
 * common processes, and closing that drop-down copies the chosen process's name and, into an empty
 * price, its reference price. The import buttons post pending rows, open the import window, then
 * read both tables again and mark both reference lists as changed.
 */
#include "TFormCpgxsz.h"

#include "DataGrid.h"
#include "ListPane.h"
#include "MasterDetailLink.h"
#include "ModelRoles.h"
#include "RecordNavigator.h"
#include "ReferenceListModel.h"
#include "ShowErrors.h"
#include "TDataModule1.h"
#include "TableModel.h"

#include <QDialog>
#include <QLabel>
#include <QMenuBar>
#include <QTableView>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Null or whitespace-only counts as blank: "  " is blank, while a price of 0 reads as "0" and is
// not.
bool isBlank(const QVariant& value) {
    return value.isNull() || value.toString().trimmed().isEmpty();
}

} // namespace

TFormCpgxsz::TFormCpgxsz(WindowContext& context, QWidget* parent)
    : ListWindow(context.services, QStringLiteral("产品及其工序工价设置"), parent),
      m_products(new TableModel(context.dm.ADOConnection1, this)),
      m_processes(new TableModel(context.dm.ADOConnection1, this)),
      m_common(new ReferenceListModel(context, ReferenceList::CommonProcesses, this)), m_context(context) {
    setObjectName(QStringLiteral("TFormCpgxsz"));

    QAction* guide = menuBar()->addAction(QStringLiteral("工价设置指南"));
    guide->setObjectName(QStringLiteral("ActionGuide"));
    QAction* priceList = menuBar()->addAction(QStringLiteral("工序工价一览表"));
    priceList->setObjectName(QStringLiteral("ActionPriceList"));
    connect(guide, &QAction::triggered, this, &TFormCpgxsz::showPriceGuide);
    connect(priceList, &QAction::triggered, this,
            [this] { m_context.open(QStringLiteral("TFormGxgjllb"), this); });

    // Products.
    m_products->setTable(QStringLiteral("pinming"));
    // The numbers are column widths, here 17+11+7+15 = 50 for the product pane.
    m_productPane = addPane(m_products, {{QStringLiteral("dm"), QStringLiteral("代码"), 17},
                                         {QStringLiteral("mc"), QStringLiteral("名称"), 11},
                                         {QStringLiteral("jldw"), QStringLiteral("计量单位"), 7},
                                         {QStringLiteral("bz"), QStringLiteral("备注"), 15}});
    m_productPane->setHeading(QStringLiteral("1.选择或者增加产品(单击表格标题可以排序)"));
    m_productPane->setPostOnLeave(true);
    DataGrid* productGrid = m_productPane->grid();
    productGrid->setObjectName(QStringLiteral("ProductGrid"));
    productGrid->setAlternatingColours(true);
    productGrid->setTitleSorting(true);
    productGrid->view()->setToolTip(QStringLiteral("单击表格标题可以排序"));
    RecordNavigator* productNavigator = m_productPane->navigator();
    productNavigator->setObjectName(QStringLiteral("ProductNavigator"));
    productNavigator->setDeleteRefusedMessage(
        QStringLiteral("如果已经录入了这个品名的计件工资，那么就不允许删除了！"));
    connect(productNavigator->addButton(QStringLiteral("导入"), QStringLiteral("从Excel文件导入产品信息"),
                                        QStringLiteral("ImportProducts")),
            &QToolButton::clicked, this, &TFormCpgxsz::importProducts);

    // Processes of the current product, with the common processes to choose
    // their codes from.
    m_processes->setTable(QStringLiteral("pmgx"));
    m_processes->setOrderBy(QStringLiteral("pmdm"));
    // Edits to either table are announced under their reference lists, the same lists reopenTables
    // marks as changed after an import.
    AnnounceChanges(m_products, ReferenceList::Products);
    AnnounceChanges(m_processes, ReferenceList::Processes);
    // A process row needs its code and its price.
    m_processes->setPostCheck([this] {
        // The code is checked before the price, so a row missing both reports the missing code
        // first.
        if (isBlank(m_processes->value(QStringLiteral("gxdm"))))
            return QStringLiteral("请录入工序代码!");
        if (isBlank(m_processes->value(QStringLiteral("dj"))))
            return QStringLiteral("请设置单价!");
        return QString();
    });
    GridColumn code{QStringLiteral("gxdm"), QStringLiteral("工序代码"), 30};
    // The code column looks up the common-process list, keyed by its id field and listing code,
    // name and reference price.
    code.lookup.model = m_common;
    code.lookup.codeField = QStringLiteral("id");
    code.lookup.listFields = {{QStringLiteral("id"), QStringLiteral("代码"), 10},
                              {QStringLiteral("name"), QStringLiteral("名称"), 50},
                              {QStringLiteral("ckdj"), QStringLiteral("参考单价"), 20}};
    m_processPane = addPane(m_processes, {code,
                                          {QStringLiteral("gxmc"), QStringLiteral("工序名称"), 32},
                                          {QStringLiteral("dj"), QStringLiteral("标准工价(元)"), 19}});
    m_processPane->setHeading(QStringLiteral("2.对应工序列表"));
    m_processPane->heading()->setObjectName(QStringLiteral("ProcessHeading"));
    m_processPane->grid()->setObjectName(QStringLiteral("ProcessGrid"));
    RecordNavigator* processNavigator = m_processPane->navigator();
    processNavigator->setObjectName(QStringLiteral("ProcessNavigator"));
    processNavigator->setConfirmDelete(QStringLiteral("确实要删除这条工序记录吗？"));
    connect(processNavigator->addButton(QStringLiteral("导入"), QStringLiteral("从Excel文件导入产品工序信息"),
                                        QStringLiteral("ImportProcesses")),
            &QToolButton::clicked, this, &TFormCpgxsz::importProcesses);
    connect(m_processPane->grid(), &DataGrid::lookupClosed, this,
            [this](const QString& field, int commonRow) {
                // The field name is compared without regard to case, and only the gxdm drop-down
                // leads to a common process being copied.
                if (field.compare(QStringLiteral("gxdm"), Qt::CaseInsensitive) == 0)
                    takeCommonProcess(commonRow);
            });

    // Products take four parts of the width and processes five.
    splitPanes(Qt::Horizontal, {4, 5});
    setStatusText(QStringLiteral("提示:左边是产品信息，右边是其对应的工序和工价信息。"));
    addStatusPanel(QStringLiteral("提示：如果小数点打不上，请关闭中文输入法。"));

    m_link = new MasterDetailLink(m_products, QStringLiteral("dm"), m_processes, QStringLiteral("pmdm"),
                                  context.services.messages, this);
    // After each follow the heading names the product; a product whose mc is X gives 2.编辑X的对应工序.
    connect(m_link, &MasterDetailLink::followed, this, [this] {
        m_processPane->setHeading(QStringLiteral("2.编辑") +
                                  m_products->value(QStringLiteral("mc")).toString() +
                                  QStringLiteral("的对应工序"));
    });
    if (!m_productPane->open())
        m_link->follow();
    setWindowState(windowState() | Qt::WindowMaximized);
    resize(1100, 640);
}

DataGrid* TFormCpgxsz::productGrid() const {
    return m_productPane->grid();
}

DataGrid* TFormCpgxsz::processGrid() const {
    return m_processPane->grid();
}

QLabel* TFormCpgxsz::processHeading() const {
    return m_processPane->heading();
}

void TFormCpgxsz::takeCommonProcess(int commonRow) {
    // Nothing is copied unless a process row is being edited and the row lies inside the common
    // list; a row of -1 or one past the end is ignored.
    if (!m_processes->isEditing() || commonRow < 0 || commonRow >= m_common->rowCount())
        return;
    auto value = [this, commonRow](int column) {
        return m_common->index(commonRow, column).data(ModelRoles::RawValue);
    };
    // Column 1 of the common row gives the name, and below, column 2 gives the price: a row
    // already holding 1.50 keeps it, while an empty price takes the common row's 0.90.
    m_processes->setValue(QStringLiteral("gxmc"), value(1));
    // The reference price fills an empty price only: a price the row holds
    // is the clerk's.
    if (isBlank(m_processes->value(QStringLiteral("dj"))))
        m_processes->setValue(QStringLiteral("dj"), value(2));
}

void TFormCpgxsz::showPriceGuide() {
    // The guide is a tool window kept on top and shown without blocking, so prices can be typed
    // while it is read; it deletes itself when closed.
    auto* guide = new QDialog(this, Qt::Tool | Qt::WindowStaysOnTopHint);
    guide->setObjectName(QStringLiteral("PriceGuide"));
    guide->setAttribute(Qt::WA_DeleteOnClose);
    guide->setWindowTitle(QStringLiteral("工价制定参考"));
    auto* text = new QTextBrowser(guide);
    text->setHtml(QStringLiteral(
        "<h3>工序计件单价的制定</h3>"
        "<p>计件单价 = 该工序的小时工资标准 ÷ 每小时标准产量。</p>"
        "<ol>"
        "<li><b>确定工时定额</"
        "b>：通过测时或历史数据，得出熟练工人完成一件（一个计量单位）所需的标准时间（分钟）。"
        "每小时标准产量 = 60 ÷ 单件标准时间。</li>"
        "<li><b>确定小时工资标准</b>：参照当地最低工资、岗位等级和技术难度，定出该工序每小时应得的工资。</li>"
        "<li><b>计算单价</b>：单价 = 小时工资标准 ÷ 每小时标准产量，一般保留到分或厘。</li>"
        "<li><b>考虑难度系数</b>：对技术要求高、劳动强度大或质量要求严的工序，可乘以 1.1～1.3 的系数。</li>"
        "<li><b>试行与调整</b>：新单价先试行一段时间，比较工人实际收入与预期，再作调整。</li>"
        "</ol>"
        "<p>例：某工序单件标准时间 3 分钟，每小时标准产量 20 件，小时工资标准 18 元，则单价 = 18 ÷ 20 = 0.90 "
        "元/件。</p>"
        "<p>"
        "常用工序的参考单价可在“常用工序设置”中维护；给产品增加工序时会自动带出参考单价，再按本产品的实际情况"
        "修改。</p>"));
    auto* layout = new QVBoxLayout(guide);
    layout->addWidget(text);
    guide->resize(560, 420);
    guide->show();
}

// The imports write past the open tables, so they are read again afterwards.
void TFormCpgxsz::importProducts() {
    // Rows still being edited are posted first; if that fails, the import window is not opened.
    if (!postPendingRows())
        return;
    m_context.open(QStringLiteral("TFormImpProduct"), this);
    // Both tables are read again whether or not anything was imported.
    reopenTables();
}

void TFormCpgxsz::importProcesses() {
    if (!postPendingRows())
        return;
    m_context.open(QStringLiteral("TFormImpGX"), this);
    reopenTables();
}

void TFormCpgxsz::reopenTables() {
    // Both reference lists are marked as changed, since an import may have added products and
    // processes.
    ReferenceLists::listChanged(ReferenceList::Products);
    ReferenceLists::listChanged(ReferenceList::Processes);
    // Closed first: opening an open table reads nothing again.
    m_products->close();
    m_productPane->open();
    // Following the link reads the processes of whichever product is current after the reopen.
    m_link->follow();
}
