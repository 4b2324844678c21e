/*
 * Shows the payment batches beside the paid rows of the current batch, with a line of the last 12
 * months' paid totals under the rows. The rows pane follows the batch pane, with the current
 * batch's 工资表 bound to the rows query's :pc. The chart is read at construction and again only
 * through readChart, and it does not depend on the chosen batch. Printing, exporting and the
 * composition lookup all work on the rows pane's grid and its current row.
 */
#include "TFormGzbCx.h"

#include "AppState.h"
#include "DataGrid.h"
#include "GridExport.h"
#include "GridPrinter.h"
#include "Helpers.h"
#include "QueryPane.h"
#include "RecordNavigator.h"
#include "ShowErrors.h"
#include "StatisticChart.h"
#include "TDataModule1.h"
#include "TFormGzgc.h"
#include "WageQueries.h"
#include "WindowContext.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace {

// Columns of the rows pane that are shown as currency and summed in its footer.
const QStringList kAmounts = {QStringLiteral("计件工资"), QStringLiteral("计时工资"),
                              QStringLiteral("扣款加班"), QStringLiteral("合计")};

} // namespace

TFormGzbCx::TFormGzbCx(WindowContext& context, QWidget* parent)
    : ListWindow(context.services, QStringLiteral("计件工资表查询"), parent), m_context(context),
      m_batches(addQueryPane(context.dm.ADOConnection1, WageQueries::batches(),
                             {{QStringLiteral("工资表"), QStringLiteral("工资表"), 14},
                              {QStringLiteral("人数"), QStringLiteral("人数"), 6},
                              {QStringLiteral("金额合计"), QStringLiteral("金额合计"), 12}})),
      m_rows(addQueryPane(context.dm.ADOConnection1, WageQueries::batchRows(),
                          {{QStringLiteral("职工编号"), QStringLiteral("职工编号"), 10},
                           {QStringLiteral("姓名"), QStringLiteral("姓名"), 8},
                           {QStringLiteral("车间代码"), QStringLiteral("车间代码"), 8},
                           {QStringLiteral("计件工资"), QStringLiteral("计件工资"), 10},
                           {QStringLiteral("计时工资"), QStringLiteral("计时工资"), 10},
                           {QStringLiteral("扣款加班"), QStringLiteral("扣款加班"), 10},
                           {QStringLiteral("合计"), QStringLiteral("合计"), 10},
                           {QStringLiteral("领取人"), QStringLiteral("领取人"), 10}})),
      m_chart(new StatisticChart(this)) {
    setObjectName(QStringLiteral("TFormGzbCx"));
    m_batches->setObjectName(QStringLiteral("Batches"));
    // Batches are ordered by WageQueries::kBatchOrder, and the rows below them by employee number.
    m_batches->setOrderBy(WageQueries::kBatchOrder);
    m_batches->setCurrencyFields({QStringLiteral("金额合计")});
    m_batches->navigator()->setButtons(RecordNavigator::browseButtons());
    m_rows->setObjectName(QStringLiteral("Rows"));
    m_rows->setOrderBy(QStringLiteral("职工编号"));
    m_rows->setCurrencyFields(kAmounts);
    // The footer label goes under 职工编号, the row count under 姓名 and a sum under each amount.
    m_rows->setFooterLabel(QStringLiteral("职工编号"));
    m_rows->setFooterCount(QStringLiteral("姓名"));
    m_rows->setFooterSums(kAmounts);
    m_rows->navigator()->setButtons(RecordNavigator::browseButtons());
    // Pairs the batch pane's 工资表 field with the :pc parameter of the rows query, so the rows shown
    // belong to the current batch.
    m_rows->followMaster(m_batches, {{QStringLiteral("工资表"), QStringLiteral(":pc")}});

    auto* print = new QPushButton(QStringLiteral("打印&P"), this);
    print->setObjectName(QStringLiteral("ButtonPrint"));
    auto* exportButton = new QPushButton(QStringLiteral("导出到电子表&E"), this);
    exportButton->setObjectName(QStringLiteral("ButtonExport"));
    auto* composition = new QPushButton(QStringLiteral("查询工资构成"), this);
    composition->setObjectName(QStringLiteral("ButtonComposition"));
    auto* saveChart = new QPushButton(QStringLiteral("保存图表"), this);
    saveChart->setObjectName(QStringLiteral("ButtonSaveChart"));
    m_chart->setObjectName(QStringLiteral("MonthChart"));
    // Tall enough for its axes and labels beside a list of any length.
    m_chart->setMinimumHeight(230);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(print);
    buttons->addWidget(exportButton);
    buttons->addWidget(composition);
    buttons->addWidget(saveChart);
    buttons->addWidget(new QLabel(QStringLiteral("提示:双击可以查询工资构成。"), this));
    buttons->addStretch(1);
    addAbovePanes(buttons);
    // Batches on the left with weight 2 against 5 for a stack of the rows (3) over the chart (2).
    arrangePanes(PaneArrangement::sideBySide(
        {{m_batches, 2}, PaneArrangement::stacked({{m_rows, 3}, {m_chart, 2}}, 5)}));

    connect(print, &QPushButton::clicked, this, &TFormGzbCx::print);
    connect(exportButton, &QPushButton::clicked, this, &TFormGzbCx::exportRows);
    connect(composition, &QPushButton::clicked, this, &TFormGzbCx::showComposition);
    // The dialog proposes this fixed base name with .png added, in the current folder.
    connect(saveChart, &QPushButton::clicked, this, [this] {
        m_chart->saveAsPng(services().fileDialogs, services().messages, QStringLiteral("近12个月计件类工资"));
    });
    QTableView* view = m_rows->grid()->view();
    auto* compositionAction = new QAction(QStringLiteral("查询工资构成"), this);
    // The button, the context menu and a double click all lead to showComposition; the
    // double-click lambda drops the signal's arguments because showComposition reads the current
    // row itself.
    view->setContextMenuPolicy(Qt::ActionsContextMenu);
    view->addAction(compositionAction);
    connect(compositionAction, &QAction::triggered, this, &TFormGzbCx::showComposition);
    connect(m_rows->grid(), &DataGrid::doubleClicked, this, [this] { showComposition(); });

    m_batches->requery();
    readChart();
}

