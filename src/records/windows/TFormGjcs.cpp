/*
 * Re-prices the piece-work records of one plan line from the current process prices. A product box
 * and a plan box form a sentence with the button. Choosing a product re-reads its processes and
 * narrows the plan list to its plans; the records pane opens only when both a product and a plan
 * are chosen. The chosen values are read from the combos each time and not stored. The price
 * window opened from the menu is watched through its destroyed signal, after which the products
 * are reloaded and the choice is kept where possible.
 */
#include "TFormGjcs.h"

#include "DataGrid.h"
#include "GridDelegate.h"
#include "Messages.h"
#include "QueryModel.h"
#include "QueryPane.h"
#include "RecordNavigator.h"
#include "ReferenceListModel.h"
#include "Repricing.h"
#include "ShowErrors.h"
#include "TDataModule1.h"
#include "WaitCursor.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

// The plans join to products by code with no extra condition, so productChanged can append " and
// pmdm=:pmdm".
const QString kPlanList =
    QStringLiteral("select id,pmdm,mc,amount from workplan a,pinming b where a.pmdm=b.dm");

// Text of the sentence in a font 15% larger than the label's default.
QLabel* sentencePart(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 1.15);
    label->setFont(font);
    return label;
}

// The value of `field` in the row the box stands on; empty when none.
template <typename List> QString boxValue(const QComboBox* box, const List* list, const QString& field) {
    const int row = box->currentIndex();
    const int column = list->fieldIndex(field);
    // No current row (index -1) or an unknown field gives an empty string.
    if (row < 0 || column < 0)
        return QString();
    return list->data(list->index(row, column), Qt::EditRole).toString();
}

} // namespace

