/*
 * Builds the workshop grid over the chejian table, with code, name, manager and remark columns,
 * and opens it at once in the constructor.
 */
#include "TFormCjdmwh.h"

#include "RecordNavigator.h"
#include "ReferenceListModel.h"

TFormCjdmwh::TFormCjdmwh(WindowContext& context, QWidget* parent)
    : TableWindow(context, QStringLiteral("加工车间设置"), QStringLiteral("chejian"),
                  {
                      {QStringLiteral("dm"), QStringLiteral("代码"), 8},
                      {QStringLiteral("mc"), QStringLiteral("名称"), 20},
                      {QStringLiteral("fzr"), QStringLiteral("负责人"), 8},
                      {QStringLiteral("bz"), QStringLiteral("备注"), 52},
                  },
                  parent) {
    setObjectName(QStringLiteral("TFormCjdmwh"));
    // Edits to the table are announced under the Workshops reference list. A delete the navigator
    // refuses shows the message set below.
    AnnounceChanges(table(), ReferenceList::Workshops);
    navigator()->setDeleteRefusedMessage(
        QStringLiteral("如果该车间内存在职工，是不能删除的，否则会造成职工存在于不存在的车间中!"));
    addExportButton(QStringLiteral("导出"), QStringLiteral("导出到电子表格"));
    setStatusText(QStringLiteral("操作提示:按tab键到表格下一个栏目;加号增加;减号删除;对号保存;叉号取消."));
    open();
    resize(720, 460);
}
