/*
 * Workshop table window: a TableModel over chejian on the main connection, shown in a four-column
 * grid with an export button. The navigator's refused-delete text warns about workshops that still
 * hold employees.
 */
#include "TFormCjdmwh.h"

#include "DataGrid.h"
#include "RecordNavigator.h"
#include "TDataModule1.h"
#include "TableModel.h"

TFormCjdmwh::TFormCjdmwh(WindowContext& context, QWidget* parent)
    : TableWindow(context.services, QStringLiteral("加工车间设置"), parent),
      m_table(new TableModel(context.dm.ADOConnection1, this)) {
    setObjectName(QStringLiteral("TFormCjdmwh"));
    // No close policy is set here, unlike the code lists, so TableWindow's default applies.
    m_table->setTable(QStringLiteral("chejian"));
    grid()->setColumns({
        {QStringLiteral("dm"), QStringLiteral("代码"), 8},
        {QStringLiteral("mc"), QStringLiteral("名称"), 20},
        {QStringLiteral("fzr"), QStringLiteral("负责人"), 8},
        {QStringLiteral("bz"), QStringLiteral("备注"), 52},
    });
    showTable(m_table);
    navigator()->setDeleteRefusedMessage(
        QStringLiteral("如果该车间内存在职工，是不能删除的，否则会造成职工存在于不存在的车间中!"));
    addExportButton(QStringLiteral("导出"), QStringLiteral("导出到电子表格"));
    setStatusText(QStringLiteral("操作提示:按tab键到表格下一个栏目;加号增加;减号删除;对号保存;叉号取消."));
    resize(720, 460);
}
