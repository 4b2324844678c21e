/*
 * Builds the frame shared by the wage statistic windows. A wrapping row holds the start and end
 * pickers, the subclass's own conditions and four buttons. Below it a splitter puts the result
 * grid beside its chart. The grid shows a StatisticTable, a MemTable that formats numeric fields
 * for display while the raw figures stay under EditRole. runStatistic checks the range, clears any
 * old result, calls the subclass's compute and locks the conditions only on success;
 * reenterConditions unlocks them and clears the result. A double click gives openRecordsBehind a
 * model row and a field name, which it passes on only while a result is shown and the field is a
 * drill field.
 */
#include "WageStatisticWindow.h"

#include "CellText.h"
#include "DataGrid.h"
#include "FlowLayout.h"
#include "Helpers.h"
#include "Messages.h"
#include "ModelRoles.h"
#include "StatisticChart.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>

namespace {

// The result table: figures in memory, money shown with two to four
// decimals (nothing rounded away), numbers in their shortest form, both
// right-aligned.
class StatisticTable : public MemTable {
public:
    using MemTable::MemTable;

    // Only a column backed by a field whose kind is not None is handled here; a column index past
    // the field list counts as None and falls through. The display text is built from the EditRole
    // value, so the stored figure is never changed by formatting. cellText's second argument is
    // true only for Currency fields, so money and plain numbers take different text forms.
    QVariant data(const QModelIndex& index, int role) const override {
        const NumberKind kind =
            index.column() < fields().size() ? fields()[index.column()].kind : NumberKind::None;
        if (kind != NumberKind::None) {
            if (role == Qt::DisplayRole)
                return cellText(MemTable::data(index, Qt::EditRole), kind == NumberKind::Currency);
            if (role == Qt::TextAlignmentRole)
                return int(Qt::AlignRight | Qt::AlignVCenter);
        }
        // Every other role, and every role of a column with no numeric kind, comes unchanged from
        // MemTable.
        return MemTable::data(index, role);
    }
};

// Each picker starts on today, opens a calendar popup and shows year, month and day with Chinese
// unit characters, the month and day without leading zeros.
QDateEdit* datePicker(const QString& objectName, QWidget* parent) {
    auto* picker = new QDateEdit(QDate::currentDate(), parent);
    picker->setObjectName(objectName);
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QStringLiteral("yyyy'年'M'月'd'日'"));
    return picker;
}

// A caption with its box, kept together when the row wraps.
QWidget* captioned(const QString& caption, QWidget* box, QWidget* parent) {
    // Zero margins keep caption and box flush, and because they share one widget the flow layout
    // moves them as a single item when the row wraps.
    auto* pair = new QWidget(parent);
    auto* layout = new QHBoxLayout(pair);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(caption, pair));
    layout->addWidget(box);
    return pair;
}

// Auto-default is off, so a button that takes the focus does not become the default one that Enter
// presses while the user types in a picker.
QPushButton* button(const QString& caption, const QString& objectName, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(objectName);
    b->setAutoDefault(false);
    return b;
}

} // namespace

