/*
 * Queries production plans. The condition bar picks a plan number, a product, an optional date
 * range and finished or unfinished, and query fills the plan-number list. Selecting a number shows
 * that plan's fields and lines, and selecting a line shows its completion per process; each step
 * is re-read through the currentRowChanged connections. m_progress is loaded on every query and
 * colours the plan list and the lines. From a line, the right-click menu or the navigator button
 * opens the work-amount window for it.
 */
#include "TFormQueryWorkPlan.h"

#include "DataGrid.h"
#include "DbError.h"
#include "DbQuery.h"
#include "EndTags.h"
#include "Helpers.h"
#include "Messages.h"
#include "ModelRoles.h"
#include "PlanColours.h"
#include "QueryModel.h"
#include "RecordNavigator.h"
#include "ReferenceLists.h"
#include "ShowErrors.h"
#include "TDataModule1.h"
#include "TitledPane.h"
#include "WaitCursor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Shows the defined columns of a list just read again: the column names of a
// new statement are known only once its model has been reset.
void showColumns(DataGrid* grid) {
    grid->setColumns(grid->columns());
}

// The box is editable with NoInsert, so typed text stays in the edit field without becoming an
// item, and chosenCode decides what that text means.
QComboBox* lookupBox(QWidget* parent, const QString& name) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMinimumContentsLength(16);
    return box;
}

} // namespace

