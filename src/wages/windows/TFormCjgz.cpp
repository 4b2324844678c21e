/*
 * Builds the table and grouped-bar chart of each workshop's unpaid wages over the chosen days, and
 * opens the records behind a figure. compute reads WorkshopWageStatistic into m_lines and appends
 * one table row per line in that same order. It totals the four amount columns into the footer and
 * hands only the three kinds, not the total, to the chart. openRecords then reads m_lines by table
 * row, so it depends on compute having filled both from the same list.
 */
#include "TFormCjgz.h"

#include "DataGrid.h"
#include "DbError.h"
#include "Helpers.h"
#include "Messages.h"
#include "ShowErrors.h"
#include "StatisticChart.h"
#include "TDataModule1.h"
#include "WageRecordsDialog.h"
#include "WaitCursor.h"

#include <QDateEdit>

namespace {

const QString kCode = QStringLiteral("车间代码");
const QString kName = QStringLiteral("车间名称");
const QString kPiece = QStringLiteral("计件工资");
const QString kTime = QStringLiteral("计时工资");
const QString kDeduction = QStringLiteral("扣款加班");
const QString kTotal = QStringLiteral("合计");
const QString kAmount = QStringLiteral("金额");

// The amount columns by kind.
const QString kKindFields[] = {kPiece, kTime, kDeduction};

// The table's fields in the order compute appends each row's cells: code and name, then the three
// kinds and the total as currency.
QList<MemTable::Field> fields() {
    QList<MemTable::Field> out{{kCode, kCode}, {kName, kName}};
    for (const QString& field : {kPiece, kTime, kDeduction, kTotal})
        out.append({field, field, NumberKind::Currency});
    return out;
}

// The grid's columns over the same fields; only the piece column has a heading that differs from
// its field name.
QList<GridColumn> columns() {
    return {{kCode, kCode, 8, true},
            {kName, kName, 14, true},
            {kPiece, QStringLiteral("应发计件工资"), 14, true},
            {kTime, kTime, 12, true},
            {kDeduction, kDeduction, 12, true},
            {kTotal, kTotal, 14, true}};
}

// The columns of the records behind each kind of figure.
QList<GridColumn> recordColumns(RecordKind kind) {
    // Columns shared by every record kind; each kind's list puts its own columns between these.
    const GridColumn number{QStringLiteral("职工编号"), QStringLiteral("职工编号"), 8};
    const GridColumn name{QStringLiteral("姓名"), QStringLiteral("姓名"), 8};
    const GridColumn workshop{kCode, kCode, 6};
    const GridColumn amount{kAmount, kAmount, 12};
    const GridColumn remark{QStringLiteral("备注"), QStringLiteral("备注"), 16};
    const GridColumn keyedBy{QStringLiteral("操作人"), QStringLiteral("操作人"), 8};
    const GridColumn keyedOn{QStringLiteral("录入日期"), QStringLiteral("录入日期"), 18};
    switch (kind) {
    case RecordKind::Piece:
        return {number,
                name,
                workshop,
                {QStringLiteral("品名代码"), QStringLiteral("品名代码"), 8},
                {QStringLiteral("品名"), QStringLiteral("品名"), 12},
                {QStringLiteral("工序代码"), QStringLiteral("工序代码"), 8},
                {QStringLiteral("加工日期"), QStringLiteral("加工日期"), 18},
                {QStringLiteral("数量"), QStringLiteral("数量"), 8},
                {QStringLiteral("单价"), QStringLiteral("单价"), 8},
                amount,
                keyedBy,
                keyedOn};
    case RecordKind::Time:
        return {number,
                name,
                workshop,
                {QStringLiteral("工作日期"), QStringLiteral("工作日期"), 18},
                {QStringLiteral("工作小时数"), QStringLiteral("工作小时数"), 8},
                {QStringLiteral("小时工资"), QStringLiteral("小时工资"), 8},
                amount,
                remark,
                keyedBy,
                keyedOn};
    case RecordKind::Deduction:
        return {number, name,   workshop, {QStringLiteral("发生日期"), QStringLiteral("发生日期"), 18},
                amount, remark, keyedBy,  keyedOn};
    }
    // A value outside the three enum cases yields no columns.
    return {};
}

// Columns of the all-kinds record list; 类别 comes first because openRecords makes it the label
// field for the total.
QList<GridColumn> totalColumns() {
    return {{QStringLiteral("类别"), QStringLiteral("类别"), 8},
            {QStringLiteral("职工编号"), QStringLiteral("职工编号"), 8},
            {QStringLiteral("姓名"), QStringLiteral("姓名"), 8},
            {kCode, kCode, 6},
            {QStringLiteral("日期"), QStringLiteral("日期"), 18},
            {kAmount, kAmount, 12},
            {QStringLiteral("备注"), QStringLiteral("备注"), 16},
            {QStringLiteral("操作人"), QStringLiteral("操作人"), 8},
            {QStringLiteral("录入日期"), QStringLiteral("录入日期"), 18}};
}

} // namespace

