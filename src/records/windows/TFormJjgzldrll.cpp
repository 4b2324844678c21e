/*
 * Lists the signed-in operator's records from v_jjgzl whose 有效标志 is 1 and whose 录入日期 falls on
 * today, with a footer summing 金额. Buttons correct, delete, recompute or refresh. Row actions go
 * through a PieceWorkListCommands object that shares the grid and model and calls back into
 * requery(). The query is opened as soon as the window is constructed.
 */
#include "TFormJjgzldrll.h"

#include "AppState.h"
#include "DataGrid.h"
#include "PieceWorkListCommands.h"
#include "PieceWorkTotals.h"
#include "QueryModel.h"
#include "RecordNavigator.h"
#include "ReferenceListModel.h"

#include <QDateTime>
#include <QToolButton>

namespace {

// The workshop and product columns are built by PieceWorkNameLists helpers, while the rest are
// plain entries; 数量 and 金额 get the captions 完成数量 and 应发金额.
QList<GridColumn> columns(const PieceWorkNameLists& names) {
    return {{QStringLiteral("职工编号"), QStringLiteral("职工编号"), 10},
            {QStringLiteral("姓名"), QStringLiteral("姓名"), 8},
            names.workshopName(QStringLiteral("车间代码"), QStringLiteral("车间代码"), 10),
            {QStringLiteral("生产计划代码"), QStringLiteral("生产计划代码"), 12},
            names.productName(QStringLiteral("品名代码"), QStringLiteral("品名代码"), 12),
            {QStringLiteral("工序代码"), QStringLiteral("工序代码"), 8},
            {QStringLiteral("数量"), QStringLiteral("完成数量"), 8},
            {QStringLiteral("单价"), QStringLiteral("单价"), 8},
            {QStringLiteral("金额"), QStringLiteral("应发金额"), 10},
            {QStringLiteral("有效标志"), QStringLiteral("有效标志"), 6},
            {QStringLiteral("操作人"), QStringLiteral("操作人"), 8},
            {QStringLiteral("加工日期"), QStringLiteral("加工日期"), 18}};
}

} // namespace

// Delegating constructor: the name lists must exist before the QueryWindow base is built, because
// columns(names) is evaluated in its initializer.
TFormJjgzldrll::TFormJjgzldrll(WindowContext& context, QWidget* parent)
    : TFormJjgzldrll(context, PieceWorkNameLists(context, nullptr), parent) {}

TFormJjgzldrll::TFormJjgzldrll(WindowContext& context, const PieceWorkNameLists& names, QWidget* parent)
    : QueryWindow(context, QStringLiteral("当日计件工作量浏览"), QStringLiteral("select * from v_jjgzl"),
                  columns(names), parent) {
    setObjectName(QStringLiteral("TFormJjgzldrll"));
    // The lists were created with a nullptr parent, so they are reparented here to be deleted
    // together with this window.
    names.workshops->setParent(this);
    names.products->setParent(this);
    const QDate today = QDate::currentDate();
    QueryConditions conditions;
    conditions.add(QStringLiteral("有效标志 = 1"));
    conditions.add(QStringLiteral("操作人 = :czr"), {{QStringLiteral(":czr"), context.state.operatorName}});
    // Half-open range from today's midnight up to tomorrow's midnight: a record entered at
    // 23:59:59 today counts, one at 00:00:00 tomorrow does not.
    conditions.add(QStringLiteral("录入日期 >= :from and 录入日期 < :to"),
                   {{QStringLiteral(":from"), QDateTime(today, QTime(0, 0))},
                    {QStringLiteral(":to"), QDateTime(today.addDays(1), QTime(0, 0))}});
    setConditions(conditions);
    setCurrencyFields({QStringLiteral("单价"), QStringLiteral("金额")});
    setFooterLabel(QStringLiteral("单价"));
    setFooterSums({QStringLiteral("金额")});
    setFooterSource(pieceWorkTotalsSource());
    grid()->setMultiSelect(true);
    grid()->setToolTip(QStringLiteral("提示：点击标题可以排序"));

    // The callback lets a correction or deletion reread the list; the false flag is passed to
    // PieceWorkListCommands as it stands.
    m_commands = new PieceWorkListCommands(
        context, grid(), model(), [this] { requery(); }, false, this);
    RecordNavigator* nav = navigator();
    nav->setButtons(RecordNavigator::browseButtons());
    nav->setFilterTitle(QStringLiteral("提示:gzrq表示加工日期,lrrq表示录入日期,他们可以实现日历选择。"));
    addExportButton(QStringLiteral("输出到excel"), QStringLiteral("把列表输出到Excel"));
    connect(
        nav->addButton(QStringLiteral("修改&U"), QStringLiteral("修改当前记录"), QStringLiteral("BitBtnXg")),
        &QToolButton::clicked, m_commands, &PieceWorkListCommands::correctCurrent);
    connect(nav->addButton(QStringLiteral("删除&D"), QStringLiteral("删除选中的记录"),
                           QStringLiteral("BitBtnDel")),
            &QToolButton::clicked, m_commands, &PieceWorkListCommands::deleteSelected);
    connect(nav->addButton(QStringLiteral("金额重算"), QStringLiteral("重新读取记录"),
                           QStringLiteral("BitBtnCalc")),
            &QToolButton::clicked, this, [this] { requery(); });
    connect(nav->addButton(QStringLiteral("刷新&R"), QStringLiteral("重新读取记录"),
                           QStringLiteral("BitBtnRefresh")),
            &QToolButton::clicked, this, [this] { requery(); });
    // Double-clicking a row runs the same correction as the 修改 button.
    connect(grid(), &DataGrid::doubleClicked, m_commands, &PieceWorkListCommands::correctCurrent);
    open();
}
