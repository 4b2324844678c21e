/*
 * Builds the list of time-work records from v_jsgzl, read in 流水号 order as soon as the window is
 * made, with an export button captioned 输出到xls.
 */
#include "TFormJsgzlcx.h"

TFormJsgzlcx::TFormJsgzlcx(WindowContext& context, QWidget* parent)
    : RecordQueryWindow(
          context, QStringLiteral("计时工作量查询"),
          QStringLiteral("select 职工编号, 姓名, 车间代码, 工作小时数, 小时工资, 有效标志, 备注, "
                         "操作人, 加工日期, 录入日期, 流水号 from v_jsgzl"),
          {{QStringLiteral("职工编号"), QStringLiteral("职工编号"), 10},
           {QStringLiteral("姓名"), QStringLiteral("姓名"), 8},
           {QStringLiteral("车间代码"), QStringLiteral("车间代码"), 8},
           {QStringLiteral("工作小时数"), QStringLiteral("工作小时数"), 8},
           {QStringLiteral("小时工资"), QStringLiteral("小时工资"), 8},
           {QStringLiteral("有效标志"), QStringLiteral("有效标志"), 6},
           {QStringLiteral("备注"), QStringLiteral("备注"), 20},
           {QStringLiteral("操作人"), QStringLiteral("操作人"), 8},
           {QStringLiteral("加工日期"), QStringLiteral("加工日期"), 18},
           {QStringLiteral("录入日期"), QStringLiteral("录入日期"), 18}},
          QStringLiteral("输出到xls"), parent) {
    setObjectName(QStringLiteral("TFormJsgzlcx"));
    // 流水号 is selected only for this ordering; no column shows it.
    setOrderBy(QStringLiteral("流水号"));
    // The rows are read at once, with no filter dialog first.
    requery();
    resize(900, 480);
}
