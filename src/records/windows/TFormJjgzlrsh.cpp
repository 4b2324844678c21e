/*
 * Builds the piece-work review window. The left pane lists the rows of errorworkplan read on
 * ADOConnection2. The right pane lists the v_jjgzl records that match the current left row by
 * plan, product and process code. review() finds the over-recorded processes on ADOConnection1,
 * writes them through ADOConnection2 and requeries the left pane. It runs once just after
 * construction, on the 重新审核 button, and from the lambda given to the PieceWorkListCommands that
 * corrects and deletes the right pane's records.
 */
#include "TFormJjgzlrsh.h"

#include "DataGrid.h"
#include "DbError.h"
#include "Messages.h"
#include "PieceWorkListCommands.h"
#include "QueryModel.h"
#include "QueryPane.h"
#include "RecordNavigator.h"
#include "ReferenceListModel.h"
#include "ReviewCheck.h"
#include "ShowErrors.h"
#include "TDataModule1.h"
#include "WaitCursor.h"

#include <QTabBar>
#include <QTimer>
#include <QToolButton>

namespace {

// Builds a reference-name column over the given list, always passing false as
// ReferenceNameColumn's last argument, so both panes build such columns alike.
GridColumn named(ReferenceListModel* list, const QString& field, const QString& title, int width) {
    return ReferenceNameColumn(list, field, title, width, false);
}

} // namespace

TFormJjgzlrsh::TFormJjgzlrsh(WindowContext& context, QWidget* parent)
    : ListWindow(
          context.services,
          QStringLiteral("计件工资录入审核(用于审核录入数量是否超出计划数量，如果超出，则可能录入有误。)"),
          parent),
      m_context(context), m_products(new ReferenceListModel(context, ReferenceList::Products, this)),
      m_workshops(new ReferenceListModel(context, ReferenceList::Workshops, this)) {
    setObjectName(QStringLiteral("TFormJjgzlrsh"));
    // The window is one page of a page control: its tab names it.
    auto* page = new QTabBar(this);
    page->setObjectName(QStringLiteral("PageTitle"));
    page->addTab(QStringLiteral("生产计划录入数量审核"));
    page->setDrawBase(true);
    addAbovePanes(page);
    // The left pane reads on ADOConnection2, the same connection review() writes errorworkplan
    // through, so its requery shows what the last review wrote.
    m_lines = addQueryPane(context.dm.ADOConnection2, QStringLiteral("select * from errorworkplan"),
                           {{QStringLiteral("WorkPlanID"), QStringLiteral("计划代码"), 10},
                            named(m_products, QStringLiteral("pmdm"), QStringLiteral("品名"), 12),
                            {QStringLiteral("gxdm"), QStringLiteral("工序代码"), 8},
                            {QStringLiteral("gxmc"), QStringLiteral("工序"), 10},
                            {QStringLiteral("jhsl"), QStringLiteral("计划数量"), 8},
                            {QStringLiteral("lrsl"), QStringLiteral("录入数量"), 8}});
    m_lines->setHeading(QStringLiteral("录入数量超出计划数量的各生产计划"));
    m_lines->setReadWhole(true);
    // The detail narrows by product as well, so the records of another
    // product of the plan with the same process code stay out.
    m_records = addQueryPane(context.dm.ADOConnection1,
                             QStringLiteral("select * from v_jjgzl where 生产计划代码=:id and 品名代码=:pmdm "
                                            "and 工序代码=:gxdm"),
                             {{QStringLiteral("职工编号"), QStringLiteral("职工编号"), 10},
                              {QStringLiteral("姓名"), QStringLiteral("姓名"), 8},
                              {QStringLiteral("加工日期"), QStringLiteral("加工日期"), 18},
                              named(m_workshops, QStringLiteral("车间代码"), QStringLiteral("车间代码"), 10),
                              {QStringLiteral("数量"), QStringLiteral("数量"), 8},
                              {QStringLiteral("单价"), QStringLiteral("单价"), 8},
                              {QStringLiteral("金额"), QStringLiteral("金额"), 10},
                              {QStringLiteral("有效标志"), QStringLiteral("有效标志"), 6},
                              {QStringLiteral("操作人"), QStringLiteral("录入员"), 8},
                              {QStringLiteral("录入日期"), QStringLiteral("录入日期"), 18}});
    m_records->setHeading(QStringLiteral("对应的计件工资录入明细"));
    // Multi-select lets 删除&D hand several records at once to deleteSelected.
    m_records->grid()->setMultiSelect(true);
    m_records->setCurrencyFields({QStringLiteral("单价"), QStringLiteral("金额")});
    // Each move on the left binds :id, :pmdm and :gxdm from the current row's WorkPlanID, pmdm and
    // gxdm. For example, a row with plan P1, product A and process 03 shows only records carrying
    // those three codes.
    m_records->followMaster(m_lines, {{QStringLiteral("WorkPlanID"), QStringLiteral(":id")},
                                      {QStringLiteral("pmdm"), QStringLiteral(":pmdm")},
                                      {QStringLiteral("gxdm"), QStringLiteral(":gxdm")}});
    // The two panes sit side by side and share the width equally.
    splitPanes(Qt::Horizontal, {1, 1});

    m_lines->navigator()->setButtons(RecordNavigator::browseButtons());
    m_records->navigator()->setButtons(RecordNavigator::browseButtons());
    // The commands get the records pane's grid and model, so correct and delete act on the
    // right-hand rows. The lambda reviews, which requeries the left pane, and only then requeries
    // the right pane.
    m_commands = new PieceWorkListCommands(
        context, m_records->grid(), m_records->model(),
        [this] {
            // A correction or delete can end a line's excess: review again.
            review();
            m_records->requery();
        },
        true, this);
    connect(m_lines->navigator()->addButton(QStringLiteral("重新审核"), QStringLiteral("重新审核录入数量"),
                                            QStringLiteral("BitBtnReview")),
            &QToolButton::clicked, this, [this] {
                review();
                // Asked again, an empty list needs saying: nothing is over plan.
                if (m_lines->model()->rowCount() == 0)
                    m_context.services.messages.show(
                        QStringLiteral("没有发现录入数量超出计划数量的生产计划。"));
            });
    RecordNavigator* nav = m_records->navigator();
    connect(
        nav->addButton(QStringLiteral("修改&U"), QStringLiteral("修改当前记录"), QStringLiteral("BitBtnXg")),
        &QToolButton::clicked, m_commands, &PieceWorkListCommands::correctCurrent);
    connect(nav->addButton(QStringLiteral("删除&D"), QStringLiteral("删除选中的记录"),
                           QStringLiteral("BitBtnDel")),
            &QToolButton::clicked, m_commands, &PieceWorkListCommands::deleteSelected);
    connect(m_records->grid(), &DataGrid::doubleClicked, m_commands, &PieceWorkListCommands::correctCurrent);
    // A zero timer defers the first review to the event loop, after the constructor has returned.
    // At opening an empty result stays silent, unlike after 重新审核.
    QTimer::singleShot(0, this, &TFormJjgzlrsh::review);
}

void TFormJjgzlrsh::review() {
    // The wait cursor lasts for the whole method, the requery included.
    WaitCursor wait;
    // The find on ADOConnection1 feeds the write through ADOConnection2, wrapped so that a failure
    // is reported through the window's messages.
    runShowingErrors(m_context.services.messages, [this] {
        WriteErrorWorkPlan(m_context.dm.ADOConnection2,
                           FindOverRecordedProcesses(m_context.dm.ADOConnection1));
    });
    m_lines->requery();
}
