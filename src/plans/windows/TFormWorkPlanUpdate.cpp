/*
 * Builds the plan maintenance window from three panes: the plan table, the workplan lines of the
 * current plan (kept in step by a master-detail link from plan id to line ID), and a read-only
 * completion query for the current line. One PlanProgress, loaded by refreshCompletion, is read by
 * the red colouring of the plan, line and completion grids, so it is reloaded after each post,
 * delete and navigator refresh. The completion pane is reopened whenever the current line moves,
 * is posted or the link follows. Deletes go only through deleteCurrentPlan and deleteCurrentLine,
 * reached by added navigator buttons or Ctrl+Del caught in eventFilter.
 */
#include "TFormWorkPlanUpdate.h"

#include "DataGrid.h"
#include "DbError.h"
#include "DbQuery.h"
#include "ListPane.h"
#include "MasterDetailLink.h"
#include "Messages.h"
#include "ModelRoles.h"
#include "PlanColours.h"
#include "PlanDeletion.h"
#include "QueryModel.h"
#include "RecordNavigator.h"
#include "ReferenceListModel.h"
#include "ShowErrors.h"
#include "TDataModule1.h"
#include "TableModel.h"

#include <QKeyEvent>
#include <QTableView>
#include <QToolButton>

namespace {

// Starts from every navigator button and drops Delete, so rows are removed only through this
// window's checked handlers; with insert false Insert is dropped as well, which is how the plans
// pane gets no new rows.
QList<RecordNavigator::Button> withoutDelete(bool insert) {
    QList<RecordNavigator::Button> buttons = RecordNavigator::allButtons();
    buttons.removeAll(RecordNavigator::Delete);
    if (!insert)
        buttons.removeAll(RecordNavigator::Insert);
    return buttons;
}

} // namespace

