/*
 * Builds the deduction and overtime query window on RecordQueryWindow. It selects every column of
 * v_kkjb, captions nine of them, and names an export button. The rows are ordered by 流水号 and
 * fetched once while the window is constructed.
 */
#include "TFormKkjbcx.h"

TFormKkjbcx::TFormKkjbcx(WindowContext& context, QWidget* parent)
    : RecordQueryWindow(context, QStringLiteral("扣款加班查询"), QStringLiteral("select * from v_kkjb"),
                        {{QStringLiteral("职工编号"), QStringLiteral("职工编号"), 10},
                         {QStringLiteral("姓名"), QStringLiteral("姓名"), 8},
                         {QStringLiteral("车间代码"), QStringLiteral("车间代码"), 8},
                         {QStringLiteral("金额"), QStringLiteral("金额"), 10},
                         {QStringLiteral("有效标志"), QStringLiteral("有效标志"), 6},
                         {QStringLiteral("备注"), QStringLiteral("备注"), 24},
                         {QStringLiteral("操作人"), QStringLiteral("操作人"), 8},
                         {QStringLiteral("工作日期"), QStringLiteral("工作日期"), 18},
                         {QStringLiteral("录入日期"), QStringLiteral("录入日期"), 18}},
                        QStringLiteral("输出到excel"), parent) {
    setObjectName(QStringLiteral("TFormKkjbcx"));
    // The order is set before requery(), so the first fetch already uses it.
    setOrderBy(QStringLiteral("流水号"));
    requery();
    resize(900, 480);
}
