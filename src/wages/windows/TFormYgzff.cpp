/*
 * A monthly wage sheet window with two modes: Make builds a month's sheet and then shows it, and
 * Query shows sheets already made. The month is typed as yyyymm and checked by typedMonth. make
 * and see first close whatever is shown; then showSheet reads the month's amount columns, rebuilds
 * the cross-tab select, the grid columns, the currency fields and the footers, and requeries.
 * m_shown and m_columns hold the month and columns actually on screen, and explaining a cell,
 * printing, exporting, the bank file and pay slips act only while m_shown is set. Double-clicking
 * an amount explains it: piece, time and deduction items open the pay composition, the attendance
 * item opens its counted records, and other items show a text.
 */
#include "TFormYgzff.h"

#include "BankFileDialog.h"
#include "DataGrid.h"
#include "DbError.h"
#include "FixedWages.h"
#include "GridExport.h"
#include "GridPrinter.h"
#include "Helpers.h"
#include "Messages.h"
#include "ModelRoles.h"
#include "QueryPane.h"
#include "RecordNavigator.h"
#include "RowFilterProxy.h"
#include "ShowErrors.h"
#include "ShowPaySlips.h"
#include "TDataModule1.h"
#include "TFormGzgc.h"
#include "WageRecordsDialog.h"
#include "WaitCursor.h"
#include "WindowContext.h"

#include <QAction>
#include <QCheckBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

namespace {

const QString kNumberField = QStringLiteral("职工编号");
const QString kNameField = QStringLiteral("姓名");

// The columns of a sheet: the employee, the amounts, the total and a blank
// column to sign in.
QList<GridColumn> sheetColumns(const QList<MonthlySheet::Column>& amounts) {
    QList<GridColumn> columns{{kNumberField, kNumberField, 10, true}, {kNameField, kNameField, 8, true}};
    // Amount columns are named by their index through amountField, not by their titles. Each is at
    // least 10 wide, or its title's display width plus 2 if that is wider, so a title of width 12
    // gets 14.
    for (int i = 0; i < amounts.size(); ++i)
        columns.append({MonthlySheet::amountField(i), amounts[i].title,
                        std::max(10, displayWidth(amounts[i].title) + 2), true});
    columns.append({MonthlySheet::kTotalField, MonthlySheet::kTotalField, 11, true});
    columns.append({MonthlySheet::kSignatureField, MonthlySheet::kSignatureField, 10, true});
    return columns;
}

// The amounts and the total are money and are summed in the footer; the signature column is not.
QStringList moneyFields(const QList<MonthlySheet::Column>& amounts) {
    QStringList fields;
    for (int i = 0; i < amounts.size(); ++i)
        fields << MonthlySheet::amountField(i);
    fields << MonthlySheet::kTotalField;
    return fields;
}

} // namespace