TFormWorkPlanUpdate::TFormWorkPlanUpdate(WindowContext& context, QWidget* parent)
    : ListWindow(context.services, QStringLiteral("生产计划维护"), parent), m_context(context),
      m_workshops(new ReferenceListModel(context, ReferenceList::Workshops, this)),
      m_products(new ReferenceListModel(context, ReferenceList::Products, this)),
      m_plans(new TableModel(context.dm.ADOConnection1, this)),
      m_lines(new TableModel(context.dm.ADOConnection1, this)),
      m_completion(new QueryModel(context.dm.ADOConnection1, this)) {
    setObjectName(QStringLiteral("TFormWorkPlanUpdate"));
    Messages& messages = context.services.messages;

    // Plans. The number is the key of the lines and records, so it is not
    // changed here; plans are made in 制订生产计划.
    m_plans->setTable(QStringLiteral("plan"));
    // m_sort starts as "rq DESC", so plans open newest first; sortPlansBy replaces it later.
    m_plans->setOrderBy(m_sort);
    // 部门 is computed for each row from dep_id through the workshop list and is not a table field,
    // which is why sortPlansBy ignores clicks on it.
    m_plans->addCalculatedField(QStringLiteral("部门"), [this](const TableModel& model, int row) {
        return m_workshops->nameOf(model.rowValue(row, QStringLiteral("dep_id")));
    });
    GridColumn department{QStringLiteral("dep_id"), QStringLiteral("部门编号"), 8};
    department.lookup.model = m_workshops;
    department.lookup.codeField = QStringLiteral("dm");
    department.lookup.listFields = {{QStringLiteral("mc"), QStringLiteral("名称"), 12},
                                    {QStringLiteral("dm"), QStringLiteral("代码"), 6},
                                    {QStringLiteral("fzr"), QStringLiteral("负责人"), 8},
                                    {QStringLiteral("bz"), QStringLiteral("备注"), 12}};
    m_planPane = addPane(m_plans, {{QStringLiteral("id"), QStringLiteral("编号"), 20, true},
                                   {QStringLiteral("rq"), QStringLiteral("日期"), 9},
                                   department,
                                   {QStringLiteral("部门"), QStringLiteral("部门"), 10, true},
                                   {QStringLiteral("bz"), QStringLiteral("备注"), 10}});
    m_planPane->setHeading(QStringLiteral("生产计划"));
    DataGrid* planGrid = m_planPane->grid();
    planGrid->setObjectName(QStringLiteral("PlanGrid"));
    planGrid->setTitleSorting(true);
    // The grid's direction flag is ignored; sortPlansBy works out the direction from m_sort
    // itself.
    planGrid->setSorter([this](const QString& field, bool) { sortPlansBy(field); });
    // Key presses on the plan view pass through eventFilter, so Ctrl+Del there deletes the current
    // plan.
    planGrid->view()->installEventFilter(this);
    // Rows are coloured by matching their id against m_progress.
    PlanColours::colourPlans(planGrid, m_progress, QStringLiteral("id"));
    RecordNavigator* planNavigator = m_planPane->navigator();
    planNavigator->setObjectName(QStringLiteral("PlanNavigator"));
    planNavigator->setButtons(withoutDelete(false));
    // This button stands in for the removed Delete and goes through the record check and
    // confirmation in deleteCurrentPlan.
    connect(planNavigator->addButton(QStringLiteral("删除"), QStringLiteral("删除当前的生产计划 (Ctrl+Del)"),
                                     QStringLiteral("DeletePlan")),
            &QToolButton::clicked, this, &TFormWorkPlanUpdate::deleteCurrentPlan);

    // Lines of the current plan.
    m_lines->setTable(QStringLiteral("workplan"));
    m_lines->addCalculatedField(QStringLiteral("产品名称"), [this](const TableModel& model, int row) {
        return m_products->nameOf(model.rowValue(row, QStringLiteral("pmdm")));
    });
    GridColumn product{QStringLiteral("pmdm"), QStringLiteral("品名代码"), 20};
    product.lookup.model = m_products;
    product.lookup.codeField = QStringLiteral("dm");
    product.lookup.listFields = {{QStringLiteral("dm"), QStringLiteral("品名代码"), 12},
                                 {QStringLiteral("mc"), QStringLiteral("品名"), 16},
                                 {QStringLiteral("jldw"), QStringLiteral("计量单位"), 8},
                                 {QStringLiteral("bz"), QStringLiteral("备注"), 16}};
    m_linePane = addPane(m_lines, {product,
                                   {QStringLiteral("产品名称"), QStringLiteral("产品名称"), 10, true},
                                   {QStringLiteral("amount"), QStringLiteral("计划数量"), 19},
                                   {QStringLiteral("memo"), QStringLiteral("备注"), 10}});
    m_linePane->setHeading(QStringLiteral("生产计划明细"));
    DataGrid* lineGrid = m_linePane->grid();
    lineGrid->setObjectName(QStringLiteral("LineGrid"));
    lineGrid->view()->installEventFilter(this);
    PlanColours::colourLines(lineGrid, m_progress);
    RecordNavigator* lineNavigator = m_linePane->navigator();
    lineNavigator->setObjectName(QStringLiteral("LineNavigator"));
    // Lines keep Insert but lose Delete, which is replaced by the button below.
    lineNavigator->setButtons(withoutDelete(true));
    connect(lineNavigator->addButton(QStringLiteral("删除"), QStringLiteral("删除当前的计划明细 (Ctrl+Del)"),
                                     QStringLiteral("DeleteLine")),
            &QToolButton::clicked, this, &TFormWorkPlanUpdate::deleteCurrentLine);

    // Completion of the current line, process by process.
    m_completionPane =
        addPane(m_completion, {{QStringLiteral("gxdm"), QStringLiteral("工序代码"), 23},
                               {QStringLiteral("完成数量"), QStringLiteral("完成数量"), 7},
                               {QStringLiteral("计划数量"), QStringLiteral("计划数量"), 7},
                               {QStringLiteral("完成百分比"), QStringLiteral("完成百分比"), 10}});
    m_completionPane->setHeading(QStringLiteral("完成情况"));
    m_completionPane->grid()->setObjectName(QStringLiteral("CompletionGrid"));
    // The completion rows come from a view, so the grid is read-only and its navigator only
    // browses.
    m_completionPane->grid()->setReadOnly(true);
    m_completionPane->navigator()->setButtons(RecordNavigator::browseButtons());
    PlanColours::colourCompletion(m_completionPane->grid());

    // Plans on the left; lines over their completion on the right.
    arrangePanes(
        PaneArrangement::sideBySide({{m_planPane, 4},
                                     PaneArrangement::stacked({{m_linePane, 3}, {m_completionPane, 2}}, 5)
                                         .named(QStringLiteral("LineSplitter"))}));
    setStatusText(QStringLiteral("提示：红色表示计划已经完成。"));

    // Whatever this window changes, and a refresh, reads the completion again.
    for (TableModel* model : {m_plans, m_lines}) {
        // Any post or delete on plans or lines reloads the progress, so the red rows match what
        // was just saved.
        connect(model, &TableModel::afterPost, this, &TFormWorkPlanUpdate::refreshCompletion);
        connect(model, &TableModel::afterDelete, this, &TFormWorkPlanUpdate::refreshCompletion);
    }
    for (RecordNavigator* navigator : {planNavigator, lineNavigator, m_completionPane->navigator()})
        connect(navigator, &RecordNavigator::refreshed, this, &TFormWorkPlanUpdate::refreshCompletion);
    // The completion is re-read when the current line moves and after a line is posted, as its ID
    // or pmdm may have changed.
    connect(m_lines, &TableModel::currentRowChanged, this, &TFormWorkPlanUpdate::showLineCompletion);
    connect(m_lines, &TableModel::afterPost, this, &TFormWorkPlanUpdate::showLineCompletion);

    // Ties plans.id to lines.ID; each time it follows, the lines belong to the new current plan
    // and showLineCompletion reads their completion.
    auto* link =
        new MasterDetailLink(m_plans, QStringLiteral("id"), m_lines, QStringLiteral("ID"), messages, this);
    connect(link, &MasterDetailLink::followed, this, &TFormWorkPlanUpdate::showLineCompletion);
    // Progress is loaded before the panes open, so the first paint already has its colours.
    refreshCompletion();
    if (!m_planPane->open())
        link->follow();
    // Shows the completion for whatever line is current after opening; with no usable line the
    // completion model is closed.
    showLineCompletion();
    setWindowState(windowState() | Qt::WindowMaximized);
    resize(1100, 640);
}

