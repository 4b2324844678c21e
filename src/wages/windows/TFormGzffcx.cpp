/*
 * Lists paid wage rows through an opening filter over their fields, and opens what lies behind an
 * amount cell. The filter dialog opens once, after the window first appears. A double click on a
 * row's 合计 opens its pay composition, one on a kind amount opens that kind's records in that
 * batch, and one on any other column does nothing. The records dialog gets the cell's figure as
 * its expected amount.
 */
#include "TFormGzffcx.h"

#include "DataGrid.h"
#include "ModelRoles.h"
#include "RecordNavigator.h"
#include "RowFilterProxy.h"
#include "TDataModule1.h"
#include "TFormGzgc.h"
#include "WageQueries.h"
#include "WageRecordsDialog.h"
#include "WindowContext.h"

#include <QTableView>
#include <QTimer>

namespace {

// Fields the filter offers; kTextFields marks those among them that are handed over as text
// fields.
const QStringList kFilterFields = {
    QStringLiteral("批次"),     QStringLiteral("编号"),     QStringLiteral("姓名"),
    QStringLiteral("车间代码"), QStringLiteral("计件工资"), QStringLiteral("计时工资"),
    QStringLiteral("扣款加班"), QStringLiteral("合计"),     QStringLiteral("领取人")};
const QStringList kTextFields = {QStringLiteral("批次"), QStringLiteral("编号"), QStringLiteral("姓名"),
                                 QStringLiteral("车间代码"), QStringLiteral("领取人")};
// showRecordsOfCell takes a position in this list as WageQueries::Kind, so indexes 0 to 2 must
// follow that enum's order; 合计 at 3 is handled before the cast.
const QStringList kAmounts = {QStringLiteral("计件工资"), QStringLiteral("计时工资"),
                              QStringLiteral("扣款加班"), QStringLiteral("合计")};

} // namespace

TFormGzffcx::TFormGzffcx(WindowContext& context, QWidget* parent)
    : QueryWindow(context, QStringLiteral("计件工资发放情况查询"), WageQueries::paidRows(),
                  {{QStringLiteral("编号"), QStringLiteral("编号"), 10},
                   {QStringLiteral("姓名"), QStringLiteral("姓名"), 8},
                   {QStringLiteral("车间代码"), QStringLiteral("车间代码"), 8},
                   {QStringLiteral("计件工资"), QStringLiteral("计件工资"), 10},
                   {QStringLiteral("计时工资"), QStringLiteral("计时工资"), 10},
                   {QStringLiteral("扣款加班"), QStringLiteral("扣款加班"), 10},
                   {QStringLiteral("合计"), QStringLiteral("合计"), 10},
                   {QStringLiteral("批次"), QStringLiteral("批次"), 14}},
                  parent),
      m_context(context) {
    setObjectName(QStringLiteral("TFormGzffcx"));
    // Rows are ordered by WageQueries::kPaidRowsOrder; the footer shows the label under 编号, the
    // row count under 姓名 and sums of the four amounts.
    setOrderBy(WageQueries::kPaidRowsOrder);
    setCurrencyFields(kAmounts);
    setFooterLabel(QStringLiteral("编号"));
    setFooterCount(QStringLiteral("姓名"));
    setFooterSums(kAmounts);
    QList<FilterField> fields;
    for (const QString& name : kFilterFields)
        fields.append({name, name});
    // Each filter field is named by itself, and only kTextFields go in the text list.
    setOpeningSqlFilter(fields, {}, kTextFields);
    navigator()->setButtons(RecordNavigator::browseButtons());
    addExportButton(QStringLiteral("输出到xls"), QStringLiteral("把列表输出到电子表"));
    addPrintButton(QStringLiteral("打印"), QStringLiteral("打印列表"));
    grid()->view()->setToolTip(QStringLiteral("提示:双击金额可以查看构成它的记录。"));
    connect(grid(), &DataGrid::doubleClicked, this, [this] { showRecordsOfCell(); });
}

