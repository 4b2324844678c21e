/*
 * Builds the common form of a wage run: an employee selection panel, a choice between all valid
 * work and a range of work days, a precision of 元, 角 or 分, a run button and a result pane whose
 * footer shows the count and four amount sums. The run button calls run, and the helpers here do
 * the steps around it: prepareSelection opens the selection lists, chosenEmployees reads the
 * selection, showResult queries the results, lockRunControls disables the inputs and
 * addResultMenuEntry fills the result's context menu. Closing the window closes the lists and the
 * result pane.
 */
#include "WageRunWindow.h"

#include "AppState.h"
#include "DataGrid.h"
#include "DbError.h"
#include "EmployeeSelectionPanel.h"
#include "GridExport.h"
#include "Helpers.h"
#include "Messages.h"
#include "QueryModel.h"
#include "QueryPane.h"
#include "RecordNavigator.h"
#include "ShowErrors.h"
#include "TDataModule1.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QStringList kSumFields{QStringLiteral("计件工资"), QStringLiteral("计时工资"),
                             QStringLiteral("扣款加班"), QStringLiteral("合计")};

// Result columns are the layout's employee columns, then the four amounts, then the layout's
// trailing columns.
QList<GridColumn> resultColumns(const WageRunWindow::ResultLayout& layout) {
    QList<GridColumn> columns = layout.employeeColumns;
    // Wide enough for a batch's totals in the footer.
    for (const QString& field : kSumFields)
        columns.append({field, field, 12, true});
    return columns + layout.trailingColumns;
}

QDateEdit* datePicker(const QString& objectName, QWidget* parent) {
    // Each picker starts on today and shows its date in 年/月/日 form with a calendar popup.
    auto* picker = new QDateEdit(QDate::currentDate(), parent);
    picker->setObjectName(objectName);
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QStringLiteral("yyyy'年'M'月'd'日'"));
    return picker;
}

} // namespace