DataGrid* TFormWorkPlanUpdate::planGrid() const {
    return m_planPane->grid();
}

DataGrid* TFormWorkPlanUpdate::lineGrid() const {
    return m_linePane->grid();
}

DataGrid* TFormWorkPlanUpdate::completionGrid() const {
    return m_completionPane->grid();
}

void TFormWorkPlanUpdate::refreshCompletion() {
    // When loading fails the error is shown and the progress is emptied, so no row is drawn red.
    if (!runShowingErrors(services().messages, [this] { m_progress.load(m_context.dm.ADOConnection1); }))
        m_progress.clear();
    // Only the viewports are repainted; the models are not read again, since the colouring reads
    // m_progress.
    for (DataGrid* grid : {planGrid(), lineGrid()})
        grid->view()->viewport()->update();
}

void TFormWorkPlanUpdate::showLineCompletion() {
    // A line counts only if the model is open, has a current row and is not being inserted, so an
    // unsaved new line shows no completion.
    const bool hasLine =
        m_lines->isOpen() && m_lines->currentRow() >= 0 && m_lines->state() != TableModel::State::Insert;
    if (!hasLine) {
        m_completion->close();
        return;
    }
    runShowingErrors(services().messages, [this] {
        // Selects by the line's plan number and product code: a line with ID "P1" and pmdm "A01"
        // lists the rows of v_jjgz1_tj2 with jhdm "P1" and pmdm "A01".
        m_completion->open(QStringLiteral("select * from v_jjgz1_tj2 where jhdm=:ID and pmdm=:pmdm"),
                           {{QStringLiteral(":ID"), m_lines->value(QStringLiteral("ID"))},
                            {QStringLiteral(":pmdm"), m_lines->value(QStringLiteral("pmdm"))}});
        // The column names of the statement are known once it has been read.
        completionGrid()->setColumns(completionGrid()->columns());
    });
}