TFormQueryWorkPlan::TFormQueryWorkPlan(WindowContext& context, QWidget* parent)
    : QWidget(parent), m_context(context), m_plan(lookupBox(this, QStringLiteral("PlanId"))),
      m_product(lookupBox(this, QStringLiteral("ProductCode"))),
      m_dateBox(new QGroupBox(QStringLiteral("日期"), this)),
      m_from(new QDateEdit(QDate::currentDate(), this)), m_to(new QDateEdit(QDate::currentDate(), this)),
      m_finished(new QCheckBox(QStringLiteral("完成"), this)),
      m_query(new QPushButton(QStringLiteral("查询&Q"), this)),
      m_clear(new QPushButton(QStringLiteral("清屏&"), this)),
      m_list(new QueryModel(context.dm.ADOConnection1, this)),
      m_lines(new QueryModel(context.dm.ADOConnection1, this)),
      m_completion(new QueryModel(context.dm.ADOConnection1, this)),
      m_listGrid(new DataGrid(context.services.messages)),
      m_lineGrid(new DataGrid(context.services.messages)),
      m_completionGrid(new DataGrid(context.services.messages)), m_id(new QLineEdit(this)),
      m_department(new QLineEdit(this)), m_date(new QLineEdit(this)), m_memo(new QLineEdit(this)),
      m_planFinished(new QCheckBox(QStringLiteral("完成"), this)) {
    setObjectName(QStringLiteral("TFormQueryWorkPlan"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("生产计划查询"));
    m_dateBox->setObjectName(QStringLiteral("DateBox"));
    // The date range applies only while its box is checked, and the box starts unchecked.
    m_dateBox->setCheckable(true);
    m_dateBox->setChecked(false);
    m_finished->setObjectName(QStringLiteral("Finished"));
    m_query->setObjectName(QStringLiteral("Query"));
    m_clear->setObjectName(QStringLiteral("Clear"));
    for (QDateEdit* d : {m_from, m_to}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }

    // The look-ups: plans with date and department, products with unit and price.
    runShowingErrors(context.services.messages, [this] {
        // The plan and product look-ups are filled once, here; plans added later appear only in a
        // new window.
        DbQuery q(m_context.dm.ADOConnection1);
        OpenSql(QStringLiteral("select  * from v_plan"), q);
        for (q.first(); !q.eof(); q.next()) {
            // Plan items show and carry the id, and the date and department go into the tooltip.
            m_plan->addItem(q.asString(QStringLiteral("id")), q.asString(QStringLiteral("id")));
            m_plan->setItemData(m_plan->count() - 1,
                                QStringLiteral("计划编号 %1  日期 %2  部门 %3")
                                    .arg(q.asString(QStringLiteral("id")), q.asString(QStringLiteral("日期")),
                                         q.asString(QStringLiteral("部门"))),
                                Qt::ToolTipRole);
        }
        // Products: dm, mc, jldw, dj, bz.
        for (const ReferenceRow& p :
             ReferenceLists(m_context.dm.ADOConnection1).rows(ReferenceList::Products)) {
            // Product items show "code  name" but carry only the code, which chosenCode returns
            // when the item is picked.
            m_product->addItem(p.code + QStringLiteral("  ") + p.name, p.code);
            // Missing values give empty text and a price of 0.00, since QList::value returns a
            // default for an index past the end.
            m_product->setItemData(m_product->count() - 1,
                                   QStringLiteral("品名代码 %1  品名 %2  计量单位 %3  单价 %4  备注 %5")
                                       .arg(p.code, p.name, p.values.value(2).toString(),
                                            Money::fromDouble(p.values.value(3).toDouble()).toString(2),
                                            p.values.value(4).toString()),
                                   Qt::ToolTipRole);
        }
    });
    // Adding the first item makes it current, so both boxes are reset to no choice, which means no
    // filter until the clerk picks one.
    m_plan->setCurrentIndex(-1);
    m_product->setCurrentIndex(-1);

    auto* conditions = new QHBoxLayout;
    conditions->addWidget(new QLabel(QStringLiteral("计划编号"), this));
    conditions->addWidget(m_plan);
    conditions->addWidget(new QLabel(QStringLiteral("产品代码"), this));
    conditions->addWidget(m_product);
    auto* dates = new QHBoxLayout(m_dateBox);
    dates->addWidget(m_from);
    dates->addWidget(new QLabel(QStringLiteral("至"), m_dateBox));
    dates->addWidget(m_to);
    conditions->addWidget(m_dateBox);
    conditions->addWidget(m_finished);
    conditions->addWidget(m_query);
    conditions->addWidget(m_clear);
    conditions->addStretch(1);

    // Results: plan numbers, the plan, its lines and the current line's completion.
    m_listGrid->setObjectName(QStringLiteral("PlanList"));
    m_listGrid->setModel(m_list);
    m_listGrid->setColumns({{QStringLiteral("id"), QStringLiteral("计划编号"), 16}});
    m_listGrid->setReadOnly(true);
    // Plans are coloured from m_progress, which query loads before it reads the list.
    PlanColours::colourPlans(m_listGrid, m_progress, QStringLiteral("id"));

    auto* plan = new QWidget;
    auto* planForm = new QFormLayout(plan);
    for (QLineEdit* e : {m_id, m_department, m_date, m_memo})
        e->setReadOnly(true);
    m_id->setObjectName(QStringLiteral("PlanNumber"));
    m_planFinished->setObjectName(QStringLiteral("PlanFinished"));
    m_planFinished->setEnabled(false);
    planForm->addRow(QStringLiteral("编号"), m_id);
    planForm->addRow(QStringLiteral("部门"), m_department);
    planForm->addRow(QStringLiteral("日期"), m_date);
    planForm->addRow(QStringLiteral("备注"), m_memo);
    planForm->addRow(QString(), m_planFinished);

    m_lineGrid->setObjectName(QStringLiteral("LineGrid"));
    m_lineGrid->setModel(m_lines);
    m_lineGrid->setColumns({{QStringLiteral("pmdm"), QStringLiteral("品名代码"), 12},
                            {QStringLiteral("品名"), QStringLiteral("品名"), 12},
                            {QStringLiteral("amount"), QStringLiteral("计划数量"), 10},
                            {QStringLiteral("memo"), QStringLiteral("备注"), 10},
                            {QStringLiteral("finished"), QStringLiteral("完成"), 4},
                            {QStringLiteral("makedate"), QStringLiteral("制订日期"), 18}});
    m_lineGrid->setReadOnly(true);
    m_lineGrid->view()->setToolTip(QStringLiteral("提示:点击鼠标右键"));
    PlanColours::colourLines(m_lineGrid, m_progress);
    auto* workAmount = new QAction(QStringLiteral("工作量一览表"), this);
    workAmount->setObjectName(QStringLiteral("ActionWorkAmount"));
    connect(workAmount, &QAction::triggered, this, &TFormQueryWorkPlan::openWorkAmount);
    // Both this right-click menu and the navigator button below run openWorkAmount on the current
    // line.
    m_lineGrid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_lineGrid->view(), &QWidget::customContextMenuRequested, this,
            [this, workAmount](const QPoint& at) {
                QMenu menu(this);
                menu.addAction(workAmount);
                menu.exec(m_lineGrid->view()->viewport()->mapToGlobal(at));
            });
    auto* lineNavigator = new RecordNavigator(m_lineGrid);
    lineNavigator->setObjectName(QStringLiteral("LineNavigator"));
    // The line navigator only moves between lines.
    lineNavigator->setButtons(RecordNavigator::browseButtons());
    connect(lineNavigator->addButton(QStringLiteral("工作量一览表"),
                                     QStringLiteral("本计划明细的计件工作量一览表"),
                                     QStringLiteral("WorkAmount")),
            &QToolButton::clicked, this, &TFormQueryWorkPlan::openWorkAmount);

    m_completionGrid->setObjectName(QStringLiteral("CompletionGrid"));
    m_completionGrid->setModel(m_completion);
    m_completionGrid->setColumns({{QStringLiteral("gxdm"), QStringLiteral("工序代码"), 16},
                                  {QStringLiteral("完成数量"), QStringLiteral("完成数量"), 8},
                                  {QStringLiteral("计划数量"), QStringLiteral("计划数量"), 8},
                                  {QStringLiteral("完成百分比"), QStringLiteral("完成百分比"), 10}});
    m_completionGrid->setReadOnly(true);
    PlanColours::colourCompletion(m_completionGrid);

    auto* right = new QSplitter(Qt::Vertical);
    right->addWidget(TitledPane(QStringLiteral("生产计划明细"), m_lineGrid, lineNavigator));
    right->addWidget(TitledPane(QStringLiteral("生产计划完成情况"), m_completionGrid));
    auto* results = new QSplitter(Qt::Horizontal, this);
    results->addWidget(TitledPane(QStringLiteral("计划编号"), m_listGrid));
    results->addWidget(TitledPane(QStringLiteral("生产计划"), plan));
    results->addWidget(right);
    plan->setMinimumWidth(240);
    results->setStretchFactor(0, 2);
    results->setStretchFactor(1, 3);
    results->setStretchFactor(2, 6);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(conditions);
    layout->addWidget(results, 1);

    connect(m_query, &QPushButton::clicked, this, &TFormQueryWorkPlan::query);
    connect(m_clear, &QPushButton::clicked, this, &TFormQueryWorkPlan::clearScreen);
    // Selecting a plan number reloads the plan and its lines; selecting a line reloads its
    // completion.
    connect(m_listGrid, &DataGrid::currentRowChanged, this, &TFormQueryWorkPlan::showPlan);
    connect(m_lineGrid, &DataGrid::currentRowChanged, this, &TFormQueryWorkPlan::showCompletion);
    resize(1100, 600);
}

