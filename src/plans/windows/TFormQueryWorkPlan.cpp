/*
 * Plan query window. Conditions (plan number, product, optional date range, finished flag) build a
 * statement that lists plan numbers. Three panes follow the chosen number: the plan's own fields,
 * its lines, and the current line's completion per process. The plan list is master of the lines,
 * and the lines of the completion, each binding its current row's fields as parameters. query
 * refreshes the end tags and the PlanProgress behind the red rows before reading the list; a
 * line's context menu or navigator button opens the work cross-table for it.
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
#include "QueryPane.h"
#include "RecordNavigator.h"
#include "ReferenceLists.h"
#include "ShowErrors.h"
#include "SqlDialect.h"
#include "StatusPanels.h"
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
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QComboBox* lookupBox(QWidget* parent, const QString& name) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    // Typed text is never added as an item, so chosenCode can tell a picked entry from a typed
    // code.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMinimumContentsLength(16);
    return box;
}

} // namespace

TFormQueryWorkPlan::TFormQueryWorkPlan(WindowContext& context, QWidget* parent)
    : ListWindow(context.services, QStringLiteral("生产计划查询"), parent), m_context(context),
      m_plan(lookupBox(this, QStringLiteral("PlanId"))),
      m_product(lookupBox(this, QStringLiteral("ProductCode"))),
      m_dateBox(new QGroupBox(QStringLiteral("日期"), this)),
      m_from(new QDateEdit(QDate::currentDate(), this)), m_to(new QDateEdit(QDate::currentDate(), this)),
      m_finished(new QCheckBox(QStringLiteral("完成"), this)),
      m_query(new QPushButton(QStringLiteral("查询&Q"), this)),
      m_clear(new QPushButton(QStringLiteral("清屏&"), this)), m_id(new QLineEdit(this)),
      m_department(new QLineEdit(this)), m_date(new QLineEdit(this)), m_memo(new QLineEdit(this)),
      m_planFinished(new QCheckBox(QStringLiteral("完成"), this)) {
    setObjectName(QStringLiteral("TFormQueryWorkPlan"));
    statusBar()->hide();
    m_dateBox->setObjectName(QStringLiteral("DateBox"));
    // The date range applies only while the box is checked, and the box starts unchecked.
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
        DbQuery q(m_context.dm.ADOConnection1);
        OpenSql(QStringLiteral("select  * from v_plan"), q);
        for (q.first(); !q.eof(); q.next()) {
            // Plan items show and carry the id; their tooltip adds date and department from
            // v_plan.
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
            // Product items show code and name but carry the bare code as data for chosenCode.
            m_product->addItem(p.code + QStringLiteral("  ") + p.name, p.code);
            // Values 2, 3 and 4 are taken as unit, price and memo, following the column order
            // noted above. The price is shown with two decimals through Money.
            m_product->setItemData(m_product->count() - 1,
                                   QStringLiteral("品名代码 %1  品名 %2  计量单位 %3  单价 %4  备注 %5")
                                       .arg(p.code, p.name, p.values.value(2).toString(),
                                            Money::fromDouble(p.values.value(3).toDouble()).toString(2),
                                            p.values.value(4).toString()),
                                   Qt::ToolTipRole);
        }
    });
    // Both look-ups start empty, so an untouched window queries without either condition.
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

    // Results: plan numbers, the plan, its lines and the current line's
    // completion; the lines follow the plan, the completion the line.
    m_list = addQueryPane(context.dm.ADOConnection1, QString(),
                          {{QStringLiteral("id"), QStringLiteral("计划编号"), 16}});
    m_list->setHeading(QStringLiteral("计划编号"));
    m_list->setNavigatorVisible(false);
    m_list->setReadWhole(true);
    m_list->grid()->setObjectName(QStringLiteral("PlanList"));
    // The colour callback captures m_progress by reference, and query fills it, so the colours
    // reflect the last query.
    PlanColours::colourPlans(m_list->grid(), m_progress, QStringLiteral("id"));

    auto* plan = new QWidget;
    auto* planForm = new QFormLayout(plan);
    for (QLineEdit* e : {m_id, m_department, m_date, m_memo})
        e->setReadOnly(true);
    m_id->setObjectName(QStringLiteral("PlanNumber"));
    m_planFinished->setObjectName(QStringLiteral("PlanFinished"));
    // The finished box only displays the stored tag.
    m_planFinished->setEnabled(false);
    planForm->addRow(QStringLiteral("编号"), m_id);
    planForm->addRow(QStringLiteral("部门"), m_department);
    planForm->addRow(QStringLiteral("日期"), m_date);
    planForm->addRow(QStringLiteral("备注"), m_memo);
    planForm->addRow(QString(), m_planFinished);

    m_lines = addQueryPane(context.dm.ADOConnection1,
                           QStringLiteral("select w.*, p.mc as 品名 from workplan w left join pinming p on "
                                          "p.dm = w.pmdm where w.id=:id"),
                           {{QStringLiteral("pmdm"), QStringLiteral("品名代码"), 12},
                            {QStringLiteral("品名"), QStringLiteral("品名"), 12},
                            {QStringLiteral("amount"), QStringLiteral("计划数量"), 10},
                            {QStringLiteral("memo"), QStringLiteral("备注"), 10},
                            {QStringLiteral("finished"), QStringLiteral("完成"), 4},
                            {QStringLiteral("makedate"), QStringLiteral("制订日期"), 18}});
    m_lines->setHeading(QStringLiteral("生产计划明细"));
    m_lines->setReadWhole(true);
    // Moving in the plan list rereads the lines with the current id bound to :id.
    m_lines->followMaster(m_list, {{QStringLiteral("id"), QStringLiteral(":id")}});
    DataGrid* lineGrid = m_lines->grid();
    lineGrid->setObjectName(QStringLiteral("LineGrid"));
    lineGrid->view()->setToolTip(QStringLiteral("提示:点击鼠标右键"));
    PlanColours::colourLines(lineGrid, m_progress);
    // The same action serves the context menu, and the navigator button below calls the same slot.
    auto* workAmount = new QAction(QStringLiteral("工作量一览表"), this);
    workAmount->setObjectName(QStringLiteral("ActionWorkAmount"));
    connect(workAmount, &QAction::triggered, this, &TFormQueryWorkPlan::openWorkAmount);
    lineGrid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lineGrid->view(), &QWidget::customContextMenuRequested, this,
            [this, workAmount](const QPoint& at) {
                QMenu menu(this);
                menu.addAction(workAmount);
                // The request point is in viewport coordinates, so it is mapped from the viewport,
                // not from the view.
                menu.exec(m_lines->grid()->view()->viewport()->mapToGlobal(at));
            });
    RecordNavigator* lineNavigator = m_lines->navigator();
    lineNavigator->setObjectName(QStringLiteral("LineNavigator"));
    lineNavigator->setButtons(RecordNavigator::browseButtons());
    connect(lineNavigator->addButton(QStringLiteral("工作量一览表"),
                                     QStringLiteral("本计划明细的计件工作量一览表"),
                                     QStringLiteral("WorkAmount")),
            &QToolButton::clicked, this, &TFormQueryWorkPlan::openWorkAmount);

    m_completion = addQueryPane(context.dm.ADOConnection1,
                                QStringLiteral("select * from v_jjgz1_tj2 where jhdm=:ID and pmdm=:pmdm"),
                                {{QStringLiteral("gxdm"), QStringLiteral("工序代码"), 16},
                                 {QStringLiteral("完成数量"), QStringLiteral("完成数量"), 8},
                                 {QStringLiteral("计划数量"), QStringLiteral("计划数量"), 8},
                                 {QStringLiteral("完成百分比"), QStringLiteral("完成百分比"), 10}});
    m_completion->setHeading(QStringLiteral("生产计划完成情况"));
    m_completion->setNavigatorVisible(false);
    // Each move in the lines rereads the completion for that plan and product.
    m_completion->followMaster(m_lines, {{QStringLiteral("ID"), QStringLiteral(":ID")},
                                         {QStringLiteral("pmdm"), QStringLiteral(":pmdm")}});
    m_completion->grid()->setObjectName(QStringLiteral("CompletionGrid"));
    PlanColours::colourCompletion(m_completion->grid());

    plan->setMinimumWidth(240);
    addAbovePanes(conditions);
    // The list, the plan fields, and the stacked lines and completion share the width 2:3:6.
    arrangePanes(PaneArrangement::sideBySide({{m_list, 2},
                                              {TitledPane(QStringLiteral("生产计划"), plan), 3},
                                              PaneArrangement::stacked({m_lines, m_completion}, 6)}));

    connect(m_query, &QPushButton::clicked, this, &TFormQueryWorkPlan::query);
    connect(m_clear, &QPushButton::clicked, this, &TFormQueryWorkPlan::clearScreen);
    // The plan's own fields follow the list as its lines do.
    connect(m_list->grid(), &DataGrid::currentRowChanged, this, [this] {
        if (!m_list->isReading())
            showPlan();
    });
    connect(m_list, &QueryPane::listRead, this, &TFormQueryWorkPlan::showPlan);
    resize(1100, 600);
}

DataGrid* TFormQueryWorkPlan::planList() const {
    return m_list->grid();
}

DataGrid* TFormQueryWorkPlan::lineGrid() const {
    return m_lines->grid();
}

DataGrid* TFormQueryWorkPlan::completionGrid() const {
    return m_completion->grid();
}

QueryModel* TFormQueryWorkPlan::planListModel() const {
    return m_list->model();
}

QString TFormQueryWorkPlan::chosenCode(const QComboBox* box) {
    // Example: picking "P01  螺丝" returns P01 from the item data, and typing P02 returns P02. The
    // comparison is on untrimmed text, so a picked entry with added spaces counts as typed.
    const QString text = box->currentText().trimmed();
    if (text.isEmpty())
        return QString();
    const int index = box->currentIndex();
    if (index >= 0 && box->itemText(index) == box->currentText())
        return box->itemData(index).toString();
    return text;
}

void TFormQueryWorkPlan::query() {
    Messages& messages = m_context.services.messages;
    DbConnection& db = m_context.dm.ADOConnection1;
    WaitCursor wait;
    const QString id = chosenCode(m_plan);
    const QString product = chosenCode(m_product);
    QString sql;
    SqlParams params;
    QString cond;
    // The id condition fits either table, since both plan and workplan have id.
    if (!id.isEmpty()) {
        cond += QStringLiteral(" and id=:id");
        params.append({QStringLiteral(":id"), id});
    }
    if (!product.isEmpty()) {
        // With a product, the list comes from workplan, one row per plan holding that product, and
        // the date is the line's makedate. Without a product, it comes from plan and its rq.
        sql = QStringLiteral("select id,count(*) from workplan where 1=1");
        cond += QStringLiteral(" and pmdm=:pmdm");
        params.append({QStringLiteral(":pmdm"), product});
        if (m_dateBox->isChecked()) {
            const SqlDialect& dialect = m_context.dm.ADOConnection1.dialect();
            // makedate is turned into the integer year*10000+month*100+day through the
            // connection's SQL dialect and compared with integer bounds, while rq is compared with
            // the Ymd strings.
            const QString madeOn = QStringLiteral("%1*10000+%2*100+%3")
                                       .arg(dialect.yearOf(QStringLiteral("makedate")),
                                            dialect.monthOf(QStringLiteral("makedate")),
                                            dialect.dayOf(QStringLiteral("makedate")));
            cond += QStringLiteral(" and ") + madeOn + QStringLiteral(">=:from and ") + madeOn +
                    QStringLiteral("<=:to");
            params.append({QStringLiteral(":from"), DateToYmd(m_from->date()).toInt()});
            params.append({QStringLiteral(":to"), DateToYmd(m_to->date()).toInt()});
        }
    } else {
        sql = QStringLiteral("select id from plan where 1=1");
        if (m_dateBox->isChecked()) {
            cond += QStringLiteral(" and rq>=:from and rq<=:to");
            params.append({QStringLiteral(":from"), DateToYmd(m_from->date())});
            params.append({QStringLiteral(":to"), DateToYmd(m_to->date())});
        }
    }
    // finished always applies: to the line tags of workplan when there is a product, and to the
    // plan's own tag when there is not. An unchecked box means unfinished only.
    cond += QStringLiteral(" and finished=:finished");
    params.append({QStringLiteral(":finished"), m_finished->isChecked()});
    sql += cond;
    // group by goes after the conditions, where SQL requires it.
    if (!product.isEmpty())
        sql += QStringLiteral(" group by id");
    try {
        // Tags are rewritten before the finished condition is evaluated. m_progress is loaded
        // before the read, so the first painted rows already have their colours.
        RewriteAllEndTags(db);
        m_progress.load(db);
        m_list->setSelect(sql);
        m_list->setSelectParams(params);
        m_list->read();
    } catch (const DbError& e) {
        wait.restore();
        messages.show(QStringLiteral("查询出错!") + e.text());
        // After a failure the list is closed rather than left with the rows of an earlier query.
        m_list->close();
    }
}

void TFormQueryWorkPlan::showPlan() {
    // Fields are cleared first, so no current row, an unknown id or a failed read leaves them
    // blank.
    m_id->clear();
    m_department->clear();
    m_date->clear();
    m_memo->clear();
    m_planFinished->setChecked(false);
    DataGrid* list = m_list->grid();
    if (list->currentRow() < 0)
        return;
    const QString id = list->currentValue(QStringLiteral("id")).toString();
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
    });
}

void TFormQueryWorkPlan::clearScreen() {
    // Both index and edit text are reset, since an editable combo can hold typed text with no
    // index.
    m_plan->setCurrentIndex(-1);
    m_plan->clearEditText();
    m_product->setCurrentIndex(-1);
    m_product->clearEditText();
    m_finished->setChecked(false);
    m_dateBox->setChecked(false);
    m_list->close();
    for (QLineEdit* e : {m_id, m_department, m_date, m_memo})
        e->clear();
    m_planFinished->setChecked(false);
}

void TFormQueryWorkPlan::openWorkAmount() {
    DataGrid* lines = m_lines->grid();
    // Without a current line nothing opens; otherwise the window receives ID and pmdm and queries
    // when it shows.
    if (lines->currentRow() < 0)
        return;
    m_context.open(QStringLiteral("TFormOrderFormWorkAmount"), this,
                   {{QStringLiteral("ID"), lines->currentValue(QStringLiteral("ID")).toString()},
                    {QStringLiteral("pmdm"), lines->currentValue(QStringLiteral("pmdm")).toString()}});
}
