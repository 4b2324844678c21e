/*
 * Builds the deduction and overtime correction window on ValidRecordsWindow, over the view v_kkjb
 * and the table kkjb, with an empty extra condition. Export and delete buttons are added to the
 * navigator. Delete is also offered as an action in the grid's context menu, and both routes go to
 * deleteCurrent. open() then receives seven field pairs, starting with 工作日期.
 */
#include "TFormKkjbxg.h"

#include "DataGrid.h"
#include "ListPane.h"
#include "RecordNavigator.h"

#include <QAction>
#include <QTableView>
#include <QToolButton>

TFormKkjbxg::TFormKkjbxg(WindowContext& context, QWidget* parent)
    : ValidRecordsWindow(context, QStringLiteral("扣款加班修改"), QStringLiteral("v_kkjb"),
                         QStringLiteral("kkjb"), {},
                         {{QStringLiteral("职工编号"), QStringLiteral("职工编号"), 10, true},
                          {QStringLiteral("姓名"), QStringLiteral("姓名"), 8, true},
                          {QStringLiteral("车间代码"), QStringLiteral("车间代码"), 12},
                          {QStringLiteral("金额"), QStringLiteral("金额"), 10},
                          {QStringLiteral("有效标志"), QStringLiteral("有效标志"), 6, true},
                          {QStringLiteral("备注"), QStringLiteral("备注"), 24},
                          {QStringLiteral("操作人"), QStringLiteral("操作人"), 8, true},
                          {QStringLiteral("工作日期"), QStringLiteral("工作日期"), 18},
                          {QStringLiteral("录入日期"), QStringLiteral("录入日期"), 18, true}},
                         parent) {
    setObjectName(QStringLiteral("TFormKkjbxg"));
    RecordNavigator* navigator = pane()->navigator();
    connect(navigator->addButton(QStringLiteral("输出到excel"), QStringLiteral("把表格输出到电子表格"),
                                 QStringLiteral("ExportButton")),
            &QToolButton::clicked, this, [this] { exportToExcel(pane()); });
    connect(navigator->addButton(QStringLiteral("删除"), QStringLiteral("删除当前的记录"),
                                 QStringLiteral("DeleteButton")),
            &QToolButton::clicked, this, &TFormKkjbxg::deleteCurrent);
    // The grid's pop-up menu offers the delete as well.
    QTableView* view = pane()->grid()->view();
    // The action is parented to the view, so it lives exactly as long as the grid.
    auto* remove = new QAction(QStringLiteral("删除"), view);
    remove->setObjectName(QStringLiteral("DeleteAction"));
    connect(remove, &QAction::triggered, this, &TFormKkjbxg::deleteCurrent);
    view->addAction(remove);
    // ActionsContextMenu makes the view's right-click menu list the actions added to it, this
    // delete among them.
    view->setContextMenuPolicy(Qt::ActionsContextMenu);
    setStatusText(QStringLiteral("提示：双击备注字段可以编辑备注。"));
    resize(900, 480);
    open({{QStringLiteral("工作日期"), QStringLiteral("工作日期")},
          {QStringLiteral("职工编号"), QStringLiteral("职工编号")},
          {QStringLiteral("姓名"), QStringLiteral("姓名")},
          {QStringLiteral("车间代码"), QStringLiteral("车间代码")},
          {QStringLiteral("备注"), QStringLiteral("备注")},
          {QStringLiteral("操作人"), QStringLiteral("操作人")},
          {QStringLiteral("录入日期"), QStringLiteral("录入日期")}});
}
