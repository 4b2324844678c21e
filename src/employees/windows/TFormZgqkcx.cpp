/*
 * Read-only query window over the zgqk table. The constructor builds one list pane with fourteen
 * named columns, adds three export buttons to its navigator, reads the table once and then
 * reapplies the grid's columns, which the grid can only match after the read. Sorting is by a
 * click on a column title, and every export works from a snapshot of the grid as shown.
 */
#include "TFormZgqkcx.h"

#include "DataGrid.h"
#include "EnterMovesFocus.h"
#include "GridExport.h"
#include "ListPane.h"
#include "QueryModel.h"
#include "RecordNavigator.h"
#include "ShowErrors.h"
#include "TDataModule1.h"

#include <QToolButton>

TFormZgqkcx::TFormZgqkcx(WindowContext& context, QWidget* parent)
    : ListWindow(context.services, QStringLiteral("职工基本情况查询"), parent),
      m_employees(new QueryModel(context.dm.ADOConnection1, this)) {
    setObjectName(QStringLiteral("TFormZgqkcx"));
    // Fourteen zgqk fields, each named by its field name with a caption and width; the select
    // below reads the same fourteen fields.
    ListPane* pane = addPane(m_employees, {{QStringLiteral("bh"), QStringLiteral("编号"), 8, true},
                                           {QStringLiteral("xm"), QStringLiteral("姓名"), 8, true},
                                           {QStringLiteral("xb"), QStringLiteral("性别"), 3, true},
                                           {QStringLiteral("sr"), QStringLiteral("出生日期"), 11, true},
                                           {QStringLiteral("sfzh"), QStringLiteral("身份证号"), 18, true},
                                           {QStringLiteral("jtzz"), QStringLiteral("家庭住址"), 15, true},
                                           {QStringLiteral("gzsj"), QStringLiteral("聘用时间"), 10, true},
                                           {QStringLiteral("gddh"), QStringLiteral("固定电话"), 12, true},
                                           {QStringLiteral("yddh"), QStringLiteral("移动电话"), 15, true},
                                           {QStringLiteral("yb"), QStringLiteral("邮编"), 6, true},
                                           {QStringLiteral("mz"), QStringLiteral("民族"), 6, true},
                                           {QStringLiteral("zt"), QStringLiteral("状态"), 6, true},
                                           {QStringLiteral("bz"), QStringLiteral("备注"), 10, true},
                                           {QStringLiteral("cjdm"), QStringLiteral("车间代码"), 7, true}});
    DataGrid* list = pane->grid();
    list->setObjectName(QStringLiteral("EmployeeGrid"));
    list->setReadOnly(true);
    // A click on a column title sorts the rows.
    list->setTitleSorting(true);
    RecordNavigator* navigator = pane->navigator();
    navigator->setButtons(RecordNavigator::browseButtons());
    UiServices& services = context.services;
    // Excel export goes through ListWindow's exportToExcel with this pane.
    connect(navigator->addButton(QStringLiteral("输出到excel"), QStringLiteral("输出到excel"),
                                 QStringLiteral("ExportExcel")),
            &QToolButton::clicked, this, [this, pane] { exportToExcel(pane); });
    // HTML export works on a snapshot of the grid, so it has the grid's columns and order, and
    // uses the window title.
    connect(navigator->addButton(QStringLiteral("输出到html"), QStringLiteral("输出到html"),
                                 QStringLiteral("ExportHtml")),
            &QToolButton::clicked, this, [this, list, &services] {
                ExportGridHtml(list->snapshot(), services.shell, services.messages, windowTitle());
            });
    // Text export works the same way but takes no title.
    connect(navigator->addButton(QStringLiteral("输出到文本"), QStringLiteral("输出到文本"),
                                 QStringLiteral("ExportText")),
            &QToolButton::clicked, this,
            [list, &services] { ExportGridText(list->snapshot(), services.shell, services.messages); });
    EnterMovesFocus::install(this);
    // A read error is shown to the clerk and the window is still built, with an empty list.
    runShowingErrors(services.messages, [this] {
        m_employees->open(
            QStringLiteral("select bh, xm, xb, sr, sfzh, jtzz, gzsj, gddh, yddh, yb, mz, zt, bz, cjdm "
                           "from zgqk"));
    });
    // The grid knows the statement's columns once it has been read.
    list->setColumns(list->columns());
    setWindowState(windowState() | Qt::WindowMaximized);
    resize(1100, 640);
}

// Finds the grid by the object name given in the constructor.
DataGrid* TFormZgqkcx::grid() const {
    return findChild<DataGrid*>(QStringLiteral("EmployeeGrid"));
}
