/*
 * Builds the modal composition dialog: three query panes side by side, one per record kind in
 * kKinds order, each with a check label beneath it. The constructor gives each pane the SQL,
 * parameters and order from WageQueries::records for its kind, plus that kind's columns and
 * footer. read() then requeries each pane, fetches the amount paid for that kind, and writes a
 * line comparing the pane's 金额 sum with that amount. showPayComposition reads the employee's name
 * first, so a failed read opens no dialog at all.
 */
#include "TFormGzgc.h"

#include "DataGrid.h"
#include "DbError.h"
#include "Messages.h"
#include "ModelRoles.h"
#include "QueryPane.h"
#include "RecordNavigator.h"
#include "RowFilterProxy.h"
#include "ShowErrors.h"
#include "WageRounding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

using WageQueries::Kind;

// The position in this array is the index into m_lists and m_checks, while list() and checkText()
// index by int(kind). They find the right pane only while Piece, Time and Deduction have the
// values 0, 1 and 2.
const Kind kKinds[] = {Kind::Piece, Kind::Time, Kind::Deduction};

// Deduction breaks out of the switch, so it and any value outside the enum get 加班和扣款; paidTitle
// and columns follow the same pattern.
QString heading(Kind kind) {
    switch (kind) {
    case Kind::Piece:
        return QStringLiteral("计件工作量");
    case Kind::Time:
        return QStringLiteral("计时工作量");
    case Kind::Deduction:
        break;
    }
    return QStringLiteral("加班和扣款");
}

QString paidTitle(Kind kind) {
    switch (kind) {
    case Kind::Piece:
        return QStringLiteral("计件工资");
    case Kind::Time:
        return QStringLiteral("计时工资");
    case Kind::Deduction:
        break;
    }
    return QStringLiteral("扣款加班");
}

// Each entry is the field name, the caption and the display width, here identical field and
// caption.
QList<GridColumn> columns(Kind kind) {
    switch (kind) {
    case Kind::Piece:
        return {{QStringLiteral("计划代码"), QStringLiteral("计划代码"), 8},
                {QStringLiteral("品名代码"), QStringLiteral("品名代码"), 8},
                {QStringLiteral("工序代码"), QStringLiteral("工序代码"), 6},
                {QStringLiteral("车间代码"), QStringLiteral("车间代码"), 6},
                {QStringLiteral("加工日期"), QStringLiteral("加工日期"), 18},
                {QStringLiteral("录入日期"), QStringLiteral("录入日期"), 18},
                {QStringLiteral("数量"), QStringLiteral("数量"), 8},
                {QStringLiteral("单价"), QStringLiteral("单价"), 8},
                {QStringLiteral("金额"), QStringLiteral("金额"), 10},
                {QStringLiteral("有效标志"), QStringLiteral("有效标志"), 6},
                {QStringLiteral("录入人"), QStringLiteral("录入人"), 8}};
    case Kind::Time:
        return {{QStringLiteral("车间代码"), QStringLiteral("车间代码"), 6},
                {QStringLiteral("工作日期"), QStringLiteral("工作日期"), 18},
                {QStringLiteral("工作时长"), QStringLiteral("工作时长"), 8},
                {QStringLiteral("小时工资"), QStringLiteral("小时工资"), 8},
                {QStringLiteral("金额"), QStringLiteral("金额"), 10},
                {QStringLiteral("有效标志"), QStringLiteral("有效标志"), 6},
                {QStringLiteral("录入日期"), QStringLiteral("录入日期"), 18},
                {QStringLiteral("备注"), QStringLiteral("备注"), 16},
                {QStringLiteral("录入人"), QStringLiteral("录入人"), 8}};
    case Kind::Deduction:
        break;
    }
    return {{QStringLiteral("发生日期"), QStringLiteral("发生日期"), 18},
            {QStringLiteral("金额"), QStringLiteral("金额"), 10},
            {QStringLiteral("备注"), QStringLiteral("备注"), 16},
            {QStringLiteral("车间代码"), QStringLiteral("车间代码"), 6},
            {QStringLiteral("有效标志"), QStringLiteral("有效标志"), 6},
            {QStringLiteral("录入日期"), QStringLiteral("录入日期"), 18},
            {QStringLiteral("录入人"), QStringLiteral("录入人"), 8}};
}

} // namespace