// Until a sheet is shown, the base query uses the current month with no amount columns, so the
// grid has only the employee, total and signature columns.
TFormYgzff::TFormYgzff(WindowContext& context, Mode mode, QWidget* parent)
    : QueryWindow(context,
                  mode == Mode::Make ? QStringLiteral("月工资表制作") : QStringLiteral("月工资发放查询"),
                  MonthlySheet::crossTab(WageMonth::containing(QDate::currentDate()), {}).select,
                  sheetColumns({}), parent),
      m_context(context), m_mode(mode), m_month(new QLineEdit(this)),
      m_include(new QCheckBox(
          QStringLiteral("包含对应年月的计件工资/计时工资/加班扣款(如不包含则只有固定工资)"), this)),
      m_see(new QPushButton(mode == Mode::Make ? QStringLiteral("显示工资表&S") : QStringLiteral("查询"),
                            this)),
      m_print(new QPushButton(QStringLiteral("打印&P"), this)),
      m_export(new QPushButton(QStringLiteral("输出到电子表&E"), this)),
      m_bank(new QPushButton(QStringLiteral("代发工资文件&B"), this)),
      m_slips(new QPushButton(QStringLiteral("工资条&T"), this)) {
    setObjectName(mode == Mode::Make ? QStringLiteral("TFormYgzff") : QStringLiteral("TFormYgzffcx"));
    m_month->setObjectName(QStringLiteral("EditNy"));
    m_month->setText(WageMonth::containing(QDate::currentDate()).text());
    m_month->setMaxLength(6);
    m_month->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
    m_include->setObjectName(QStringLiteral("CheckInclude"));
    // Query mode hides this box but leaves it checked, so in that mode showSheet always asks for
    // the piece-class columns.
    m_include->setChecked(true);
    m_see->setObjectName(QStringLiteral("ButtonSee"));
    m_print->setObjectName(QStringLiteral("ButtonPrint"));
    m_export->setObjectName(QStringLiteral("ButtonExport"));
    m_bank->setObjectName(QStringLiteral("ButtonBank"));
    m_bank->setToolTip(QStringLiteral("把本月工资表的实发金额按银行要求的格式写成代发工资文件"));
    m_slips->setObjectName(QStringLiteral("ButtonSlips"));
    m_slips->setToolTip(QStringLiteral("按本月工资表打印或输出每个职工的工资条"));

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("发放年月(录入格式:yyyymm)"), this));
    row->addWidget(m_month);
    row->addWidget(m_include);
    if (mode == Mode::Make) {
        m_make = new QPushButton(QStringLiteral("发放&Do"), this);
        m_make->setObjectName(QStringLiteral("ButtonMake"));
        row->addWidget(m_make);
        connect(m_make, &QPushButton::clicked, this, &TFormYgzff::make);
    } else {
        // The query form shows what a sheet holds: the piece-class columns too.
        m_include->setVisible(false);
        m_include->setEnabled(false);
    }
    row->addWidget(m_see);
    if (mode == Mode::Query) {
        m_clear = new QPushButton(QStringLiteral("清屏&C"), this);
        m_clear->setObjectName(QStringLiteral("ButtonClear"));
        row->addWidget(m_clear);
        connect(m_clear, &QPushButton::clicked, this, &TFormYgzff::clearScreen);
    }
    row->addWidget(m_print);
    row->addWidget(m_export);
    row->addWidget(m_slips);
    row->addWidget(m_bank);
    row->addStretch(1);
    addAbovePanes(row);

    navigator()->setButtons(RecordNavigator::browseButtons());
    QToolButton* exportButton =
        navigator()->addButton(QStringLiteral("输出到电子表"), QStringLiteral("把工资表输出到电子表"),
                               QStringLiteral("ExportButton"));
    // Exporting can be started in three ways: this navigator button, the grid's context menu and
    // the export button above.
    connect(exportButton, &QToolButton::clicked, this, &TFormYgzff::exportSheet);
    auto* exportAction = new QAction(QStringLiteral("输出到电子表(&E)"), this);
    grid()->view()->setContextMenuPolicy(Qt::ActionsContextMenu);
    grid()->view()->addAction(exportAction);
    connect(exportAction, &QAction::triggered, this, &TFormYgzff::exportSheet);

    grid()->view()->setToolTip(QStringLiteral("提示:双击金额可以查看它的来历。"));
    connect(grid(), &DataGrid::doubleClicked, this, [this] { explainCell(); });
    connect(m_see, &QPushButton::clicked, this, &TFormYgzff::see);
    connect(m_month, &QLineEdit::returnPressed, this, &TFormYgzff::see);
    connect(m_print, &QPushButton::clicked, this, &TFormYgzff::print);
    connect(m_export, &QPushButton::clicked, this, &TFormYgzff::exportSheet);
    connect(m_bank, &QPushButton::clicked, this, &TFormYgzff::bankFile);
    connect(m_slips, &QPushButton::clicked, this, &TFormYgzff::paySlips);
    setFooterLabel(kNumberField);
    setFooterCount(kNameField);
    if (mode == Mode::Query) {
        // The query opens on the latest sheet made.
        runShowingErrors(services().messages, QStringLiteral("读取月工资表"), [this] {
            if (const std::optional<WageMonth> newest =
                    MonthlySheet::newestMonth(m_context.dm.ADOConnection1)) {
                m_month->setText(newest->text());
                see();
            }
        });
    }
}

std::optional<WageMonth> TFormYgzff::typedMonth() {
    const QString text = m_month->text().trimmed();
    // The trimmed text must pass IsValidYearMonth and then WageMonth::fromText. Failing either
    // gives the same message, with the text selected for retyping.
    const std::optional<WageMonth> month = IsValidYearMonth(text) ? WageMonth::fromText(text) : std::nullopt;
    if (!month) {
        services().messages.show(QStringLiteral("年月错误!!"));
        m_month->setFocus();
        m_month->selectAll();
    }
    return month;
}

void TFormYgzff::closeSheet() {
    pane()->close();
    // Clearing m_shown makes every action that needs a sheet refuse until showSheet succeeds
    // again.
    m_shown.reset();
}

