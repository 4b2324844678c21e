/*
 * Builds a browse-only query window over V_jjgzl1 with thirteen columns, showing 单价 and 金额 as
 * currency and a footer, labelled in the 职工编号 column, that sums 数量 and 金额 from the piece-work
 * totals source. The seven kFilterFields become filter fields handed to setOpeningSqlFilter. The
 * first showEvent defers open() through a zero-delay timer, so the filter step runs only after the
 * window is on screen, and only once per window.
 */
#include "TFormJjgzlcx.h"

#include "PieceWorkTotals.h"
#include "RecordNavigator.h"

#include <QTimer>

namespace {

// Each name here is both the filter field's key and its caption, and the same list is passed again
// as the third argument of setOpeningSqlFilter.
const QStringList kFilterFields = {QStringLiteral("加工日期"), QStringLiteral("车间代码"),
                                   QStringLiteral("录入日期"), QStringLiteral("职工编号"),
                                   QStringLiteral("姓名"),     QStringLiteral("品名代码"),
                                   QStringLiteral("操作人")};

} // namespace

TFormJjgzlcx::TFormJjgzlcx(WindowContext& context, QWidget* parent)
    : QueryWindow(context, QStringLiteral("计件工作量查询"), QStringLiteral("select * from V_jjgzl1"),
                  {{QStringLiteral("职工编号"), QStringLiteral("职工编号"), 10},
                   {QStringLiteral("姓名"), QStringLiteral("姓名"), 8},
                   {QStringLiteral("品名代码"), QStringLiteral("品名代码"), 10},
                   {QStringLiteral("品名"), QStringLiteral("品名"), 12},
                   {QStringLiteral("车间代码"), QStringLiteral("车间代码"), 8},
                   {QStringLiteral("数量"), QStringLiteral("数量"), 8},
                   {QStringLiteral("单价"), QStringLiteral("单价"), 8},
                   {QStringLiteral("金额"), QStringLiteral("金额"), 10},
                   {QStringLiteral("有效标志"), QStringLiteral("有效标志"), 6},
                   {QStringLiteral("加工日期"), QStringLiteral("加工日期"), 18},
                   {QStringLiteral("录入日期"), QStringLiteral("录入日期"), 18},
                   {QStringLiteral("操作人"), QStringLiteral("操作人"), 8},
                   {QStringLiteral("流水号"), QStringLiteral("流水号"), 8}},
                  parent) {
    setObjectName(QStringLiteral("TFormJjgzlcx"));
    QList<FilterField> fields;
    for (const QString& name : kFilterFields)
        fields.append({name, name});
    setCurrencyFields({QStringLiteral("单价"), QStringLiteral("金额")});
    setFooterLabel(QStringLiteral("职工编号"));
    setFooterSums({QStringLiteral("数量"), QStringLiteral("金额")});
    setFooterSource(pieceWorkTotalsSource());
    setOpeningSqlFilter(fields, {}, kFilterFields);
    navigator()->setButtons(RecordNavigator::browseButtons());
    addExportButton(QStringLiteral("输出到excel"), QStringLiteral("把列表输出到Excel"));
}

void TFormJjgzlcx::showEvent(QShowEvent* event) {
    QueryWindow::showEvent(event);
    // m_opened keeps later showings, such as after a hide and show, from asking for the filter
    // again and rereading.
    if (m_opened)
        return;
    m_opened = true;
    // The filter dialog comes up once the window is on screen.
    QTimer::singleShot(0, this, [this] { open(); });
}