// The initializer list creates the pickers, buttons, table, grid, chart and splitter before the
// body lays them out. m_conditions starts as a free layout and only gets a host widget in the
// body.
WageStatisticWindow::WageStatisticWindow(WindowContext& context, const QString& title,
                                         const QString& runCaption, const QList<MemTable::Field>& fields,
                                         const QList<GridColumn>& columns, QWidget* parent)
    : EntryForm(context.services, title, parent), m_context(context),
      m_start(datePicker(QStringLiteral("DateTimePicker1"), this)),
      m_end(datePicker(QStringLiteral("DateTimePicker2"), this)), m_conditions(new QHBoxLayout),
      m_run(button(runCaption, QStringLiteral("ButtonRun"), this)),
      m_reenter(button(QStringLiteral("重新输入条件"), QStringLiteral("ButtonReenter"), this)),
      m_print(button(QStringLiteral("打印"), QStringLiteral("ButtonPrint"), this)),
      m_saveChart(button(QStringLiteral("保存图表"), QStringLiteral("ButtonSaveChart"), this)),
      m_table(new StatisticTable(fields, this)), m_grid(new DataGrid(context.services.messages, this)),
      m_chart(new StatisticChart(this)), m_splitter(new QSplitter(Qt::Horizontal, this)) {
    m_saveChart->setToolTip(QStringLiteral("把图表保存为PNG图片"));

    // The conditions and buttons in a row that wraps where the room is narrow.
    auto* bar = new QWidget(this);
    auto* flow = new FlowLayout(bar, 8);
    flow->addWidget(captioned(QStringLiteral("起始日期"), m_start, bar));
    flow->addWidget(captioned(QStringLiteral("截止日期"), m_end, bar));
    // The subclass's conditions share this one host widget, so however many addCondition adds
    // later, they stay together in the flow between the end picker and the run button.
    auto* own = new QWidget(bar);
    own->setLayout(m_conditions);
    m_conditions->setContentsMargins(0, 0, 0, 0);
    flow->addWidget(own);
    for (QPushButton* b : {m_run, m_reenter, m_print, m_saveChart})
        flow->addWidget(b);

    // The grid reads the StatisticTable and is read-only. Its footer is the one that closeResult
    // blanks and setFooterMoney fills, keyed by field name.
    m_grid->setObjectName(QStringLiteral("ResultGrid"));
    m_grid->setModel(m_table);
    m_grid->setColumns(columns);
    m_grid->setReadOnly(true);
    m_grid->setFooterVisible(true);
    m_chart->setObjectName(QStringLiteral("Chart"));
    m_splitter->setObjectName(QStringLiteral("Splitter"));
    m_splitter->addWidget(m_grid);
    m_splitter->addWidget(m_chart);
    // A stretch of 3 to 2 and initial sizes of 3000 to 2000 give the table about three fifths of
    // the width, since setSizes scales to the real width. Panes that cannot collapse can never be
    // dragged to zero.
    m_splitter->setStretchFactor(0, 3);
    m_splitter->setStretchFactor(1, 2);
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setSizes({3000, 2000});

    auto* hint = new QLabel(QStringLiteral("提示:双击金额可以查看组成该金额的记录。"), this);
    contentLayout()->addWidget(bar);
    // Stretch 1 gives the splitter all spare height; the bar and the hint keep their natural
    // heights.
    contentLayout()->addWidget(m_splitter, 1);
    contentLayout()->addWidget(hint);

    connect(m_run, &QPushButton::clicked, this, &WageStatisticWindow::runStatistic);
    connect(m_reenter, &QPushButton::clicked, this, &WageStatisticWindow::reenterConditions);
    connect(m_print, &QPushButton::clicked, this, &WageStatisticWindow::printResult);
    connect(m_saveChart, &QPushButton::clicked, this, &WageStatisticWindow::saveChart);
    // sourceRow turns the view row into a model row. The field name is read from the header's
    // FieldName role, so the drill check compares field names and not captions.
    connect(m_grid->view(), &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        const QString field =
            index.model()->headerData(index.column(), Qt::Horizontal, ModelRoles::FieldName).toString();
        openRecordsBehind(m_grid->sourceRow(index.row()), field);
    });
    // The tab order is start, end, run; addCondition later puts its widgets between end and run.
    setTabOrder(m_start, m_end);
    setTabOrder(m_end, m_run);
    // The window opens with the start picker focused.
    setFocusProxy(m_start);
    m_start->setFocus();
}

// The first condition is chained after the end picker and each later one after the previous
// condition, then before run. So three conditions tab as end, c1, c2, c3, run. Remembering the
// widget lets setConditionsEnabled lock it together with the pickers.
void WageStatisticWindow::addCondition(QWidget* condition) {
    m_conditions->addWidget(condition);
    setTabOrder(m_ownConditions.isEmpty() ? m_end : m_ownConditions.last(), condition);
    setTabOrder(condition, m_run);
    m_ownConditions.append(condition);
}

// Only the pickers and the window's own conditions change here; the buttons stay enabled in both
// states.
void WageStatisticWindow::setConditionsEnabled(bool enabled) {
    m_start->setEnabled(enabled);
    m_end->setEnabled(enabled);
    for (QWidget* condition : m_ownConditions)
        condition->setEnabled(enabled);
}