void TFormYgzff::make() {
    // The old sheet is closed before the month is checked, so an invalid month also leaves the
    // screen empty.
    closeSheet();
    const std::optional<WageMonth> month = typedMonth();
    if (!month)
        return;
    Messages& messages = services().messages;
    DbConnection& connection = m_context.dm.ADOConnection1;
    const bool include = m_include->isChecked();
    bool exists = false;
    bool paid = true;
    if (!runShowingErrors(messages, QStringLiteral("读取月工资表"), [&] {
            exists = MonthlySheet::exists(connection, *month);
            // With the box unchecked, hasPayments is not called and paid stays true, so the
            // piece-work check below cannot stop the run.
            paid = !include || MonthlySheet::hasPayments(connection, *month);
        }))
        return;
    if (exists && !messages.ask(QStringLiteral(
                      "本月工资表已经制作过了，重新制作吗?如果再次发放将清除先前的工资表！"))) {
        // Declining the rebuild shows the sheet that already exists.
        showSheet(*month);
        return;
    }
    // Everything that stops the run is checked before the old sheet goes.
    if (!paid) {
        messages.show(
            QStringLiteral("您选择了包含对应年月的计件工资，这需要您首先做对应年月的“计件类工资发放”，"
                           "请先做对应的操作后再做这个操作!"));
        messages.show(QStringLiteral("如果您不想包含对应年月的计件工资，请不要选择包含对应年月计件工资！"));
        return;
    }
    {
        WaitCursor wait;
        try {
            MonthlySheet::make(connection, *month, include, QDateTime::currentDateTime());
        } catch (const DbError& e) {
            // The normal cursor is back before the failure message is shown.
            wait.restore();
            messages.show(QStringLiteral("发放失败！") + failureText(QStringLiteral("制作月工资表"), e));
            return;
        }
    }
    messages.show(QStringLiteral("发放完毕!"));
    showSheet(*month);
}

void TFormYgzff::see() {
    closeSheet();
    const std::optional<WageMonth> month = typedMonth();
    if (!month)
        return;
    showSheet(*month);
    if (m_mode == Mode::Query && m_shown) {
        // In query mode the month is locked once a sheet is shown, until clearScreen unlocks it;
        // in make mode it stays editable.
        m_month->setEnabled(false);
        m_include->setEnabled(false);
    }
}

void TFormYgzff::clearScreen() {
    closeSheet();
    m_month->setEnabled(true);
    m_include->setEnabled(true);
    m_month->setFocus();
}

void TFormYgzff::showSheet(const WageMonth& month) {
    QList<MonthlySheet::Column> amounts;
    if (!runShowingErrors(services().messages, QStringLiteral("读取月工资表"), [&] {
            amounts = MonthlySheet::columns(m_context.dm.ADOConnection1, month, m_include->isChecked());
        }))
        return;
    // No amount columns means no sheet for that month. Only the status says so, and m_shown stays
    // empty from closeSheet.
    if (amounts.isEmpty()) {
        setStatusText(
            QStringLiteral("%1年%2月还没有制作月工资表。").arg(month.yearText(), month.monthText()));
        return;
    }
    const MonthlySheet::CrossTab tab = MonthlySheet::crossTab(month, amounts);
    pane()->setSelect(tab.select);
    setSelectParams(tab.params);
    setOrderBy(kNumberField);
    grid()->setColumns(sheetColumns(amounts));
    const QStringList money = moneyFields(amounts);
    setCurrencyFields(money);
    setFooterLabel(kNumberField);
    setFooterCount(kNameField);
    setFooterSums(money);
    // m_shown and m_columns change only after the query succeeds, so a failed requery leaves
    // nothing marked as shown.
    if (!requery())
        return;
    m_shown = month;
    m_columns = amounts;
    setStatusText(QStringLiteral("%1年%2月工资表").arg(month.yearText(), month.monthText()));
}

