/*
 * Opens a grid over the workproc table that holds each common process's code, name and reference
 * piece price. The grid sorts when a title is clicked and has an export button.
 */
#include "TFormCygxsz.h"

#include "DataGrid.h"
#include "ReferenceListModel.h"

TFormCygxsz::TFormCygxsz(WindowContext& context, QWidget* parent)
    : TableWindow(context,
                  QStringLiteral("常用工序设置(用途: 1 方便在具体的设置工作; 2 工种对应工序在这里设置)"),
                  QStringLiteral("workproc"),
                  {
                      {QStringLiteral("id"), QStringLiteral("工序编码"), 30},
                      {QStringLiteral("name"), QStringLiteral("名称"), 50},
                      {QStringLiteral("ckdj"), QStringLiteral("参考计件单价(元)"), 20},
                  },
                  parent) {
    setObjectName(QStringLiteral("TFormCygxsz"));
    // Changes are announced under CommonProcesses, the list that TFormCpgxsz's process drop-down
    // is built from.
    AnnounceChanges(table(), ReferenceList::CommonProcesses);
    grid()->setTitleSorting(true);
    addExportButton(QStringLiteral("导出"), QStringLiteral("导出到电子表"));
    setStatusText(QStringLiteral("提示：如果小数点打不上，请关闭中文输入法。双击表格标题可以排序."));
    open();
    resize(820, 480);
}