TFormCjgz::TFormCjgz(WindowContext& context, QWidget* parent)
    : WageStatisticWindow(context, QStringLiteral("车间未开工资情况统计表"), QStringLiteral("统计"), fields(),
                          columns(), parent) {
    setObjectName(QStringLiteral("TFormCjgz"));
    // openRecords is called with one of these four fields: kTotal opens the all-kinds list, the
    // others open their own kind's records.
    setDrillFields({kPiece, kTime, kDeduction, kTotal});
}

bool TFormCjgz::compute() {
    try {
        // The wait cursor lives only inside the try, so it is gone before any error message comes
        // up.
        WaitCursor wait;
        m_lines = WorkshopWageStatistic(context().dm.ADOConnection1, range());
    } catch (const DbError& e) {
        // Emptying the lines on failure keeps openRecords from reading the figures of an earlier
        // statistic.
        m_lines.clear();
        services().messages.show(QStringLiteral("统计时发生系统错误：") +
                                 failureText(QStringLiteral("统计"), e));
        return false;
    }
    // Running sums in the order piece, time, deduction, total; sumFields below pairs them with the
    // footer columns in that same order.
    Money sums[4];
    StatisticChartData chart;
    chart.title = printTitle();
    QStringList codes, names;
    // One series per kind and no series for the total; stacked stays false, so each workshop's
    // bars stand side by side.
    for (const QString& field : kKindFields)
        chart.series.append({field, {}});
    for (const WorkshopWages& line : m_lines) {
        const Money amounts[] = {line.piece, line.time, line.deduction, line.total()};
        QVariantList row{line.dm, line.mc};
        for (int i = 0; i < 4; ++i) {
            row << amounts[i].toDouble();
            sums[i] += amounts[i];
        }
        // Rows are appended in m_lines order, so table row n is m_lines[n], which openRecords
        // relies on.
        table()->appendRow(row);
        // Codes and names are collected in parallel so StatisticChartLabels can tell apart
        // workshops sharing a name; two workshops both named 一车间 get labels that differ by their
        // codes, and the axis keeps their bars apart.
        codes << line.dm;
        names << line.mc;
        for (int i = 0; i < 3; ++i)
            chart.series[i].values << amounts[i].toDouble();
    }
    chart.categories = StatisticChartLabels(codes, names);
    // The footer puts 合计 under the code column and the number of workshops under the name column.
    grid()->setFooterText(kCode, kTotal);
    grid()->setFooterText(kName, QString::number(m_lines.size()));
    const QString sumFields[] = {kPiece, kTime, kDeduction, kTotal};
    for (int i = 0; i < 4; ++i)
        setFooterMoney(sumFields[i], sums[i]);
    showChart(chart);
    return true;
}

QString TFormCjgz::printTitle() const {
    return rangeText() + QStringLiteral("车间未开工资统计表");
}

void TFormCjgz::openRecords(int row, const QString& field) {
    // A row at or past the end of m_lines, as after a failed compute, opens nothing.
    if (row >= m_lines.size())
        return;
    const WorkshopWages& line = m_lines[row];
    // The label for the title: mc with dm in brackets, e.g. 一车间(01), or the bare dm when mc is
    // empty.
    const QString workshop =
        (line.mc.isEmpty() ? line.dm : line.mc + QLatin1Char('(') + line.dm + QLatin1Char(')'));
    const QString days =
        QStringLiteral("%1至%2").arg(DateToYmd(startPicker()->date()), DateToYmd(endPicker()->date()));
    WageRecordsDialog::Spec spec;
    StatisticRecords records;
    // 合计 lists the records of every kind, labelled by 类别 and counted by employee number, with the
    // row's total as the expected figure.
    if (field == kTotal) {
        records = WorkshopTotalRecords(line.dm, range());
        spec.title = QStringLiteral("%1 %2 未开工资的全部记录").arg(workshop, days);
        spec.columns = totalColumns();
        spec.labelField = QStringLiteral("类别");
        spec.countField = QStringLiteral("职工编号");
        spec.expected = line.total();
    } else {
        // Picks the kind whose kKindFields entry equals the field; kKindFields is indexed by
        // int(RecordKind), so its order must follow that enum, and a field that matches none falls
        // back to piece.
        RecordKind kind = RecordKind::Piece;
        for (RecordKind k : kRecordKinds)
            if (kKindFields[int(k)] == field)
                kind = k;
        records = WorkshopRecords(kind, line.dm, range());
        spec.title = QStringLiteral("%1 %2 未开%3的记录").arg(workshop, days, field);
        spec.columns = recordColumns(kind);
        spec.labelField = QStringLiteral("职工编号");
        spec.countField = QStringLiteral("姓名");
        spec.expected = line.amount(kind);
    }
    // The query, its parameters and its order come from WorkshopRecords or WorkshopTotalRecords
    // unchanged; both lists name 金额 as both sum field and amount field.
    spec.select = records.select;
    spec.params = records.params;
    spec.orderBy = records.orderBy;
    spec.sumFields = {kAmount};
    spec.amountField = kAmount;
    showWageRecords(services().messages, context().dm.ADOConnection1, spec, this);
}
