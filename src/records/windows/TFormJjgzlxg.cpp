/*
 * Builds the piece-work correction list over v_jjgzl, fixed to valid records (有效标志 = 1) entered by
 * the current operator. The filter dialog at the first showing narrows it further in SQL. Delete,
 * correct and double-click go to a PieceWorkListCommands over this window's grid and model. The
 * footer totals 金额 and 数量 and can be recomputed on demand.
 */
#include "TFormJjgzlxg.h"

#include "AppState.h"
#include "DataGrid.h"
#include "PieceWorkListCommands.h"
#include "PieceWorkTotals.h"
#include "QueryModel.h"
#include "RecordNavigator.h"

#include <QTimer>
#include <QToolButton>

namespace {

// These are the fields offered in the opening filter dialog; the navigator's filter adds 数量, 单价
// and 金额 to them.
const QStringList kFilterFields = {
    QStringLiteral("职工编号"), QStringLiteral("生产计划代码"), QStringLiteral("品名代码"),
    QStringLiteral("工序代码"), QStringLiteral("姓名"),         QStringLiteral("车间代码"),
    QStringLiteral("操作人"),   QStringLiteral("录入日期"),     QStringLiteral("加工日期")};

// Pairs each name with itself, so every filter field's name and its shown caption are the same
// column name.
QList<FilterField> filterFields(const QStringList& names) {
    QList<FilterField> fields;
    for (const QString& name : names)
        fields.append({name, name});
    return fields;
}

QList<GridColumn> columns() {
    return {{QStringLiteral("职工编号"), QStringLiteral("职工编号"), 10},
            {QStringLiteral("姓名"), QStringLiteral("姓名"), 8},
            {QStringLiteral("车间名称"), QStringLiteral("车间名称"), 10},
            {QStringLiteral("生产计划代码"), QStringLiteral("生产计划代码"), 12},
            {QStringLiteral("产品名称"), QStringLiteral("产品名称"), 12},
            {QStringLiteral("品名代码"), QStringLiteral("品名代码"), 10},
            {QStringLiteral("工序代码"), QStringLiteral("工序代码"), 8},
            {QStringLiteral("工序名称"), QStringLiteral("工序名称"), 10},
            {QStringLiteral("数量"), QStringLiteral("数量"), 8},
            {QStringLiteral("单价"), QStringLiteral("单价"), 8},
            {QStringLiteral("金额"), QStringLiteral("金额"), 10},
            {QStringLiteral("有效标志"), QStringLiteral("有效标志"), 6},
            {QStringLiteral("操作人"), QStringLiteral("操作人"), 8},
            {QStringLiteral("加工日期"), QStringLiteral("加工日期"), 18},
            {QStringLiteral("录入日期"), QStringLiteral("录入日期"), 18}};
}

} // namespace

TFormJjgzlxg::TFormJjgzlxg(WindowContext& context, QWidget* parent)
    : QueryWindow(context, QStringLiteral("计件工作量修改"), QStringLiteral("select * from v_jjgzl"),
                  columns(), parent) {
    setObjectName(QStringLiteral("TFormJjgzlxg"));
    QueryConditions conditions;
    conditions.add(QStringLiteral("有效标志 = 1"));
    // :czr is bound to the operator's name from the app state once, at construction, so the list
    // holds only that operator's records.
    conditions.add(QStringLiteral("操作人 = :czr"), {{QStringLiteral(":czr"), context.state.operatorName}});
    setConditions(conditions);
    setCurrencyFields({QStringLiteral("单价"), QStringLiteral("金额")});
    // The footer's label sits in the 工序名称 column, with sums under 金额 and 数量 taken from
    // pieceWorkTotalsSource().
    setFooterLabel(QStringLiteral("工序名称"));
    setFooterSums({QStringLiteral("金额"), QStringLiteral("数量")});
    setFooterSource(pieceWorkTotalsSource());
    // kFilterFields is used twice here: once as field and caption pairs, and once as plain names.
    setOpeningSqlFilter(filterFields(kFilterFields), QStringLiteral("万能查询:请录入查找条件"),
                        kFilterFields);
    grid()->setMultiSelect(true);
    setStatusText(QStringLiteral("提示：按住Shift键或者Ctrl键可以多选；点击表格标题可以排序。"));

    m_commands = new PieceWorkListCommands(
        context, grid(), model(), [this] { requery(); }, false, this);
    RecordNavigator* nav = navigator();
    nav->setButtons(RecordNavigator::browseButtons());
    nav->setFilterFields(kFilterFields +
                         QStringList{QStringLiteral("数量"), QStringLiteral("单价"), QStringLiteral("金额")});
    addExportButton(QStringLiteral("输出到excel"), QStringLiteral("把列表输出到Excel"));
    connect(nav->addButton(QStringLiteral("删除&D"), QStringLiteral("删除选中的记录"),
                           QStringLiteral("BitBtnDel")),
            &QToolButton::clicked, m_commands, &PieceWorkListCommands::deleteSelected);
    connect(
        nav->addButton(QStringLiteral("修改&U"), QStringLiteral("修改当前记录"), QStringLiteral("BitBtnXg")),
        &QToolButton::clicked, m_commands, &PieceWorkListCommands::correctCurrent);
    // This button only refreshes the footer; the rows are not read again.
    connect(nav->addButton(QStringLiteral("重新计算合计数"), QStringLiteral("重新计算合计数"),
                           QStringLiteral("BitBtnSum")),
            &QToolButton::clicked, this, [this] { refreshFooter(); });
    connect(grid(), &DataGrid::doubleClicked, m_commands, &PieceWorkListCommands::correctCurrent);
}

void TFormJjgzlxg::showEvent(QShowEvent* event) {
    QueryWindow::showEvent(event);
    // m_opened keeps the filter dialog to the first showing; later showings do not ask again.
    if (m_opened)
        return;
    m_opened = true;
    // The filter dialog comes up once the window is on screen.
    QTimer::singleShot(0, this, [this] { open(); });
}