void TFormGzbCx::readChart() {
    QList<WageQueries::MonthTotal> totals;
    // On a failed read runShowingErrors returns false, and the chart keeps whatever it showed
    // before, which is nothing at construction.
    if (!runShowingErrors(services().messages, QStringLiteral("读取每月工资合计"),
                          [&] { totals = WageQueries::monthTotals(m_context.dm.ADOConnection1, 12); }))
        return;
    StatisticChartData data;
    data.title = QStringLiteral("近12个月计件类工资合计");
    StatisticChartData::Series series{QStringLiteral("发放合计"), {}};
    for (const WageQueries::MonthTotal& month : totals) {
        // Each month text becomes a category made of its first four characters, a dot and the
        // rest; values follow in the same order.
        data.categories << month.month.left(4) + QLatin1Char('.') + month.month.mid(4);
        series.values << month.total.toDouble();
    }
    // A single series drawn as a line; with no months the categories stay empty, isEmpty is true
    // and setData clears the chart.
    data.series << series;
    data.line = true;
    m_chart->setData(data);
}

void TFormGzbCx::print() {
    DataGrid* grid = m_rows->grid();
    // An empty row list prints nothing, not even the chart.
    if (grid->rowCount() == 0)
        return;
    GridPrintOptions options;
    // The heading is the company name followed by the current batch's 工资表 value.
    options.heading =
        m_context.state.company.name + m_batches->grid()->currentValue(QStringLiteral("工资表")).toString();
    options.headerRight = QStringLiteral("单位:元");
    options.footerRight = QStringLiteral("制表人:") + m_context.state.operatorName +
                          QStringLiteral("   制表日期:") + TodayYmd();
    // The data is copied into the lambda, so the preview paints the figures as they were when
    // printing began even if readChart runs meanwhile; an empty chart adds no picture.
    const StatisticChartData chart = m_chart->data();
    if (!chart.isEmpty())
        options.picture = [chart](QPainter& painter, const QRectF& box) {
            StatisticChart::paint(chart, painter, box);
        };
    showGridPrintPreview(this, grid->snapshot(), options, windowTitle(), &services().fileDialogs,
                         &services().messages);
}

void TFormGzbCx::exportRows() {
    ExportGridExcel(m_rows->grid()->snapshot(), windowTitle(), windowTitle(), services().shell,
                    services().messages);
}

void TFormGzbCx::showComposition() {
    DataGrid* grid = m_rows->grid();
    // Without a current row there is nothing to look up.
    if (grid->currentRow() < 0)
        return;
    WageQueries::Paid paid;
    // The composition is looked up by batch, with the row's 批次 as key and its 职工编号 as the
    // employee.
    paid.by = WageQueries::Paid::By::Batch;
    paid.key = grid->currentValue(QStringLiteral("批次")).toString();
    paid.bh = grid->currentValue(QStringLiteral("职工编号")).toString();
    showPayComposition(services().messages, m_context.dm.ADOConnection1, paid, this);
}