QString TFormQueryWorkPlan::chosenCode(const QComboBox* box) {
    const QString text = box->currentText().trimmed();
    if (text.isEmpty())
        return QString();
    // Text that is not exactly the current item's text is taken as the code itself: picking "P01
    // Shirt" gives P01, typing P01 gives P01, and blank text gives an empty string, meaning no
    // condition.
    const int index = box->currentIndex();
    if (index >= 0 && box->itemText(index) == box->currentText())
        return box->itemData(index).toString();
    return text;
}

// The statement depends on whether a product is chosen: with one it reads workplan lines grouped
// per plan id, otherwise the plan table itself.
void TFormQueryWorkPlan::query() {
    Messages& messages = m_context.services.messages;
    DbConnection& db = m_context.dm.ADOConnection1;
    WaitCursor wait;
    const QString id = chosenCode(m_plan);
    const QString product = chosenCode(m_product);
    QString sql;
    SqlParams params;
    QString cond;
    // The plan id condition is added in both branches, since both tables are filtered on an id
    // column.
    if (!id.isEmpty()) {
        cond += QStringLiteral(" and id=:id");
        params.append({QStringLiteral(":id"), id});
    }
    if (!product.isEmpty()) {
        // With a product, each result row is a plan id with the count of that product's lines in
        // the plan.
        sql = QStringLiteral("select id,count(*) from workplan where 1=1");
        cond += QStringLiteral(" and pmdm=:pmdm");
        params.append({QStringLiteral(":pmdm"), product});
        if (m_dateBox->isChecked()) {
            // makedate becomes a yyyymmdd number, year*10000+month*100+day, so day 3 of month 5 in
            // year Y gives Y*10000+503, which compares with the integer bounds below.
            const QString madeOn = QStringLiteral("year(makedate)*10000+month(makedate)*100+day(makedate)");
            cond += QStringLiteral(" and ") + madeOn + QStringLiteral(">=:from and ") + madeOn +
                    QStringLiteral("<=:to");
            params.append({QStringLiteral(":from"), DateToYmd(m_from->date()).toInt()});
            params.append({QStringLiteral(":to"), DateToYmd(m_to->date()).toInt()});
        }
    } else {
        sql = QStringLiteral("select id from plan where 1=1");
        if (m_dateBox->isChecked()) {
            // The plan table's rq is compared with DateToYmd's result as it stands, without the
            // integer conversion used for makedate.
            cond += QStringLiteral(" and rq>=:from and rq<=:to");
            params.append({QStringLiteral(":from"), DateToYmd(m_from->date())});
            params.append({QStringLiteral(":to"), DateToYmd(m_to->date())});
        }
    }
    // The finished condition is always added: unchecked finds only unfinished plans, checked finds
    // only finished ones.
    cond += QStringLiteral(" and finished=:finished");
    params.append({QStringLiteral(":finished"), m_finished->isChecked()});
    sql += cond;
    // group by must follow the conditions, so it is appended after cond.
    if (!product.isEmpty())
        sql += QStringLiteral(" group by id");
    try {
        // All steps run under one catch, so a failure in any of them ends the query with the
        // message below.
        RewriteAllEndTags(db);
        // The progress is loaded before the list opens, so its colours match the plans about to be
        // shown.
        m_progress.load(db);
        m_list->open(sql, params);
        m_list->fetchAll();
        showColumns(m_listGrid);
    } catch (const DbError& e) {
        // The wait cursor is restored before the message, the list is closed, and showPlan then
        // clears the plan fields and detail lists.
        wait.restore();
        m_list->close();
        messages.show(QStringLiteral("查询出错!") + e.text());
        showPlan();
        return;
    }
    wait.restore();
    // The first plan becomes current when any were found, otherwise none does.
    m_listGrid->setCurrentRow(m_list->rowCount() > 0 ? 0 : -1);
    showPlan();
}