void TFormYgzff::explainCell() {
    DataGrid* list = grid();
    const QModelIndex index = list->view()->currentIndex();
    if (!m_shown || !index.isValid() || list->currentRow() < 0)
        return;
    // The view index is mapped through the proxy to the source column, whose header carries the
    // field name. The field therefore comes from the model's column rather than the view's
    // position.
    const QString field =
        list->model()
            ->headerData(list->proxy()->mapToSource(index).column(), Qt::Horizontal, ModelRoles::FieldName)
            .toString();
    int column = -1;
    // Finds the amount column this field belongs to. The employee, total and signature columns
    // match none, and the double-click then does nothing.
    for (int i = 0; i < m_columns.size() && column < 0; ++i)
        if (MonthlySheet::amountField(i) == field)
            column = i;
    if (column < 0)
        return;
    const MonthlySheet::Column& item = m_columns[column];
    const QString bh = list->currentValue(kNumberField).toString();
    const QString name = list->currentValue(kNameField).toString();
    DbConnection& connection = m_context.dm.ADOConnection1;
    Messages& messages = services().messages;
    // Piece, time and deduction amounts are explained by the pay composition for this month and
    // employee instead of by a text.
    if (item.code == MonthlySheet::kPieceItem || item.code == MonthlySheet::kTimeItem ||
        item.code == MonthlySheet::kDeductionItem) {
        showPayComposition(messages, connection, {WageQueries::Paid::By::Month, m_shown->text(), bh}, this);
        return;
    }
    // The cell value goes to explainItem as Money, together with the current time.
    const Money amount = Money::fromDouble(list->currentValue(field).toDouble());
    QString text;
    if (!runShowingErrors(messages, QStringLiteral("说明工资项目"), [&] {
            text = MonthlySheet::explainItem(connection, *m_shown, bh, item, amount,
                                             QDateTime::currentDateTime());
        }))
        return;
    const QString title = QStringLiteral("%1 %2 %3年%4月的%5")
                              .arg(bh, name, m_shown->yearText(), m_shown->monthText(), item.title);
    // Only the attendance item opens a records dialog, with the explanation as its note; other
    // items show the text alone.
    if (item.code != FixedWages::kAttendanceItem) {
        messages.information(text, title);
        return;
    }
    const MonthlySheet::CrossTab records = MonthlySheet::countedAttendance(*m_shown, bh);
    WageRecordsDialog::Spec spec;
    spec.title = title;
    spec.select = records.select;
    spec.params = records.params;
    spec.orderBy = QStringLiteral("日期");
    spec.columns = {{QStringLiteral("日期"), QStringLiteral("日期"), 18},
                    {QStringLiteral("类型"), QStringLiteral("类型"), 8},
                    {QStringLiteral("天次数"), QStringLiteral("天(次)数"), 8}};
    spec.labelField = QStringLiteral("日期");
    spec.countField = QStringLiteral("类型");
    spec.note = text;
    showWageRecords(messages, connection, spec, this);
}

// Reads the whole shown sheet again from the database for the month and columns on screen, or
// shows a message when no sheet is shown. bankFile and paySlips work from this sheet.
std::optional<MonthlySheet::Sheet> TFormYgzff::shownSheet() {
    if (!m_shown) {
        services().messages.show(QStringLiteral("请先显示月工资表。"));
        return std::nullopt;
    }
    MonthlySheet::Sheet sheet;
    if (!runShowingErrors(services().messages, QStringLiteral("读取月工资表"), [&] {
            sheet = MonthlySheet::read(m_context.dm.ADOConnection1, *m_shown, m_columns);
        }))
        return std::nullopt;
    return sheet;
}

void TFormYgzff::bankFile() {
    if (const std::optional<MonthlySheet::Sheet> sheet = shownSheet())
        showBankFileDialog(m_context, *sheet, this);
}

void TFormYgzff::paySlips() {
    if (const std::optional<MonthlySheet::Sheet> sheet = shownSheet())
        showPaySlips(m_context, *sheet, this);
}

void TFormYgzff::print() {
    // Unlike bankFile and paySlips, printing and exporting without a shown sheet simply do
    // nothing.
    if (!m_shown)
        return;
    GridPrintOptions options;
    options.heading =
        m_shown->yearText() + QStringLiteral("年") + m_shown->monthText() + QStringLiteral("月工资表");
    options.headerCentre = QStringLiteral(" ");
    options.orientation = QPageLayout::Landscape;
    showGridPrintPreview(this, grid()->snapshot(), options, windowTitle(), &services().fileDialogs,
                         &services().messages);
}

void TFormYgzff::exportSheet() {
    if (!m_shown)
        return;
    const QString title = m_shown->text() + QStringLiteral("工资表");
    // The export takes a snapshot of the grid as shown, titled with the month text followed by
    // 工资表.
    ExportGridExcel(grid()->snapshot(), title, title, services().shell, services().messages);
}
