/*
 * A statistic of piece-work quantities and amounts per product and process over a date range.
 * WageStatisticWindow supplies the range pickers, the table, the grid and printing. This file
 * supplies the fields and columns and overrides compute, printTitle, checkBeforePrint and
 * openRecords. compute keeps the lines it shows in m_lines, one per table row in the same order,
 * and openRecords uses a row number to find its line and open the matching piece-work records.
 * m_countedPaid records whether the shown lines included paid records, so the records opened match
 * the figures even if the check box has changed since.
 */
#include "TFormPztj.h"

#include "CellText.h"
#include "DataGrid.h"
#include "Helpers.h"
#include "Messages.h"
#include "ShowErrors.h"
#include "StatisticChart.h"
#include "TDataModule1.h"
#include "WageRecordsDialog.h"
#include "WaitCursor.h"

#include <QCheckBox>
#include <QDateEdit>

#include <algorithm>

namespace {

const QString kProduct = QStringLiteral("品名代码");
const QString kName = QStringLiteral("品名");
const QString kProcess = QStringLiteral("工序代码");
const QString kQuantity = QStringLiteral("数量");
const QString kAmount = QStringLiteral("金额");

QList<MemTable::Field> fields() {
    return {{kProduct, kProduct},
            {kName, kName},
            {kProcess, kProcess},
            {kQuantity, kQuantity, NumberKind::Decimal},
            {kAmount, kAmount, NumberKind::Currency}};
}

QList<GridColumn> columns() {
    return {{kProduct, kProduct, 10, true},
            {kName, kName, 14, true},
            {kProcess, kProcess, 10, true},
            {kQuantity, kQuantity, 10, true},
            {kAmount, kAmount, 14, true}};
}

QList<GridColumn> recordColumns() {
    return {{QStringLiteral("职工编号"), QStringLiteral("职工编号"), 8},
            {QStringLiteral("姓名"), QStringLiteral("姓名"), 8},
            {QStringLiteral("车间代码"), QStringLiteral("车间代码"), 6},
            {kProduct, kProduct, 8},
            {kName, kName, 12},
            {kProcess, kProcess, 8},
            {QStringLiteral("加工日期"), QStringLiteral("加工日期"), 18},
            {kQuantity, kQuantity, 8},
            {QStringLiteral("单价"), QStringLiteral("单价"), 8},
            {kAmount, kAmount, 12},
            {QStringLiteral("批次"), QStringLiteral("批次"), 10},
            {QStringLiteral("操作人"), QStringLiteral("操作人"), 8},
            {QStringLiteral("录入日期"), QStringLiteral("录入日期"), 18}};
}

// How a line without a product or process is named in the chart.
QString shownCode(const QString& code, const QString& none) {
    // A null code means the line has no product or process, and it gets the caller's label; an
    // empty code is shown as (空). For example, a null pmdm gives (无品名), an empty one gives (空),
    // and A1 stays A1.
    if (code.isNull())
        return none;
    return code.isEmpty() ? QStringLiteral("(空)") : code;
}

} // namespace

TFormPztj::TFormPztj(WindowContext& context, QWidget* parent)
    : WageStatisticWindow(context, QStringLiteral("按品种统计计件工资"), QStringLiteral("统计&D"), fields(),
                          columns(), parent),
      m_unpaidOnly(new QCheckBox(QStringLiteral("只统计未开工资"), this)) {
    setObjectName(QStringLiteral("TFormPztj"));
    m_unpaidOnly->setObjectName(QStringLiteral("CheckBox1"));
    m_unpaidOnly->setChecked(true);
    addCondition(m_unpaidOnly);
    setDrillFields({kQuantity, kAmount});
}

