/*
 * Builds the simple code-table windows on TableWindow: banks, native places, job types and
 * nationalities. codeList gives each window a TableModel over its table on the main connection,
 * and the window owns it. Each constructor names the window, sets the grid columns, shows the
 * table and sets a size. The bank, native place and job type windows use the PostOrDrop close
 * policy. The nationality list is read-only with browse buttons. The job type window also reads
 * the process list once, to feed a drop-down on its gx column and a computed process name.
 */
#include "ReferenceListWindows.h"

#include "DataGrid.h"
#include "DbError.h"
#include "Messages.h"
#include "ModelRoles.h"
#include "QueryModel.h"
#include "RecordNavigator.h"
#include "TDataModule1.h"
#include "TableModel.h"

namespace {

// The model is given only its table here. Its parent is owner, so it is destroyed with the window.
TableModel* codeList(TDataModule1& dm, const QString& table, QObject* owner) {
    auto* model = new TableModel(dm.ADOConnection1, owner);
    model->setTable(table);
    return model;
}

} // namespace

TFormBank::TFormBank(WindowContext& context, QWidget* parent)
    : TableWindow(context.services, QStringLiteral("银行设置"), parent), m_table(codeList(context.dm, QStringLiteral("bank"), this)) {
    setObjectName(QStringLiteral("TFormBank"));
    setClosePolicy(ClosePolicy::PostOrDrop);
    grid()->setColumns({{QStringLiteral("id"), QStringLiteral("编号"), 10},
                        {QStringLiteral("name"), QStringLiteral("名称"), 50}});
    showTable(m_table);
    navigator()->setDeleteRefusedMessage(
        QStringLiteral("如果已经存在职工的开户银行为您所要删除的银行，则不允许删除！"));
    resize(560, 420);
}

TFormJg::TFormJg(WindowContext& context, QWidget* parent)
    : TableWindow(context.services, QStringLiteral("籍贯代码表设置"), parent), m_table(codeList(context.dm, QStringLiteral("jg"), this)) {
    setObjectName(QStringLiteral("TFormJg"));
    setClosePolicy(ClosePolicy::PostOrDrop);
    grid()->setColumns({{QStringLiteral("id"), QStringLiteral("编号"), 10},
                        {QStringLiteral("name"), QStringLiteral("名称"), 30}});
    showTable(m_table);
    navigator()->setDeleteRefusedMessage(QStringLiteral("如果存在这个籍贯的职工，那么这个籍贯就不能被删除！"));
    resize(460, 420);
}

TFormGwgz::TFormGwgz(WindowContext& context, QWidget* parent)
    : TableWindow(context.services, QStringLiteral("岗位工种设置"), parent), m_table(codeList(context.dm, QStringLiteral("gwgz"), this)),
      m_processes(new QueryModel(context.dm.ADOConnection1, this)) {
    setObjectName(QStringLiteral("TFormGwgz"));
    setClosePolicy(ClosePolicy::PostOrDrop);
    // A failed read of the process list is shown as a message, and the window still opens.
    try {
        m_processes->open(QStringLiteral("select id,name from workproc"));
        m_processes->fetchAll();
    } catch (const DbError& e) {
        context.services.messages.show(e.text());
    }
    // 工序名称 follows the stored process code; a code whose process was
    // deleted shows nothing.
    QueryModel* processes = m_processes;
    // The name is worked out per row by a linear scan. For example, gx "03" returns the name
    // column of the first process whose id reads "03". An empty code returns null without
    // scanning.
    m_table->addCalculatedField(QStringLiteral("gxmc"), [processes](const TableModel& model, int row) -> QVariant {
        const QString code = model.rowValue(row, QStringLiteral("gx")).toString();
        if (code.isEmpty())
            return QVariant();
        for (int r = 0; r < processes->rowCount(); ++r)
            if (processes->index(r, 0).data(ModelRoles::RawValue).toString() == code)
                return processes->index(r, 1).data(ModelRoles::RawValue);
        return QVariant();
    });
    // gx is edited through a drop-down over the process list. It stores the chosen id and lists id
    // and name.
    GridColumn process{QStringLiteral("gx"), QStringLiteral("对应工序代码"), 30};
    process.lookup.model = m_processes;
    process.lookup.codeField = QStringLiteral("id");
    process.lookup.listFields = {{QStringLiteral("id"), QStringLiteral("工序代码"), 12},
                                 {QStringLiteral("name"), QStringLiteral("工序名称"), 30}};
    // gxmc is not a stored column; it comes from the calculated field added above.
    grid()->setColumns({{QStringLiteral("id"), QStringLiteral("编号"), 3},
                        {QStringLiteral("name"), QStringLiteral("名称"), 18},
                        process,
                        {QStringLiteral("gxmc"), QStringLiteral("工序名称"), 31, true}});
    showTable(m_table);
    setStatusText(QStringLiteral("提示：工种对应的工序可以用于绑定职工主要操作的工序。"));
    resize(880, 460);
}

TFormMzdm::TFormMzdm(WindowContext& context, QWidget* parent)
    : TableWindow(context.services, QStringLiteral("民族代码表"), parent), m_table(codeList(context.dm, QStringLiteral("mz"), this)) {
    setObjectName(QStringLiteral("TFormMzdm"));
    // Model and grid are both read-only, and the navigator shows only browse buttons, so the list
    // can be viewed and exported but not edited here.
    m_table->setReadOnly(true);
    grid()->setReadOnly(true);
    grid()->setColumns({{QStringLiteral("id"), QStringLiteral("代码"), 8},
                        {QStringLiteral("name"), QStringLiteral("民族"), 17}});
    showTable(m_table);
    navigator()->setButtons(RecordNavigator::browseButtons());
    addExportButton(QStringLiteral("导出"), QStringLiteral("导出到电子表格"));
    resize(360, 520);
}