void TFormQueryWorkPlan::showPlan() {
    const QString id =
        m_listGrid->currentRow() >= 0 ? m_listGrid->currentValue(QStringLiteral("id")).toString() : QString();
    // The fields are cleared first, so a plan missing from v_plan leaves them blank instead of
    // showing the previous one.
    m_id->clear();
    m_department->clear();
    m_date->clear();
    m_memo->clear();
    m_planFinished->setChecked(false);
    // With no current plan row, the lines and completion are closed and nothing is read.
    if (id.isEmpty() && m_listGrid->currentRow() < 0) {
        m_lines->close();
        m_completion->close();
        return;
    }
    runShowingErrors(m_context.services.messages, [&] {
        DbQuery q(m_context.dm.ADOConnection1);
        OpenSql(QStringLiteral("select * from v_plan where id=:id"), q, {{QStringLiteral(":id"), id}});
        if (!q.isEmpty()) {
            m_id->setText(q.asString(QStringLiteral("id")));
            m_department->setText(q.asString(QStringLiteral("部门")));
            m_date->setText(q.asString(QStringLiteral("日期")));
            m_memo->setText(q.asString(QStringLiteral("备注")));
            m_planFinished->setChecked(q.asBool(QStringLiteral("完成")));
        }
        // The left join keeps lines whose product is missing from pinming, with an empty 品名.
        m_lines->open(
            QStringLiteral("select w.*, p.mc as 品名 from workplan w left join pinming p on p.dm = w.pmdm "
                           "where w.id=:id"),
            {{QStringLiteral(":id"), id}});
        m_lines->fetchAll();
        showColumns(m_lineGrid);
    });
    // The first line becomes current, and its completion is shown at once.
    m_lineGrid->setCurrentRow(m_lines->rowCount() > 0 ? 0 : -1);
    showCompletion();
}

void TFormQueryWorkPlan::showCompletion() {
    // Without a current line there is no completion, so that list is closed.
    if (m_lineGrid->currentRow() < 0) {
        m_completion->close();
        return;
    }
    runShowingErrors(m_context.services.messages, [this] {
        // The line's ID, read from the workplan row even though the grid shows no such column, is
        // matched against jhdm, and its pmdm selects the product.
        m_completion->open(QStringLiteral("select * from v_jjgz1_tj2 where jhdm=:ID and pmdm=:pmdm"),
                           {{QStringLiteral(":ID"), m_lineGrid->currentValue(QStringLiteral("ID"))},
                            {QStringLiteral(":pmdm"), m_lineGrid->currentValue(QStringLiteral("pmdm"))}});
        showColumns(m_completionGrid);
    });
}

void TFormQueryWorkPlan::clearScreen() {
    // The index and the typed text are both cleared, so chosenCode sees an empty condition.
    m_plan->setCurrentIndex(-1);
    m_plan->clearEditText();
    m_product->setCurrentIndex(-1);
    m_product->clearEditText();
    m_finished->setChecked(false);
    // The dates keep their values; only the box that enables them is unchecked.
    m_dateBox->setChecked(false);
    m_list->close();
    m_lines->close();
    m_completion->close();
    for (QLineEdit* e : {m_id, m_department, m_date, m_memo})
        e->clear();
    m_planFinished->setChecked(false);
}

void TFormQueryWorkPlan::openWorkAmount() {
    // Without a current line there is nothing to show, so the window is not opened.
    if (m_lineGrid->currentRow() < 0)
        return;
    // The line's ID and product code go as text parameters to the work-amount window, which is
    // registered as modal.
    m_context.open(QStringLiteral("TFormOrderFormWorkAmount"), this,
                   {{QStringLiteral("ID"), m_lineGrid->currentValue(QStringLiteral("ID")).toString()},
                    {QStringLiteral("pmdm"), m_lineGrid->currentValue(QStringLiteral("pmdm")).toString()}});
}