TFormGjcs::TFormGjcs(WindowContext& context, QWidget* parent)
    : ListWindow(context.services, QStringLiteral("工价重算"), parent), m_context(context),
      m_products(new ReferenceListModel(context, ReferenceList::Products, this)),
      m_plans(new QueryModel(context.dm.ADOConnection1, this)),
      m_reprice(new QPushButton(QStringLiteral("重算&R"), this)) {
    setObjectName(QStringLiteral("TFormGjcs"));

    // The chosen product stays chosen while the products window is open; the
    // list is read again when it closes.
    m_products->setFollowsChanges(false);
    // The two lists of the sentence: every product, and the plan lines (all
    // of them until a product narrows them to its own).
    runShowingErrors(context.services.messages, [this] {
        m_plans->open(kPlanList);
        m_plans->fetchAll();
    });
    // The average character width of the window's font goes to each LookupCombo with the character
    // counts of its list columns.
    const int charWidth = fontMetrics().averageCharWidth();
    m_productBox = new LookupCombo({m_products,
                                    QStringLiteral("dm"),
                                    QString(),
                                    {{QStringLiteral("dm"), QStringLiteral("代码"), 12},
                                     {QStringLiteral("mc"), QStringLiteral("名称"), 16},
                                     {QStringLiteral("jldw"), QStringLiteral("计量单位"), 8},
                                     {QStringLiteral("bz"), QStringLiteral("备注"), 16}}},
                                   charWidth, this);
    m_productBox->setObjectName(QStringLiteral("ProductBox"));
    m_planBox = new LookupCombo({m_plans,
                                 QStringLiteral("id"),
                                 QString(),
                                 {{QStringLiteral("id"), QStringLiteral("计划代码"), 12},
                                  {QStringLiteral("pmdm"), QStringLiteral("产品代码"), 12},
                                  {QStringLiteral("mc"), QStringLiteral("产品名称"), 16},
                                  {QStringLiteral("amount"), QStringLiteral("计划生产数量"), 10}}},
                                charWidth, this);
    m_planBox->setObjectName(QStringLiteral("PlanBox"));
    // Both boxes start with nothing chosen; this happens before the signals are connected, so no
    // handler runs yet.
    for (LookupCombo* box : {m_productBox, m_planBox}) {
        box->setMinimumContentsLength(12);
        box->setCurrentIndex(-1);
    }
    m_reprice->setObjectName(QStringLiteral("Reprice"));

    auto* prices = new QAction(QStringLiteral("修改产品工价"), this);
    prices->setObjectName(QStringLiteral("ActionEditPrices"));
    menuBar()->addAction(prices);

    auto* banner = new QLabel(
        QStringLiteral(
            "提示：本模块用于工价发生变化以后，按照新的工价重新计算已经录入到系统中的计件工资数据。"),
        this);
    banner->setObjectName(QStringLiteral("Banner"));
    banner->setWordWrap(true);
    // Dark blue text, set through the palette.
    QPalette bannerColours = banner->palette();
    bannerColours.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0xa0));
    banner->setPalette(bannerColours);

    auto* sentence = new QHBoxLayout;
    sentence->addWidget(sentencePart(QStringLiteral("按照产品"), this));
    sentence->addWidget(m_productBox);
    sentence->addWidget(sentencePart(QStringLiteral("的当前各工序的工价重新计算生产计划"), this));
    sentence->addWidget(m_planBox);
    sentence->addWidget(sentencePart(QStringLiteral("的计件工资金额。"), this));
    sentence->addSpacing(12);
    sentence->addWidget(m_reprice);
    sentence->addStretch(1);

    // Without a product, or a plan, the lists stand closed under their titles.
    m_processes =
        addQueryPane(context.dm.ADOConnection1, QStringLiteral("select * from pmgx where pmdm=:pmdm"),
                     {{QStringLiteral("pmdm"), QStringLiteral("产品代码"), 12},
                      {QStringLiteral("gxdm"), QStringLiteral("工序代码"), 12},
                      {QStringLiteral("gxmc"), QStringLiteral("工序名称"), 20},
                      {QStringLiteral("dj"), QStringLiteral("单价"), 10}});
    m_processes->setHeading(QStringLiteral("产品的当前工序及工价"));
    // The process list is read whole and has no navigator.
    m_processes->setNavigatorVisible(false);
    m_processes->setReadWhole(true);
    m_processes->grid()->setObjectName(QStringLiteral("ProcessGrid"));

    m_records =
        addQueryPane(context.dm.ADOConnection1,
                     QStringLiteral("select * from v_jjgzl where 品名代码=:pmdm and 生产计划代码=:jhdm"),
                     {{QStringLiteral("职工编号"), QStringLiteral("职工编号"), 8},
                      {QStringLiteral("姓名"), QStringLiteral("姓名"), 8},
                      {QStringLiteral("生产计划代码"), QStringLiteral("生产计划代码"), 12},
                      {QStringLiteral("品名代码"), QStringLiteral("品名代码"), 10},
                      {QStringLiteral("工序代码"), QStringLiteral("工序代码"), 8},
                      {QStringLiteral("车间代码"), QStringLiteral("车间代码"), 8},
                      {QStringLiteral("目标工作量"), QStringLiteral("目标工作量"), 10},
                      {QStringLiteral("数量"), QStringLiteral("数量"), 8},
                      {QStringLiteral("其中不良数"), QStringLiteral("其中不良数"), 10},
                      {QStringLiteral("单价"), QStringLiteral("单价"), 8},
                      {QStringLiteral("金额"), QStringLiteral("金额"), 10},
                      {QStringLiteral("有效标志"), QStringLiteral("有效标志"), 8},
                      {QStringLiteral("操作人"), QStringLiteral("操作人"), 8},
                      {QStringLiteral("加工日期"), QStringLiteral("加工日期"), 18},
                      {QStringLiteral("录入日期"), QStringLiteral("录入日期"), 18}});
    m_records->setHeading(QStringLiteral("生产计划的计件工作量"));
    m_records->grid()->setObjectName(QStringLiteral("RecordGrid"));
    m_records->navigator()->setObjectName(QStringLiteral("RecordNavigator"));
    // The record navigator offers only movement buttons.
    m_records->navigator()->setButtons({RecordNavigator::First, RecordNavigator::PriorPage,
                                        RecordNavigator::Prior, RecordNavigator::Next,
                                        RecordNavigator::NextPage, RecordNavigator::Last});

    addAbovePanes(banner);
    addAbovePanes(sentence);
    arrangePanes(PaneArrangement::stacked({{m_processes, 2}, {m_records, 5}}));

    connect(m_productBox, &QComboBox::currentIndexChanged, this, &TFormGjcs::productChanged);
    connect(m_planBox, &QComboBox::currentIndexChanged, this, &TFormGjcs::planChanged);
    connect(m_reprice, &QPushButton::clicked, this, &TFormGjcs::reprice);
    connect(prices, &QAction::triggered, this, &TFormGjcs::editPrices);
    // With nothing chosen yet, these two calls close both panes.
    loadProcesses();
    loadRecords();
    resize(1000, 620);
}

DataGrid* TFormGjcs::processGrid() const {
    return m_processes->grid();
}

DataGrid* TFormGjcs::recordGrid() const {
    return m_records->grid();
}

QString TFormGjcs::chosenProduct() const {
    return boxValue(m_productBox, m_products, QStringLiteral("dm"));
}

QString TFormGjcs::chosenPlan() const {
    return boxValue(m_planBox, m_plans, QStringLiteral("id"));
}