WageRange WageStatisticWindow::range() const {
    // WageRange::days receives the two picker dates unchecked; callers such as runStatistic run
    // checkRange first.
    return WageRange::days(m_start->date(), m_end->date());
}

QString WageStatisticWindow::rangeText() const {
    // Each picker date goes through DateToYmd and the two are joined by a hyphen; a reversed range
    // is not checked here.
    return DateToYmd(m_start->date()) + QLatin1Char('-') + DateToYmd(m_end->date());
}

bool WageStatisticWindow::checkRange() {
    // Equal days pass, so a one-day range is valid; only an end day before the start day fails.
    if (m_end->date() >= m_start->date())
        return true;
    services().messages.show(QStringLiteral("起始日期不能大于截止日期，请重新录入日期!"));
    m_start->setFocus();
    return false;
}

// The old result is closed before compute, so a previous run's rows, footer and chart never mix
// with the new ones. It is closed again after a failed compute to drop anything filled partway.
// Only success sets m_showsResult, which openRecordsBehind requires, and locks the conditions. The
// first row is selected only when at least one exists.
void WageStatisticWindow::runStatistic() {
    if (!checkRange())
        return;
    closeResult();
    if (!compute()) {
        closeResult();
        return;
    }
    m_showsResult = true;
    setConditionsEnabled(false);
    if (m_grid->rowCount() > 0)
        m_grid->setCurrentRow(0);
}

void WageStatisticWindow::reenterConditions() {
    // Unlocking comes first because the start picker was disabled and could not take the focus
    // given at the end.
    setConditionsEnabled(true);
    closeResult();
    m_start->setFocus();
}

// The flag is cleared first, so drill-downs are refused from this point. removeRows over the full
// count empties the table, and with zero rows it removes nothing. Every field's footer is blanked,
// including fields that had no sum.
void WageStatisticWindow::closeResult() {
    m_showsResult = false;
    m_table->removeRows(0, m_table->rowCount());
    for (const MemTable::Field& field : m_table->fields())
        m_grid->setFooterText(field.name, QString());
    m_chart->clear();
}

void WageStatisticWindow::showChart(const StatisticChartData& data) {
    m_chart->setData(data);
}

void WageStatisticWindow::setFooterMoney(const QString& field, Money sum) {
    // The sum goes to double and is formatted as currency by cellText, the same path
    // StatisticTable uses for its money cells, so footer and cells look alike.
    m_grid->setFooterText(field, cellText(sum.toDouble(), true));
}

GridPrintOptions WageStatisticWindow::printOptions() const {
    // The heading is printTitle at 16 points. A picture is added only when the chart holds data.
    // The lambda captures that data by value, so later chart changes don't reach this print.
    // StatisticChart::paint draws it into the box it is given, 95 mm high.
    GridPrintOptions options;
    options.heading = printTitle();
    options.headingFont.setPointSize(16);
    if (!m_chart->data().isEmpty()) {
        options.picture = [data = m_chart->data()](QPainter& painter, const QRectF& box) {
            StatisticChart::paint(data, painter, box);
        };
        options.pictureHeightMm = 95;
    }
    return options;
}

void WageStatisticWindow::printResult() {
    // checkBeforePrint lets a subclass stop printing before the preview is built. The grid goes in
    // as a snapshot, along with the window title and the services for files and messages.
    if (!checkBeforePrint())
        return;
    showGridPrintPreview(this, m_grid->snapshot(), printOptions(), windowTitle(), &services().fileDialogs,
                         &services().messages);
}

void WageStatisticWindow::saveChart() {
    // The print title goes to saveAsPng together with the file-dialog and message services.
    m_chart->saveAsPng(services().fileDialogs, services().messages, printTitle());
}

void WageStatisticWindow::openRecordsBehind(int row, const QString& field) {
    // The row is checked against the model, so an out-of-range row, or any row while no result is
    // shown, does nothing. The field is matched against the drill list ignoring case, and
    // openRecords receives the list's own spelling. A field not in the list does nothing.
    if (!m_showsResult || row < 0 || row >= m_table->rowCount())
        return;
    for (const QString& drill : m_drillFields)
        if (drill.compare(field, Qt::CaseInsensitive) == 0) {
            openRecords(row, drill);
            return;
        }
}
