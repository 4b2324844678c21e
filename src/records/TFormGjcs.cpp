/*
 * Recomputes the piece-work wage amounts of one plan line after a product's process prices have
 * changed. The user picks a product and a plan line in two lookup boxes set into a sentence.
 * Choosing a product reloads the process-price grid and narrows the plan list, and either choice
 * reloads the record grid from v_jjgzl. The reprice button checks both choices, asks for
 * confirmation, calls RepricePlanLine and reports the result in the status panel. A menu action
 * opens the price window modally, and when that window is destroyed pricesEdited reads the
 * products again and keeps the choice where it can; m_prices is held so the destructor can drop
 * that connection.
 */
#include "TFormGjcs.h"

#include "DataGrid.h"
#include "GridDelegate.h"
#include "Messages.h"
#include "QueryModel.h"
#include "RecordNavigator.h"
#include "ReferenceListModel.h"
#include "Repricing.h"
#include "ShowErrors.h"
#include "StatusPanels.h"
#include "TDataModule1.h"
#include "TitledPane.h"
#include "WaitCursor.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

// The text ends inside a where clause, so productChanged can narrow it by appending " and
// pmdm=:pmdm".
const QString kPlanList =
    QStringLiteral("select id,pmdm,mc,amount from workplan a,pinming b where a.pmdm=b.dm");

QLabel* sentencePart(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    // Scales whatever size the label starts with, so a 9-point font becomes 10.35 points.
    font.setPointSizeF(font.pointSizeF() * 1.15);
    label->setFont(font);
    return label;
}

// The value of `field` in the row the box stands on; empty when none.
template <typename List> QString boxValue(const QComboBox* box, const List* list, const QString& field) {
    // The box's row is used as a row of the list model, so this holds only while the box lists the
    // model's rows in the model's order.
    const int row = box->currentIndex();
    const int column = list->fieldIndex(field);
    // An empty box gives row -1 and a missing field gives column -1; both come back as an empty
    // string, which every caller treats as nothing chosen.
    if (row < 0 || column < 0)
        return QString();
    return list->data(list->index(row, column), Qt::EditRole).toString();
}

} // namespace