bool TFormPztj::compute() {
    const bool unpaidOnly = m_unpaidOnly->isChecked();
    // Cleared first so that a failed run leaves no lines for openRecords to reach.
    m_lines.clear();
    if (!runShowingErrors(services().messages, QStringLiteral("统计"), [&] {
            WaitCursor wait;
            m_lines = ProductWageStatistic(context().dm.ADOConnection1, range(), unpaidOnly);
        })) {
        m_lines.clear();
        return false;
    }
    // Set only after a successful run, from the box as it was when counting.
    m_countedPaid = !unpaidOnly;

    // Bars per product, its processes stacked in the order of their codes.
    QStringList productCodes, productNames, processes;
    for (const ProductWages& line : m_lines) {
        const QString product = shownCode(line.pmdm, QStringLiteral("(无品名)"));
        // Products keep the order of their first line. productNames runs parallel and takes each
        // name from that first line.
        if (!productCodes.contains(product)) {
            productCodes << product;
            productNames << line.mc;
        }
        const QString process = shownCode(line.gxdm, QStringLiteral("(无工序)"));
        if (!processes.contains(process))
            processes << process;
    }
    // Processes are sorted by their shown text, so the labels for missing and empty codes sort
    // among the real codes.
    std::sort(processes.begin(), processes.end());
    StatisticChartData chart;
    chart.title = printTitle();
    chart.stacked = true;
    chart.categories = StatisticChartLabels(productCodes, productNames);
    for (const QString& process : processes)
        chart.series.append({process, QList<double>(productCodes.size(), 0.0)});

    qint64 quantity = 0;
    Money amount;
    for (const ProductWages& line : m_lines) {
        table()->appendRow({line.pmdm, line.mc, line.gxdm, line.quantity(), line.amount.toDouble()});
        // Quantities are summed as integer units scaled by Money::kScale and divided only for the
        // footer, so the total is not built from rounded doubles.
        quantity += line.quantityUnits;
        amount += line.amount;
        const qsizetype product = productCodes.indexOf(shownCode(line.pmdm, QStringLiteral("(无品名)")));
        const qsizetype process = processes.indexOf(shownCode(line.gxdm, QStringLiteral("(无工序)")));
        // Both indexes come from the same shownCode calls as above, so they are always found.
        // Lines sharing a product and a process add into one segment.
        chart.series[process].values[product] += line.amount.toDouble();
    }
    grid()->setFooterText(kProduct, QStringLiteral("合计"));
    grid()->setFooterText(kQuantity, cellText(double(quantity) / Money::kScale, false));
    setFooterMoney(kAmount, amount);
    showChart(chart);
    return true;
}

QString TFormPztj::printTitle() const {
    return rangeText() + (m_unpaidOnly->isChecked() ? QStringLiteral("加工品种统计表(仅含未开资数据)")
                                                    : QStringLiteral("加工品种统计表(含开资和未开资数据)"));
}

bool TFormPztj::checkBeforePrint() {
    return checkRange();
}

void TFormPztj::openRecords(int row, const QString&) {
    // Rows past the last line, such as after a failed compute, open nothing.
    if (row >= m_lines.size())
        return;
    const ProductWages& line = m_lines[row];
    const StatisticRecords records = ProductRecords(line, range(), !m_countedPaid);
    WageRecordsDialog::Spec spec;
    // A null code gives 无品名, and a product without a name gives its code. Otherwise the label is
    // the name followed by the code in brackets, for example Bolt(B01).
    const QString product = line.pmdm.isNull()  ? QStringLiteral("无品名")
                            : line.mc.isEmpty() ? line.pmdm
                                                : line.mc + QLatin1Char('(') + line.pmdm + QLatin1Char(')');
    spec.title =
        QStringLiteral("%1 工序%2 %3至%4%5的计件记录")
            .arg(product, shownCode(line.gxdm, QStringLiteral("(无)")), DateToYmd(startPicker()->date()),
                 DateToYmd(endPicker()->date()), m_countedPaid ? QString() : QStringLiteral("未开工资"));
    spec.select = records.select;
    spec.params = records.params;
    spec.orderBy = records.orderBy;
    spec.columns = recordColumns();
    spec.labelField = QStringLiteral("职工编号");
    spec.countField = QStringLiteral("姓名");
    spec.sumFields = {kAmount};
    spec.amountField = kAmount;
    // The line's amount goes to the dialog as the expected total of the amount column.
    spec.expected = line.amount;
    showWageRecords(services().messages, context().dm.ADOConnection1, spec, this);
}