TFormGzgc::TFormGzgc(Messages& messages, DbConnection& connection, const WageQueries::Paid& paid,
                     const QString& name, QWidget* parent)
    : QDialog(parent), m_messages(messages), m_connection(connection), m_paid(paid) {
    setObjectName(QStringLiteral("TFormGzgc"));
    // A batch key is shown as it stands; a month key gets a note that it covers every batch of
    // that month.
    const QString period =
        paid.by == WageQueries::Paid::By::Batch ? paid.key : paid.key + QStringLiteral("（该月各批次）");
    setWindowTitle(QStringLiteral("职工编号:") + paid.bh + QStringLiteral(",姓名:") + name +
                   QStringLiteral("在工资期别") + period + QStringLiteral("的计件工资构成明细"));
    auto* row = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        const Kind kind = kKinds[i];
        const WageQueries::Statement s = WageQueries::records(kind, paid);
        auto* pane = new QueryPane(messages, connection, s.select, columns(kind), this);
        pane->setObjectName(QStringLiteral("List%1").arg(i));
        pane->setHeading(heading(kind));
        pane->setSelectParams(s.params);
        pane->setOrderBy(s.orderBy);
        pane->setReadWhole(true);
        pane->setNavigatorVisible(false);
        // The footer label sits under the first column and the row count under the second; the 金额
        // sum set below is what read() compares.
        pane->setFooterLabel(columns(kind).first().field);
        pane->setFooterCount(columns(kind).at(1).field);
        pane->setFooterSums({QStringLiteral("金额")}, QueryPane::SumsShow::AsMoney);
        if (kind != Kind::Piece) {
            // A remark too long for its cell is read whole by a double click.
            DataGrid* grid = pane->grid();
            grid->view()->setToolTip(QStringLiteral("提示:双击备注可以查看备注内容。"));
            // The column comes from the view's current index mapped through the proxy to the
            // source, because the field-name role is read from the source model's header; the
            // remark text is then read by the clicked view row.
            connect(grid, &DataGrid::doubleClicked, this, [this, grid](int viewRow) {
                const QModelIndex index = grid->view()->currentIndex();
                if (index.isValid() &&
                    grid->model()->headerData(grid->proxy()->mapToSource(index).column(), Qt::Horizontal,
                                              ModelRoles::FieldName) == QStringLiteral("备注"))
                    m_messages.information(grid->value(viewRow, QStringLiteral("备注")).toString(),
                                           QStringLiteral("备注"));
            });
        }
        m_lists[i] = pane;
        m_checks[i] = new QLabel(this);
        m_checks[i]->setObjectName(QStringLiteral("Check%1").arg(i));
        m_checks[i]->setWordWrap(true);
        auto* column = new QVBoxLayout;
        column->addWidget(pane, 1);
        column->addWidget(m_checks[i]);
        row->addLayout(column, 1);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row, 1);
    resize(1200, 560);
}

QueryPane* TFormGzgc::list(WageQueries::Kind kind) const {
    return m_lists[int(kind)];
}

QString TFormGzgc::checkText(WageQueries::Kind kind) const {
    return m_checks[int(kind)]->text();
}

void TFormGzgc::read() {
    for (int i = 0; i < 3; ++i) {
        const Kind kind = kKinds[i];
        // The line is cleared first, so a failed requery or paid-amount read leaves no line from
        // an earlier read.
        m_checks[i]->clear();
        if (!m_lists[i]->requery())
            continue;
        Money paidAmount;
        if (!runShowingErrors(m_messages,
                              [&] { paidAmount = WageQueries::paidAmount(m_connection, kind, m_paid); }))
            continue;
        // A pane without a 金额 sum is compared as a default Money total.
        const QueryTotals::Sum* sum = m_lists[i]->totals().sum(QStringLiteral("金额"));
        const Money total = sum ? sum->total : Money();
        // For 12 records totalling 350.40 against 350.40 paid as piece wages, this reads "12 条记录合计
        // 350.40 元；发放的计件工资 350.40 元" and then "，相符。".
        QString text = QStringLiteral("%1 条记录合计 %2 元；发放的%3 %4 元")
                           .arg(m_lists[i]->totals().rows)
                           .arg(total.toString(2), paidTitle(kind), paidAmount.toString(2));
        if (total == paidAmount) {
            text += QStringLiteral("，相符。");
        } else {
            // A value from PaidRounding reports a match after rounding to the unit RoundingUnit
            // gives for it. No value reports the difference paid minus total, so 340.00 paid
            // against 350.40 in records shows -10.40.
            const std::optional<int> decimals = PaidRounding(total, paidAmount);
            text += decimals ? QStringLiteral("，记录合计舍入到%1后相符。").arg(RoundingUnit(*decimals))
                             : QStringLiteral("，不符（相差 %1 元）！").arg((paidAmount - total).toString(2));
        }
        m_checks[i]->setText(text);
    }
}

void showPayComposition(Messages& messages, DbConnection& connection, const WageQueries::Paid& paid,
                        QWidget* parent) {
    QString name;
    // The name is read before the dialog exists; a failed read shows the error and opens nothing.
    if (!runShowingErrors(messages, [&] { name = WageQueries::employeeName(connection, paid.bh); }))
        return;
    TFormGzgc window(messages, connection, paid, name, parent);
    // The lists and check lines are filled before exec, so the dialog opens already populated.
    window.read();
    window.exec();
}