WageRunWindow::WageRunWindow(WindowContext& context, DbConnection& resultConnection, const QString& title,
                             const QString& runCaption, const ResultLayout& result, QWidget* parent)
    : EntryForm(context.services, title, parent), m_context(context), m_selection(context.dm),
      m_panel(new EmployeeSelectionPanel(context.services.messages, m_selection, this)),
      m_all(new QCheckBox(QStringLiteral("全部有效工作量"), this)),
      m_part(new QCheckBox(QStringLiteral("一段时间的有效工作量(以工作日期来划分):"), this)),
      m_start(datePicker(QStringLiteral("DateTimePicker1"), this)),
      m_end(datePicker(QStringLiteral("DateTimePicker2"), this)), m_precision(new QComboBox(this)),
      m_run(new QPushButton(runCaption, this)),
      m_toggle(new QPushButton(QStringLiteral("隐藏/显示选择画面"), this)),
      m_resultBox(new QGroupBox(QStringLiteral("计算结果"), this)),
      m_resultPane(new QueryPane(context.services.messages, resultConnection, QString(),
                                 resultColumns(result), m_resultBox)) {
    m_panel->setObjectName(QStringLiteral("SelectionPanel"));
    m_panel->setButtons(EmployeeSelectionPanel::SelectOne | EmployeeSelectionPanel::UnselectOne |
                        EmployeeSelectionPanel::SelectAll | EmployeeSelectionPanel::SelectNone |
                        EmployeeSelectionPanel::ByWorkshop | EmployeeSelectionPanel::ByNumber);

    // The range choice: two boxes of which exactly one is checked.
    m_all->setObjectName(QStringLiteral("CheckBox1"));
    m_part->setObjectName(QStringLiteral("CheckBox2"));
    // m_all starts checked. Each toggle sets the other box to the opposite, so unchecking one
    // checks the other; the echoed signal sets the first box to the value it already has, which
    // emits nothing more, so the pair does not loop.
    m_all->setChecked(true);
    connect(m_all, &QCheckBox::toggled, m_part, [this](bool on) { m_part->setChecked(!on); });
    connect(m_part, &QCheckBox::toggled, m_all, [this](bool on) { m_all->setChecked(!on); });

    m_precision->setObjectName(QStringLiteral("jqd"));
    m_precision->addItems({QStringLiteral("元"), QStringLiteral("角"), QStringLiteral("分")});
    // precision() returns this index: 0 for 元, 1 for 角, 2 for 分.
    m_precision->setCurrentIndex(0);
    m_run->setObjectName(QStringLiteral("ButtonRun"));
    m_toggle->setObjectName(QStringLiteral("ButtonToggle"));
    // Neither button becomes the default button that Enter would press.
    for (QPushButton* b : {m_run, m_toggle})
        b->setAutoDefault(false);

    auto* dates = new QHBoxLayout;
    dates->addSpacing(20);
    dates->addWidget(new QLabel(QStringLiteral("起始日期(含此日)"), this));
    dates->addWidget(m_start);
    dates->addSpacing(12);
    dates->addWidget(new QLabel(QStringLiteral("截至日期(含此日)"), this));
    dates->addWidget(m_end);
    dates->addStretch();
    auto* choice = new QVBoxLayout;
    choice->addWidget(m_all);
    choice->addWidget(m_part);
    choice->addLayout(dates);
    auto* precision = new QHBoxLayout;
    precision->addWidget(new QLabel(QStringLiteral("精确到"), this));
    precision->addWidget(m_precision);
    auto* actions = new QVBoxLayout;
    actions->addLayout(precision);
    actions->addWidget(m_run);
    actions->addWidget(m_toggle);
    auto* top = new QHBoxLayout;
    top->addLayout(choice, 1);
    top->addSpacing(16);
    top->addLayout(actions);

    // The result list with its footer (the count and the four amounts over
    // every row), navigator, export and print.
    m_resultPane->setObjectName(QStringLiteral("ResultPane"));
    m_resultPane->setFooterLabel(result.labelField);
    m_resultPane->setFooterCount(result.countField);
    m_resultPane->setFooterSums(kSumFields, QueryPane::SumsShow::AsMoney);
    // The footer totals cover every row, even while a filter hides some.
    m_resultPane->setFooterFollowsFilter(false);
    DataGrid* grid = m_resultPane->grid();
    grid->setObjectName(QStringLiteral("ResultGrid"));
    RecordNavigator* navigator = m_resultPane->navigator();
    navigator->setButtons(RecordNavigator::browseButtons());
    connect(navigator->addButton(QStringLiteral("导出"), QStringLiteral("输出到excel"),
                                 QStringLiteral("ExportButton")),
            &QToolButton::clicked, this, &WageRunWindow::exportResult);
    connect(
        navigator->addButton(QStringLiteral("打印"), QStringLiteral("打印"), QStringLiteral("PrintButton")),
        &QToolButton::clicked, this, &WageRunWindow::printResult);
    // The grid asks for a custom menu, which showResultContextMenu builds from the entries added
    // by addResultMenuEntry.
    grid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid->view(), &QWidget::customContextMenuRequested, this, &WageRunWindow::showResultContextMenu);
    auto* resultLayout = new QVBoxLayout(m_resultBox);
    resultLayout->addWidget(m_resultPane);

    auto* body = new QHBoxLayout;
    body->addWidget(m_panel, 5);
    body->addWidget(m_resultBox, 4);
    contentLayout()->addLayout(top);
    contentLayout()->addLayout(body, 1);

    connect(m_run, &QPushButton::clicked, this, &WageRunWindow::run);
    connect(m_toggle, &QPushButton::clicked, this, &WageRunWindow::toggleSelection);
    resize(1180, 640);
}

QueryModel* WageRunWindow::resultModel() const {
    return m_resultPane->model();
}

int WageRunWindow::precision() const {
    return m_precision->currentIndex();
}

QString WageRunWindow::precisionText() const {
    return m_precision->currentText();
}

bool WageRunWindow::allRecords() const {
    return m_all->isChecked();
}

WageRange WageRunWindow::range() const {
    // When m_all is unchecked the range runs between the two picked days, both included by the
    // labels.
    return allRecords() ? WageRange::all() : WageRange::days(m_start->date(), m_end->date());
}