TFormGjcs::TFormGjcs(WindowContext& context, QWidget* parent)
    : QWidget(parent), m_context(context),
      m_products(new ReferenceListModel(context, ReferenceList::Products, this)),
      m_plans(new QueryModel(context.dm.ADOConnection1, this)),
      m_processes(new QueryModel(context.dm.ADOConnection1, this)),
      m_records(new QueryModel(context.dm.ADOConnection1, this)),
      m_reprice(new QPushButton(QStringLiteral("重算&R"), this)),
      m_processGrid(new DataGrid(context.services.messages)),
      m_recordGrid(new DataGrid(context.services.messages)), m_status(new StatusPanels(this)) {
    setObjectName(QStringLiteral("TFormGjcs"));
    // The window is deleted when it closes, which is when the destructor drops the price window's
    // connection.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("工价重算"));

    // The chosen product stays chosen while the products window is open; the
    // list is read again when it closes.
    m_products->setFollowsChanges(false);
    // The two lists of the sentence: every product, and the plan lines (all
    // of them until a product narrows them to its own).
    runShowingErrors(context.services.messages, [this] {
        m_plans->open(kPlanList);
        // Every plan row is fetched so the box can offer all of them and boxValue can read any row
        // it stands on.
        m_plans->fetchAll();
    });
    // Handed to both boxes along with their column widths (12, 16, 8 and so on).
    const int charWidth = fontMetrics().averageCharWidth();
    // The key field "dm" is the field chosenProduct reads back.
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
    for (LookupCombo* box : {m_productBox, m_planBox}) {
        box->setMinimumContentsLength(12);
        // Both boxes start with no row, and this happens before the connects below, so no slot
        // runs here; the first loads then open the empty queries.
        box->setCurrentIndex(-1);
    }
    m_reprice->setObjectName(QStringLiteral("Reprice"));

    auto* prices = new QAction(QStringLiteral("修改产品工价"), this);
    prices->setObjectName(QStringLiteral("ActionEditPrices"));
    auto* menu = new QMenuBar(this);
    menu->addAction(prices);

    auto* banner = new QLabel(
        QStringLiteral(
            "提示：本模块用于工价发生变化以后，按照新的工价重新计算已经录入到系统中的计件工资数据。"),
        this);
    banner->setObjectName(QStringLiteral("Banner"));
    banner->setWordWrap(true);
    QPalette bannerColours = banner->palette();
    // Dark blue text sets the banner apart from the sentence below it.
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

    m_processGrid->setObjectName(QStringLiteral("ProcessGrid"));
    m_processGrid->setModel(m_processes);
    m_processGrid->setColumns({{QStringLiteral("pmdm"), QStringLiteral("产品代码"), 12},
                               {QStringLiteral("gxdm"), QStringLiteral("工序代码"), 12},
                               {QStringLiteral("gxmc"), QStringLiteral("工序名称"), 20},
                               {QStringLiteral("dj"), QStringLiteral("单价"), 10}});
    m_processGrid->setReadOnly(true);

    m_recordGrid->setObjectName(QStringLiteral("RecordGrid"));
    m_recordGrid->setModel(m_records);
    m_recordGrid->setColumns({{QStringLiteral("职工编号"), QStringLiteral("职工编号"), 8},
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
    m_recordGrid->setReadOnly(true);
    auto* navigator = new RecordNavigator(m_recordGrid);
    navigator->setObjectName(QStringLiteral("RecordNavigator"));
    navigator->setButtons({RecordNavigator::First, RecordNavigator::PriorPage, RecordNavigator::Prior,
                           RecordNavigator::Next, RecordNavigator::NextPage, RecordNavigator::Last});

    auto* lists = new QSplitter(Qt::Vertical, this);
    lists->addWidget(TitledPane(QStringLiteral("产品的当前工序及工价"), m_processGrid));
    lists->addWidget(TitledPane(QStringLiteral("生产计划的计件工作量"), m_recordGrid, navigator));
    // At 2 to 5, the records pane gets about five sevenths of any extra height.
    lists->setStretchFactor(0, 2);
    lists->setStretchFactor(1, 5);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menu);
    layout->setContentsMargins(6, 0, 6, 0);
    layout->addWidget(banner);
    layout->addLayout(sentence);
    layout->addWidget(lists, 1);
    layout->addWidget(m_status);

    connect(m_productBox, &QComboBox::currentIndexChanged, this, &TFormGjcs::productChanged);
    connect(m_planBox, &QComboBox::currentIndexChanged, this, &TFormGjcs::planChanged);
    connect(m_reprice, &QPushButton::clicked, this, &TFormGjcs::reprice);
    connect(prices, &QAction::triggered, this, &TFormGjcs::editPrices);
    // With nothing chosen yet, these give both grids their titles and no rows.
    loadProcesses();
    loadRecords();
    resize(1000, 620);
}

QString TFormGjcs::statusText() const {
    return m_status->text();
}

QString TFormGjcs::chosenProduct() const {
    return boxValue(m_productBox, m_products, QStringLiteral("dm"));
}

QString TFormGjcs::chosenPlan() const {
    return boxValue(m_planBox, m_plans, QStringLiteral("id"));
}

// Processes are loaded first for the new product, then the plan list is reopened and the plan is
// cleared, and the records are loaded last for the new pair.
void TFormGjcs::productChanged() {
    loadProcesses();
    // Only the plans of the chosen product are offered; the plan chosen
    // before goes with the old list.
    const QString product = chosenProduct();
    // The lambda captures product by reference; this is valid because runShowingErrors is called
    // and finishes before product goes out of scope.
    runShowingErrors(m_context.services.messages, [&] {
        if (product.isEmpty())
            m_plans->open(kPlanList);
        else
            m_plans->open(kPlanList + QStringLiteral(" and pmdm=:pmdm"),
                          {{QStringLiteral(":pmdm"), product}});
        m_plans->fetchAll();
    });
    // The plan must be cleared because boxValue reads by row. A kept index would name whichever
    // plan now sits in that row of the narrowed list.
    m_planBox->setCurrentIndex(-1);
    // Records are loaded here as well, because setting -1 on a box already at -1 emits no signal
    // and planChanged would not run.
    loadRecords();
}

void TFormGjcs::planChanged() {
    loadRecords();
}

void TFormGjcs::loadProcesses() {
    // Without a product the list stays open with no rows, so the grid keeps
    // its titles.
    const QString product = chosenProduct();
    runShowingErrors(m_context.services.messages, [&] {
        // "where 0" returns no rows but still gives the column names the grid needs.
        if (product.isEmpty())
            m_processes->open(QStringLiteral("select * from pmgx where 0"));
        else
            m_processes->open(QStringLiteral("select * from pmgx where pmdm=:pmdm"),
                              {{QStringLiteral(":pmdm"), product}});
        m_processes->fetchAll();
    });
    // The grid's own column list is applied again against the reopened query.
    m_processGrid->setColumns(m_processGrid->columns());
}

void TFormGjcs::loadRecords() {
    const QString product = chosenProduct();
    const QString plan = chosenPlan();
    runShowingErrors(m_context.services.messages, [&] {
        // Records are shown only for a full pair, matched on both the product code and the plan
        // code.
        if (product.isEmpty() || plan.isEmpty())
            m_records->open(QStringLiteral("select * from v_jjgzl where 0"));
        else
            m_records->open(
                QStringLiteral("select * from v_jjgzl where 品名代码=:pmdm and 生产计划代码=:jhdm"),
                {{QStringLiteral(":pmdm"), product}, {QStringLiteral(":jhdm"), plan}});
    });
    m_recordGrid->setColumns(m_recordGrid->columns());
    // The first row becomes current when there are any rows, otherwise none is current.
    m_recordGrid->setCurrentRow(m_records->rowCount() > 0 ? 0 : -1);
}

// The product is checked before the plan, and focus goes to the first empty box. Nothing is
// written unless the user confirms.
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
    // Clearing the status first means an old result never stays on screen. A NoValidRecords
    // outcome leaves the status empty and shows no message.
    m_status->setText(QString());
    WaitCursor wait;
    const RepricingResult result = RepricePlanLine(m_context.dm.ADOConnection1, plan, product);
    // The normal cursor comes back before any message box or status text appears.
    wait.restore();
    switch (result.outcome) {
    case RepricingResult::NoValidRecords:
        return;
    case RepricingResult::Repriced:
        loadRecords();
        // If result.changed is 3, for example, the status reads "重算成功!共有3条记录的单价发生了变化。".
        m_status->setText(QStringLiteral("重算成功!共有%1条记录的单价发生了变化。").arg(result.changed));
        return;
    case RepricingResult::Failed:
        m_status->setText(QStringLiteral("重算失败!"));
        // The reason from RepricePlanLine is appended to the failure text in the message.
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
    // Nothing happens when the context gives no window. The price window is opened modally with
    // this window as its parent.
    m_prices = m_context.open(QStringLiteral("TFormCpgxsz"), Presentation::Modal, this);
    if (!m_prices)
        return;
    // The window frees itself when closed; its prices are read then.
    connect(m_prices, &QObject::destroyed, this, &TFormGjcs::pricesEdited);
    m_prices->showMaximized();
}

// The product box's signals are blocked for the whole method, so neither the reload nor
// setCurrentIndex runs productChanged on its own; the plan box is not blocked.
void TFormGjcs::pricesEdited() {
    // Products may have come or gone as well as prices. The chosen product
    // stays chosen, and with it the plan, unless it has gone.
    const QString product = chosenProduct();
    const QSignalBlocker quiet(m_productBox);
    m_products->reload();
    const int column = m_products->fieldIndex(QStringLiteral("dm"));
    int row = -1;
    // The search stops at the first row whose code matches and is skipped entirely when no product
    // was chosen.
    for (int r = 0; r < m_products->rowCount() && row < 0 && !product.isEmpty(); ++r)
        if (m_products->data(m_products->index(r, column), Qt::EditRole).toString() == product)
            row = r;
    m_productBox->setCurrentIndex(row);
    // If the product has gone, the box is now at -1, so productChanged is run by hand to widen the
    // plan list and clear the plan. Otherwise only the prices shown need reading again, and the
    // plan stays chosen.
    if (row < 0 && !product.isEmpty())
        productChanged();
    else
        loadProcesses();
}