// The process pane is re-read first; then the plan list is reopened, filtered by the bound product
// code or unfiltered when none is chosen.
void TFormGjcs::productChanged() {
    loadProcesses();
    // Only the plans of the chosen product are offered; the plan chosen
    // before goes with the old list.
    const QString product = chosenProduct();
    runShowingErrors(m_context.services.messages, [&] {
        if (product.isEmpty())
            m_plans->open(kPlanList);
        else
            m_plans->open(kPlanList + QStringLiteral(" and pmdm=:pmdm"),
                          {{QStringLiteral(":pmdm"), product}});
        m_plans->fetchAll();
    });
    // The plan is reset and the records are loaded again; with no plan chosen, loadRecords closes
    // the record pane.
    m_planBox->setCurrentIndex(-1);
    loadRecords();
}

void TFormGjcs::planChanged() {
    loadRecords();
}

// No product closes the pane; otherwise the code is bound to :pmdm and the query runs again.
void TFormGjcs::loadProcesses() {
    const QString product = chosenProduct();
    if (product.isEmpty()) {
        m_processes->close();
        return;
    }
    m_processes->setSelectParams({{QStringLiteral(":pmdm"), product}});
    m_processes->requery();
}

// Both codes are needed, because the query filters on product and plan together.
void TFormGjcs::loadRecords() {
    const QString product = chosenProduct();
    const QString plan = chosenPlan();
    if (product.isEmpty() || plan.isEmpty()) {
        m_records->close();
        return;
    }
    m_records->setSelectParams({{QStringLiteral(":pmdm"), product}, {QStringLiteral(":jhdm"), plan}});
    m_records->requery();
}

// Checks the product and then the plan, putting focus on the first one missing, and asks for
// confirmation before changing anything.
void TFormGjcs::reprice() {
    Messages& messages = m_context.services.messages;
    const QString product = chosenProduct();
    if (product.isEmpty()) {
        messages.show(QStringLiteral("请选择产品代码"));
        m_productBox->setFocus();
        return;
    }
    const QString plan = chosenPlan();
    if (plan.isEmpty()) {
        messages.show(QStringLiteral("请选择生产计划代码"));
        m_planBox->setFocus();
        return;
    }
    if (!messages.ask(QStringLiteral("确认要重算吗?")))
        return;
    setStatusText(QString());
    WaitCursor wait;
    const RepricingResult result = RepricePlanLine(m_context.dm.ADOConnection1, plan, product);
    // The normal cursor comes back before any message is shown.
    wait.restore();
    switch (result.outcome) {
    // No valid records ends quietly here, with the status line already cleared.
    case RepricingResult::NoValidRecords:
        return;
    case RepricingResult::Repriced:
        // The records are re-read so the new prices show; for example, with 3 changed the status
        // reads "共有3条记录…".
        loadRecords();
        setStatusText(QStringLiteral("重算成功!共有%1条记录的单价发生了变化。").arg(result.changed));
        return;
    // The error text from RepricePlanLine is appended to the failure message.
    case RepricingResult::Failed:
        setStatusText(QStringLiteral("重算失败!"));
        messages.show(QStringLiteral("重算失败!") + result.error);
        return;
    }
}

TFormGjcs::~TFormGjcs() {
    // A price window still open goes with this one, without reading prices
    // into a window that is going.
    if (m_prices)
        disconnect(m_prices, nullptr, this, nullptr);
}

void TFormGjcs::editPrices() {
    // A null result means no window was opened, and nothing else happens.
    m_prices = m_context.open(QStringLiteral("TFormCpgxsz"), Presentation::Modal, this);
    if (!m_prices)
        return;
    // The window frees itself when closed; its prices are read then.
    connect(m_prices, &QObject::destroyed, this, &TFormGjcs::pricesEdited);
    m_prices->showMaximized();
}

// The product box's signals are blocked while the list reloads, so productChanged does not run
// partway through; the old code is then searched for in the new rows.
void TFormGjcs::pricesEdited() {
    // Products may have come or gone as well as prices. The chosen product
    // stays chosen, and with it the plan, unless it has gone.
    const QString product = chosenProduct();
    const QSignalBlocker quiet(m_productBox);
    m_products->reload();
    const int column = m_products->fieldIndex(QStringLiteral("dm"));
    int row = -1;
    // The search stops at the first match, and an empty product skips it, leaving row at -1.
    for (int r = 0; r < m_products->rowCount() && row < 0 && !product.isEmpty(); ++r)
        if (m_products->data(m_products->index(r, column), Qt::EditRole).toString() == product)
            row = r;
    m_productBox->setCurrentIndex(row);
    // A product that has gone resets the plans and records through productChanged; otherwise only
    // the processes are re-read and the plan stays chosen. With no product chosen, loadProcesses
    // closes the pane.
    if (row < 0 && !product.isEmpty())
        productChanged();
    else
        loadProcesses();
}