void TFormGzffcx::showEvent(QShowEvent* event) {
    QueryWindow::showEvent(event);
    // m_opened limits the filter dialog to the first show; later show events do not open it again.
    if (m_opened)
        return;
    m_opened = true;
    // The filter dialog comes up once the window is on screen.
    QTimer::singleShot(0, this, [this] { open(); });
}

void TFormGzffcx::showRecordsOfCell() {
    DataGrid* list = grid();
    const QModelIndex index = list->view()->currentIndex();
    // Without a valid cell or a current row there is nothing to show.
    if (!index.isValid() || list->currentRow() < 0)
        return;
    // The view's index belongs to the filter proxy; mapping it to the source gives the model
    // column, whose FieldName header role names the field whatever its heading says.
    const QString field =
        list->model()
            ->headerData(list->proxy()->mapToSource(index).column(), Qt::Horizontal, ModelRoles::FieldName)
            .toString();
    WageQueries::Paid paid;
    paid.key = list->currentValue(QStringLiteral("批次")).toString();
    paid.bh = list->currentValue(QStringLiteral("编号")).toString();
    // 合计 opens the whole composition of that employee's pay in that batch.
    if (field == QStringLiteral("合计")) {
        showPayComposition(services().messages, m_context.dm.ADOConnection1, paid, this);
        return;
    }
    const int kind = kAmounts.indexOf(field);
    // Columns that are not one of the three kind amounts, such as 姓名, open nothing.
    if (kind < 0 || kind > 2)
        return;
    // The statement for that kind's records, keyed by the row's 批次 and 编号.
    const WageQueries::Statement s = WageQueries::records(WageQueries::Kind(kind), paid);
    WageRecordsDialog::Spec spec;
    // Title: the employee number, the name, the batch, then the column's field name.
    spec.title = QStringLiteral("%1 %2 在 %3 的%4")
                     .arg(paid.bh, list->currentValue(QStringLiteral("姓名")).toString(), paid.key, field);
    spec.select = s.select;
    spec.params = s.params;
    spec.orderBy = s.orderBy;
    const WageQueries::Kind k = WageQueries::Kind(kind);
    spec.columns = k == WageQueries::Kind::Piece
                       ? QList<GridColumn>{{QStringLiteral("加工日期"), QStringLiteral("加工日期"), 18},
                                           {QStringLiteral("品名代码"), QStringLiteral("品名代码"), 8},
                                           {QStringLiteral("工序代码"), QStringLiteral("工序代码"), 6},
                                           {QStringLiteral("数量"), QStringLiteral("数量"), 8},
                                           {QStringLiteral("单价"), QStringLiteral("单价"), 8},
                                           {QStringLiteral("金额"), QStringLiteral("金额"), 10}}
                   : k == WageQueries::Kind::Time
                       ? QList<GridColumn>{{QStringLiteral("工作日期"), QStringLiteral("工作日期"), 18},
                                           {QStringLiteral("工作时长"), QStringLiteral("工作时长"), 8},
                                           {QStringLiteral("小时工资"), QStringLiteral("小时工资"), 8},
                                           {QStringLiteral("金额"), QStringLiteral("金额"), 10}}
                       : QList<GridColumn>{{QStringLiteral("发生日期"), QStringLiteral("发生日期"), 18},
                                           {QStringLiteral("备注"), QStringLiteral("备注"), 16},
                                           {QStringLiteral("金额"), QStringLiteral("金额"), 10}};
    // The first two columns of each kind's list become the label and count fields, e.g. 加工日期 and
    // 品名代码 for piece.
    spec.labelField = spec.columns.first().field;
    spec.countField = spec.columns.at(1).field;
    spec.sumFields = {QStringLiteral("金额")};
    spec.amountField = QStringLiteral("金额");
    // The cell's shown amount becomes the expected figure, passing through double into Money.
    spec.expected = Money::fromDouble(list->currentValue(field).toDouble());
    showWageRecords(services().messages, m_context.dm.ADOConnection1, spec, this);
}