void TFormWorkPlanUpdate::deleteCurrentPlan() {
    if (!m_plans->isOpen() || m_plans->currentRow() < 0)
        return;
    Messages& messages = services().messages;
    // The id is read before anything is posted or refreshed, so every message names the plan that
    // was current at the click.
    const QString id = m_plans->value(QStringLiteral("id")).toString();
    runShowingErrors(messages, [&] {
        // A pending edit is posted first, so the check and the delete work on the stored plan.
        if (m_plans->isEditing())
            m_plans->post();
        const QString refused = QStringLiteral("生产计划“%1”已经录入了计件工作量，不能删除!").arg(id);
        DbConnection& db = m_context.dm.ADOConnection1;
        // Checked before asking, so the clerk is never asked to confirm a delete that would be
        // refused.
        if (PlanHasRecords(db, id)) {
            messages.show(refused);
            return;
        }
        if (!messages.ask(QStringLiteral("确实要删除生产计划“%1”及其全部明细吗？").arg(id)))
            return;
        // DeletePlan can still answer HasRecords, for records entered between the check and the
        // delete; the same refusal is shown then.
        if (DeletePlan(db, id) == PlanDeletion::HasRecords)
            messages.show(refused);
        // Reached after a confirmed delete whether it succeeded or was refused, so the list shows
        // what is stored.
        m_plans->refresh();
    });
    // Runs after every path through the lambda, including a refusal, a cancelled question or a
    // failure.
    refreshCompletion();
}

void TFormWorkPlanUpdate::deleteCurrentLine() {
    if (!m_lines->isOpen() || m_lines->currentRow() < 0)
        return;
    // A line being inserted is not stored yet, so it is only cancelled, with no check and no
    // question.
    if (m_lines->state() == TableModel::State::Insert) {
        m_lines->cancel();
        return;
    }
    Messages& messages = services().messages;
    const QString id = m_lines->value(QStringLiteral("ID")).toString();
    const QString pmdm = m_lines->value(QStringLiteral("pmdm")).toString();
    runShowingErrors(messages, [&] {
        // Records are looked up by plan number and product code together.
        if (PlanLineHasRecords(m_context.dm.ADOConnection1, id, pmdm)) {
            messages.show(QStringLiteral("这条计划明细已经录入了计件工作量，不能删除!"));
            return;
        }
        if (!messages.ask(QStringLiteral("确实要删除这条计划明细吗？")))
            return;
        // Deleting through the model fires afterDelete, which also reloads the progress.
        m_lines->deleteCurrent();
    });
    refreshCompletion();
}

void TFormWorkPlanUpdate::sortPlansBy(const QString& field) {
    // Clicks on the computed 部门 or on bz leave the order unchanged.
    if (field == QStringLiteral("部门") || field.compare(QStringLiteral("bz"), Qt::CaseInsensitive) == 0)
        return;
    // Clicking the sorted field again flips it; any other field starts ascending. With "rq DESC",
    // a click on rq gives "rq ASC", another gives "rq DESC", and a click on id gives "id ASC".
    if (!m_sort.startsWith(field, Qt::CaseInsensitive) || m_sort.contains(QStringLiteral(" DESC")))
        m_sort = field + QStringLiteral(" ASC");
    else
        m_sort = field + QStringLiteral(" DESC");
    m_plans->setOrderBy(m_sort);
    // m_sort is already changed when the refresh runs, even if the refresh fails.
    runShowingErrors(services().messages, [this] { m_plans->refresh(); });
}

bool TFormWorkPlanUpdate::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only Ctrl+Del on the plan or line view is handled and consumed; other keys and views go
        // on to ListWindow.
        if (key->key() == Qt::Key_Delete && (key->modifiers() & Qt::ControlModifier)) {
            if (watched == planGrid()->view()) {
                deleteCurrentPlan();
                return true;
            }
            if (watched == lineGrid()->view()) {
                deleteCurrentLine();
                return true;
            }
        }
    }
    return ListWindow::eventFilter(watched, event);
}
