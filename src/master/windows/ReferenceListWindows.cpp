/*
 * Defines the reference-list windows on TableWindow. The bank, native-place and job-type tables
 * are edited, and each announces its list's changes so that models elsewhere read again. The
 * nationality table is only browsed and exported. The editing windows post or drop a pending row
 * when closed.
 */
#include "ReferenceListWindows.h"

#include "DataGrid.h"
#include "ModelRoles.h"
#include "RecordNavigator.h"
#include "ReferenceListModel.h"
#include "ShowErrors.h"
#include "TDataModule1.h"
#include "TableModel.h"

namespace {

// The job type's gx column stores the id of a common process and drops down that model's id and
// name.
GridColumn process(ReferenceListModel* processes) {
    GridColumn column{QStringLiteral("gx"), QStringLiteral("对应工序代码"), 30};
    column.lookup.model = processes;
    column.lookup.codeField = QStringLiteral("id");
    column.lookup.listFields = {{QStringLiteral("id"), QStringLiteral("工序代码"), 12},
                                {QStringLiteral("name"), QStringLiteral("工序名称"), 30}};
    return column;
}

} // namespace

TFormBank::TFormBank(WindowContext& context, QWidget* parent)
    : TableWindow(context, QStringLiteral("银行设置"), QStringLiteral("bank"),
                  {{QStringLiteral("id"), QStringLiteral("编号"), 10},
                   {QStringLiteral("name"), QStringLiteral("名称"), 50}},
                  parent) {
    setObjectName(QStringLiteral("TFormBank"));
    // Any post or delete here makes every Banks model that follows changes read again.
    AnnounceChanges(table(), ReferenceList::Banks);
    setClosePolicy(ClosePolicy::PostOrDrop);
    navigator()->setDeleteRefusedMessage(
        QStringLiteral("如果已经存在职工的开户银行为您所要删除的银行，则不允许删除！"));
    open();
    resize(560, 420);
}

TFormJg::TFormJg(WindowContext& context, QWidget* parent)
    : TableWindow(context, QStringLiteral("籍贯代码表设置"), QStringLiteral("jg"),
                  {{QStringLiteral("id"), QStringLiteral("编号"), 10},
                   {QStringLiteral("name"), QStringLiteral("名称"), 30}},
                  parent) {
    setObjectName(QStringLiteral("TFormJg"));
    AnnounceChanges(table(), ReferenceList::NativePlaces);
    setClosePolicy(ClosePolicy::PostOrDrop);
    navigator()->setDeleteRefusedMessage(
        QStringLiteral("如果存在这个籍贯的职工，那么这个籍贯就不能被删除！"));
    open();
    resize(460, 420);
}

TFormGwgz::TFormGwgz(WindowContext& context, QWidget* parent)
    : TableWindow(context, QStringLiteral("岗位工种设置"), QStringLiteral("gwgz"), {}, parent),
      m_processes(new ReferenceListModel(context, ReferenceList::CommonProcesses, this)) {
    setObjectName(QStringLiteral("TFormGwgz"));
    AnnounceChanges(table(), ReferenceList::JobTypes);
    setClosePolicy(ClosePolicy::PostOrDrop);
    // 工序名称 follows the stored process code; a code whose process was
    // deleted shows nothing.
    ReferenceListModel* processes = m_processes;
    table()->addCalculatedField(QStringLiteral("gxmc"),
                                [processes](const TableModel& model, int row) -> QVariant {
                                    const QString code = model.rowValue(row, QStringLiteral("gx")).toString();
                                    // Looks the name up among the rows the model last read, so no
                                    // query runs per row; an empty code shows nothing without a
                                    // lookup.
                                    return code.isEmpty() ? QVariant() : processes->nameOf(code);
                                });
    // The base constructor was given no columns; they are set here, with gxmc shown beside the
    // stored code.
    grid()->setColumns({{QStringLiteral("id"), QStringLiteral("编号"), 3},
                        {QStringLiteral("name"), QStringLiteral("名称"), 18},
                        process(m_processes),
                        {QStringLiteral("gxmc"), QStringLiteral("工序名称"), 31, true}});
    setStatusText(QStringLiteral("提示：工种对应的工序可以用于绑定职工主要操作的工序。"));
    open();
    resize(880, 460);
}

TFormMzdm::TFormMzdm(WindowContext& context, QWidget* parent)
    : TableWindow(context, QStringLiteral("民族代码表"), QStringLiteral("mz"),
                  {{QStringLiteral("id"), QStringLiteral("代码"), 8},
                   {QStringLiteral("name"), QStringLiteral("民族"), 17}},
                  parent) {
    setObjectName(QStringLiteral("TFormMzdm"));
    // Both the table and the grid are made read-only, and the navigator keeps only its browse
    // buttons; no AnnounceChanges is set because this window does not edit.
    table()->setReadOnly(true);
    grid()->setReadOnly(true);
    navigator()->setButtons(RecordNavigator::browseButtons());
    addExportButton(QStringLiteral("导出"), QStringLiteral("导出到电子表格"));
    open();
    resize(360, 520);
}