void WageRunWindow::toggleSelection() {
    m_panel->setVisible(m_panel->isHidden());
}

// The lists are closed first. A DbError from prepare is reported and returns false only when
// reportFailure is set; otherwise it is ignored and the lists are opened anyway, and the result is
// whether they open.
bool WageRunWindow::prepareSelection(bool reportFailure) {
    m_panel->closeLists();
    try {
        m_selection.selection().prepare();
    } catch (const DbError& e) {
        if (reportFailure) {
            showFailure(services().messages, QStringLiteral("准备职工名单"), e);
            services().messages.show(QStringLiteral("系统错误!"));
            return false;
        }
    }
    return m_panel->openLists();
}

// Both pickers fall back to today, and take the unpaid range's first and last days only when the
// read succeeds and finds a range.
void WageRunWindow::setPickersFromUnpaidWork() {
    QDate first = QDate::currentDate();
    QDate last = first;
    std::optional<WageRange> unpaid;
    if (runShowingErrors(services().messages, QStringLiteral("读取未发放的工作量"),
                         [&] { unpaid = UnpaidWorkDays(m_context.dm.ADOConnection1); }) &&
        unpaid) {
        first = unpaid->from.date();
        last = unpaid->to.date();
    }
    m_start->setDate(first);
    m_end->setDate(last);
}

// Lists that are not open give an empty selection, not a failure; a read error is shown and gives
// nullopt, so callers can tell the two apart.
std::optional<QList<SelectionEntry>> WageRunWindow::chosenEmployees() {
    if (!m_panel->listsOpen())
        return QList<SelectionEntry>();
    QList<SelectionEntry> chosen;
    if (!runShowingErrors(services().messages, [&] { chosen = m_selection.selection().selected(); }))
        return std::nullopt;
    return chosen;
}

// Returns whether the requery succeeded.
bool WageRunWindow::showResult(const QString& select, const SqlParams& params) {
    m_resultPane->setSelect(select);
    m_resultPane->setSelectParams(params);
    return m_resultPane->requery();
}

void WageRunWindow::showNoResult() {
    m_resultPane->close();
}

// The selection panel itself stays enabled.
void WageRunWindow::lockRunControls() {
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_run, m_toggle, m_all, m_part, m_start, m_end, m_precision})
        w->setEnabled(false);
}

void WageRunWindow::addResultMenuEntry(const QString& caption, const std::function<void()>& action) {
    m_menuEntries.append({caption, action});
}

// With no entries no menu appears. The menu and its actions live only while exec runs; the point
// comes in viewport coordinates, hence the mapping.
void WageRunWindow::showResultContextMenu(const QPoint& at) {
    if (m_menuEntries.isEmpty())
        return;
    QMenu menu(this);
    for (const auto& [caption, action] : m_menuEntries)
        connect(menu.addAction(caption), &QAction::triggered, this, action);
    menu.exec(m_resultPane->grid()->view()->viewport()->mapToGlobal(at));
}

void WageRunWindow::exportResult() {
    // The grid's current snapshot is exported, titled with the window title.
    ExportGridExcel(m_resultPane->grid()->snapshot(), windowTitle(), windowTitle(), services().shell,
                    services().messages);
}

void WageRunWindow::printResult() {
    showGridPrintPreview(this, m_resultPane->grid()->snapshot(), printOptions(), windowTitle(),
                         &services().fileDialogs, &services().messages);
}

// The range line for printed headers, the two picked dates in DateToYmd form.
QString WageRunWindow::rangeHeaderText() const {
    return QStringLiteral("起止日期:") + DateToYmd(m_start->date()) + QLatin1Char('-') +
           DateToYmd(m_end->date());
}

// The operator's name and today's date for printed output.
QString WageRunWindow::preparedByText() const {
    return QStringLiteral("制表人:") + m_context.state.operatorName + QStringLiteral("   制表日期:") +
           TodayYmd();
}

// The lists and the result pane are closed before the base class handles the close.
void WageRunWindow::closeEvent(QCloseEvent* event) {
    m_panel->closeLists();
    m_resultPane->close();
    EntryForm::closeEvent(event);
}
