/*
 * Enters one page of a collection sheet at a time. A header of plan, process, work date and
 * workshop is shared by every line. Employee number and quantity lines live in the m_lines memory
 * table, beside the page's quantity total and line count copied from the paper for checking. Lines
 * are typed, with Enter moving cell by cell and opening new lines, or pasted from a spreadsheet.
 * Check passes the header and keyed lines to CheckSheet, writes names and results back and enables
 * Save only on a pass. SavePage removes saved lines, keeps refused ones with their result, and
 * resets the page once none remain.
 */
#include "TFormJjgzllr1.h"

#include "AppState.h"
#include "CollectionSheet.h"
#include "DataGrid.h"
#include "EntryPickLists.h"
#include "MemTable.h"
#include "Messages.h"
#include "NumberText.h"
#include "PieceWorkAmount.h"
#include "ReferenceListModel.h"
#include "ShowErrors.h"
#include "TCj.h"
#include "TDataModule1.h"
#include "TWorkPlan.h"
#include "TZg.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// kResult names the 操作人 column, which the grid captions 校验结果 and which holds each line's check
// result.
const QString kName = QStringLiteral("姓名");
const QString kNumber = QStringLiteral("职工编号");
const QString kQuantity = QStringLiteral("数量");
const QString kAmount = QStringLiteral("金额");
const QString kResult = QStringLiteral("操作人");

QString plain(double value) {
    return QString::number(value, 'g', 15);
}

// A typed number, or nothing for empty text and text that is no number.
std::optional<double> quantityOf(const QVariant& value) {
    if (value.isNull() || value.metaType().id() == QMetaType::QString)
        return std::nullopt;
    return value.toDouble();
}

} // namespace

TFormJjgzllr1::TFormJjgzllr1(WindowContext& context, QWidget* parent)
    : EntryForm(context.services,
                QStringLiteral("计件工资数据采集表录入(注意：请按页录入采集表,每录入完毕一页后,校验并保存.)"),
                parent),
      m_context(context), m_openedAt(QTime::currentTime()) {
    setObjectName(QStringLiteral("TFormJjgzllr1"));

    auto* menu = new QMenuBar(this);
    menu->setObjectName(QStringLiteral("MainMenu1"));
    QAction* browse = menu->addAction(QStringLiteral("当日录入浏览"));
    browse->setObjectName(QStringLiteral("N1"));
    layout()->setMenuBar(menu);

    auto* help =
        new QLabel(QStringLiteral("说明：请按照1、2、3、4、5的顺序操作，在步骤3您可以录入本页采集表的数量"
                                  "合计和记录数合计，以便校验是否录入错误。"),
                   this);
    help->setObjectName(QStringLiteral("LabelHelp"));
    help->setWordWrap(true);
    contentLayout()->addWidget(help);

    // Read-only boxes also get NoFocus, so Tab and Enter skip them.
    const auto box = [this](const char* name, bool readOnly) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setReadOnly(readOnly);
        if (readOnly)
            edit->setFocusPolicy(Qt::NoFocus);
        return edit;
    };
    m_plan = box("wwDBLookupComboDlgPlan", false);
    m_pmdm = box("EditPmdm", true);
    // The product code is hidden but still keys the process lookup, the process picker and the
    // header.
    m_pmdm->setVisible(false);
    m_pm = box("EditPm", true);
    m_gxdm = box("wwDBLookupComboDlgGxdm", false);
    m_gxmc = box("EditGxmc", true);
    m_dj = box("EditDj", true);
    m_date = new QDateEdit(QDate::currentDate(), this);
    m_date->setObjectName(QStringLiteral("DateTimePicker1"));
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(QStringLiteral("yyyy'年'M'月'd'日'"));
    m_cjdm = box("wwDBLookupComboDlgCjdm", false);
    m_cjmc = box("EditCjmc", true);
    m_planAmount = box("EditPlanAmount", true);
    m_recorded = box("EditRecorded", true);
    m_pageTotal = box("EditPageTotal", false);
    m_pageCount = box("EditPageCount", false);
    makeNumberBox(m_pageTotal, NumberKind::Decimal);
    makeNumberBox(m_pageCount, NumberKind::Integer);
    for (QLineEdit* number : {m_dj, m_planAmount, m_recorded})
        number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    QWidget* plan = WithPickButton(m_plan, [this] {
        if (const auto code = m_planBox.pick(m_context, this, QStringLiteral("计划代码"))) {
            m_plan->setText(*code);
            lookUpPlan(*code);
        }
    });
    QWidget* gxdm = WithPickButton(m_gxdm, [this] {
        // Before a plan is chosen the list holds every product's processes.
        const QList<GridColumn> columns{{QStringLiteral("gxdm"), QStringLiteral("工序代码"), 8},
                                        {QStringLiteral("gxmc"), QStringLiteral("工序名称"), 14},
                                        {QStringLiteral("dj"), QStringLiteral("单价"), 8}};
        // Without a product code the picker lists all of pmgx; with one, the process reference
        // list is narrowed to that product.
        const auto row = m_pmdm->text().isEmpty()
                             ? PickRow(m_context, this, QStringLiteral("选择工序"),
                                       QStringLiteral("select gxdm,gxmc,dj from pmgx"), {}, columns)
                             : PickReference(m_context, this, QStringLiteral("选择工序"),
                                             ReferenceList::Processes, columns, m_pmdm->text());
        if (row)
            m_gxdm->setText(row->value(QStringLiteral("gxdm")).toString());
    });
    QWidget* cjdm = WithPickButton(m_cjdm, [this] {
        if (const auto row =
                PickReference(m_context, this, QStringLiteral("选择工作地点"), ReferenceList::Workshops,
                              {{QStringLiteral("dm"), QStringLiteral("代码"), 6},
                               {QStringLiteral("mc"), QStringLiteral("名称"), 14},
                               {QStringLiteral("fzr"), QStringLiteral("负责人"), 8},
                               {QStringLiteral("bz"), QStringLiteral("备注"), 16}})) {
            m_cjdm->setText(row->value(QStringLiteral("dm")).toString());
            lookUpWorkshop(m_cjdm->text());
        }
    });

    auto* headerBox = new QGroupBox(QStringLiteral("1. 录入采集表表头信息"), this);
    headerBox->setObjectName(QStringLiteral("GroupBox1"));
    auto* grid = new QGridLayout(headerBox);
    // The caption goes right-aligned into the given column and the widget into the next one.
    const auto cell = [grid](int row, int column, const QString& caption, QWidget* widget) {
        grid->addWidget(new QLabel(caption), row, column, Qt::AlignRight);
        grid->addWidget(widget, row, column + 1);
    };
    cell(0, 0, QStringLiteral("生产计划："), plan);
    cell(0, 2, QStringLiteral("品名:"), m_pm);
    grid->addWidget(m_pmdm, 0, 4);
    cell(1, 0, QStringLiteral("工序代码:"), gxdm);
    cell(1, 2, QStringLiteral("工序名称:"), m_gxmc);
    cell(1, 4, QStringLiteral("单价(元):"), m_dj);
    cell(2, 0, QStringLiteral("工作日期:"), m_date);
    auto* workshop = new QHBoxLayout;
    workshop->setContentsMargins(0, 0, 0, 0);
    workshop->addWidget(cjdm, 1);
    workshop->addWidget(m_cjmc, 1);
    grid->addWidget(new QLabel(QStringLiteral("工作地点:")), 2, 2, Qt::AlignRight);
    grid->addLayout(workshop, 2, 3, 1, 3);
    cell(3, 0, QStringLiteral("本工序计划生产数量"), m_planAmount);
    cell(3, 2, QStringLiteral("本工序已录入数量"), m_recorded);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setColumnStretch(5, 1);
    contentLayout()->addWidget(headerBox);

    // 姓名, 金额 and the result column are filled by code (lineChanged, showAmount, Check and paste)
    // rather than typed.
    m_lines = CreateMemTable({{kName, kName, NumberKind::None, 8, false},
                              {kNumber, kNumber, NumberKind::None, 15, true},
                              {kQuantity, kQuantity, NumberKind::Decimal, 0, true},
                              {kAmount, kAmount, NumberKind::Decimal, 0, false},
                              {kResult, QStringLiteral("校验结果"), NumberKind::None, 50, false}},
                             this);
    m_grid = new DataGrid(context.services.messages, this);
    m_grid->setObjectName(QStringLiteral("wwDBGrid1"));
    m_grid->setModel(m_lines);
    m_grid->setColumns({{kName, kName, 15, true},
                        {kNumber, kNumber, 10},
                        {kQuantity, kQuantity, 8},
                        {kAmount, kAmount, 10, true},
                        {kResult, QStringLiteral("校验结果"), 31, true}});
    // A line with any check result, including a paste problem or 无此职工, is drawn in red.
    m_grid->setRowTextColour([this](const QAbstractItemModel&, int row) {
        return m_lines->value(row, kResult).toString().isEmpty() ? QColor() : QColor(Qt::red);
    });
    // The filter on the grid's view handles Ctrl+V and Enter on the grid itself.
    m_grid->view()->installEventFilter(this);
    auto* deleteAll = new QPushButton(QStringLiteral("全部删除"), this);
    deleteAll->setObjectName(QStringLiteral("ButtonDeleteAll"));
    auto* paste = new QPushButton(QStringLiteral("从电子表格粘贴"), this);
    paste->setObjectName(QStringLiteral("ButtonPaste"));
    paste->setToolTip(
        QStringLiteral("粘贴从Excel或WPS复制的行：职工编号、数量（可带其中不良数、目标工作量），"
                       "也可以在表格中按Ctrl+V"));
    auto* linesBox = new QGroupBox(QStringLiteral("2.录入本页采集表详细数据"), this);
    linesBox->setObjectName(QStringLiteral("GroupBox2"));
    auto* linesLayout = new QVBoxLayout(linesBox);
    linesLayout->addWidget(m_grid, 1);
    auto* lineButtons = new QHBoxLayout;
    lineButtons->addWidget(deleteAll);
    lineButtons->addWidget(paste);
    lineButtons->addStretch();
    linesLayout->addLayout(lineButtons);

    auto* totalsBox = new QGroupBox(QStringLiteral("3.录入本页校验和,用于校验录入的准确性"), this);
    totalsBox->setObjectName(QStringLiteral("GroupBox3"));
    auto* totals = new QGridLayout(totalsBox);
    totals->addWidget(new QLabel(QStringLiteral("本页数量合计:")), 0, 0);
    totals->addWidget(m_pageTotal, 0, 1);
    totals->addWidget(new QLabel(QStringLiteral("本页记录数合计:")), 1, 0);
    totals->addWidget(m_pageCount, 1, 1);
    m_check = new QPushButton(QStringLiteral("4.校验&V"), this);
    m_check->setObjectName(QStringLiteral("BitBtnCheck"));
    m_save = new QPushButton(QStringLiteral("5.保存&S"), this);
    m_save->setObjectName(QStringLiteral("BitBtnSave"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_check);
    buttons->addWidget(m_save);
    totals->addLayout(buttons, 2, 0, 1, 2);
    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("Memo1"));
    m_memo->setReadOnly(true);
    totals->addWidget(m_memo, 3, 0, 1, 2);
    totals->setRowStretch(3, 1);

    auto* middle = new QHBoxLayout;
    middle->addWidget(linesBox, 2);
    middle->addWidget(totalsBox, 1);
    contentLayout()->addLayout(middle, 1);

    addStatusPanel(QString());
    addStatusPanel(QStringLiteral("提示:每录入完毕一页，不要忘记做个标记在采集表上，防止重复录入。"));

    // Enter follows the numbered steps: the header, the lines, the page's
    // totals, then the check and the save.
    QWidget* order[] = {m_plan,      m_gxdm,      m_date,  m_cjdm, m_grid->view(),
                        m_pageTotal, m_pageCount, m_check, m_save};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    // The page totals start at 0, and Save stays disabled until a Check passes.
    m_pageTotal->setText(QStringLiteral("0"));
    m_pageCount->setText(QStringLiteral("0"));
    m_save->setEnabled(false);

    setLookUp(m_plan, [this](const QString& t) { return lookUpPlan(t); });
    setLookUp(m_cjdm, [this](const QString& t) { return lookUpWorkshop(t); });
    connect(m_gxdm, &QLineEdit::textChanged, this, &TFormJjgzllr1::processChanged);
    // Every cell in the changed range is handled. The writes lineChanged makes itself land in 姓名,
    // 金额 or the result column, which it ignores, so re-entry stops after one level.
    connect(m_lines, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) {
                for (int row = from.row(); row <= to.row(); ++row)
                    for (int column = from.column(); column <= to.column(); ++column)
                        lineChanged(row, column);
            });
    connect(m_grid->view()->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                // Enter in a cell editor closes it with this hint, after the
                // grid has closed it; leaving the cell otherwise does not
                // move on.
                if (hint == QAbstractItemDelegate::SubmitModelCache)
                    advance();
            });
    connect(m_check, &QPushButton::clicked, this, &TFormJjgzllr1::Check);
    connect(m_save, &QPushButton::clicked, this, &TFormJjgzllr1::SavePage);
    connect(deleteAll, &QPushButton::clicked, this, &TFormJjgzllr1::DeleteAll);
    // The button and Ctrl+V on the grid both paste the clipboard's plain text.
    connect(paste, &QPushButton::clicked, this, [this] { pasteLines(QApplication::clipboard()->text()); });
    connect(browse, &QAction::triggered, this, &TFormJjgzllr1::openTodaysEntries);

    // The table starts with one empty line to type into.
    ensureEmptyLine();
    resize(980, 600);
}

QString TFormJjgzllr1::lookUpPlan(const QString& code) {
    const PlanLineBox::Line line = m_planBox.lookUp(m_context.dm, code);
    // The plan amount shown here comes from the plan line; Check later overwrites it with its own
    // figure.
    m_planAmount->setText(plain(line.amount));
    m_pmdm->setText(line.productCode);
    m_pm->setText(line.productName);
    processChanged();
    return {};
}

QString TFormJjgzllr1::lookUpWorkshop(const QString& code) {
    TCj workshop(m_context.dm);
    workshop.fDm = code;
    workshop.GetCjxx();
    m_cjmc->setText(workshop.fMc);
    return {};
}

void TFormJjgzllr1::processChanged() {
    const ProcessPrice process = LookUpProcess(m_context.dm, m_pmdm->text(), m_gxdm->text());
    m_gxmc->setText(process.name);
    m_dj->setText(process.price);
    TWorkPlan line(m_context.dm);
    line.fID = m_plan->text();
    line.fPmdm = m_pmdm->text();
    // 已录入数量 is read for this plan and product at the current process code.
    m_recorded->setText(plain(line.GetLrsl(m_gxdm->text())));
    // The amounts follow the price.
    for (int row = 0; row < m_lines->rowCount(); ++row)
        showAmount(row);
}

void TFormJjgzllr1::lineChanged(int row, int column) {
    const QString field = m_lines->fields().value(column).name;
    if (field == kNumber) {
        const QString number = m_lines->value(row, kNumber).toString();
        // Clearing the number clears the name; the result column is left as it was.
        if (number.isEmpty()) {
            m_lines->setValue(row, kName, QVariant());
            return;
        }
        TZg employee(m_context.dm);
        employee.fbh = number;
        employee.GetZgxx();
        // Null rather than empty text when no name is found.
        m_lines->setValue(row, kName, employee.fxm.isEmpty() ? QVariant() : QVariant(employee.fxm));
        // A pasted line says it in its check result, not in a box per line.
        if (employee.fxm.isEmpty() && m_pasting)
            m_lines->setValue(row, kResult, QStringLiteral("无此职工"));
        // Said once the cell's editor has closed, not from inside its commit.
        else if (employee.fxm.isEmpty())
            QMetaObject::invokeMethod(
                this, [this] { services().messages.show(QStringLiteral("无此职工!")); },
                Qt::QueuedConnection);
    } else if (field == kQuantity) {
        showAmount(row);
    }
}

void TFormJjgzllr1::showAmount(int row) {
    const QVariant quantity = m_lines->value(row, kQuantity);
    // The quantity is reformatted with plain() before PieceAmountText, so a stored 2.5 goes in as
    // "2.5". The amount text is turned back into a number, falling back to 0 if it does not parse.
    const auto amount =
        quantityOf(quantity) ? PieceAmountText(plain(quantity.toDouble()), m_dj->text()) : std::nullopt;
    m_lines->setValue(row, kAmount, amount ? QVariant(numberFromText(*amount).value_or(0)) : QVariant());
}

void TFormJjgzllr1::advance() {
    // Enter first tries the next editable column of the line, and only goes down from the last
    // one.
    if (m_grid->moveToNextEditableColumn())
        return;
    const int row = m_grid->currentSourceRow();
    if (row < 0)
        return;
    // At the last line a new one is appended only if that line holds a number or a quantity, so
    // repeated Enter never stacks blank lines.
    if (row + 1 >= m_lines->rowCount()) {
        // A new line only after one that holds something.
        if (m_lines->value(row, kNumber).isNull() && m_lines->value(row, kQuantity).isNull())
            return;
        m_lines->appendRow({});
    }
    m_grid->setCurrentRow(row + 1);
    m_grid->moveToFirstEditableColumn();
}

void TFormJjgzllr1::pasteLines(const QString& text) {
    const QList<PastedLine> pasted = ParsePastedLines(text);
    if (pasted.isEmpty()) {
        services().messages.show(
            QStringLiteral("剪贴板中没有可以粘贴的行。请在电子表格中复制职工编号和数量两列（可带其中不良数、"
                           "目标工作量），再粘贴。"));
        return;
    }
    // Any open cell edit is committed first, so its value is in the table before lines are removed
    // or added.
    m_grid->commitEditor();
    // Pasted lines replace the empty line at the end and follow the others.
    int row = m_lines->rowCount();
    // Trailing empty lines are dropped: with filled lines A and B and one blank, row goes from 3
    // to 2, and the pasted lines land at rows 2, 3 and onward.
    while (row > 0 && m_lines->value(row - 1, kNumber).isNull() &&
           m_lines->value(row - 1, kQuantity).isNull())
        m_lines->removeRow(--row);
    // m_pasting makes lineChanged write 无此职工 into the result column instead of queueing a message
    // box for each line.
    m_pasting = true;
    for (const PastedLine& line : pasted) {
        m_lines->appendRow({});
        m_lines->setValue(row, kNumber,
                          line.employeeNumber.isEmpty() ? QVariant() : QVariant(line.employeeNumber));
        const std::optional<double> quantity = numberFromText(line.quantity);
        // A number is stored as a double. Non-numeric text is kept as a string so the user sees
        // what was pasted, and empty text becomes null.
        m_lines->setValue(row, kQuantity,
                          quantity ? QVariant(*quantity)
                                   : (line.quantity.isEmpty() ? QVariant() : QVariant(line.quantity)));
        // Set after the number, so a parse problem replaces any 无此职工 written for this line.
        if (!line.problem.isEmpty())
            m_lines->setValue(row, kResult, line.problem);
        ++row;
    }
    m_pasting = false;
    // The page's check and save come again after a paste.
    m_save->setEnabled(false);
    // ensureEmptyLine adds a line only to an empty table, which a non-empty paste never leaves, so
    // the cursor ends on the last pasted line.
    ensureEmptyLine();
    m_grid->setCurrentRow(m_lines->rowCount() - 1);
}

bool TFormJjgzllr1::eventFilter(QObject* watched, QEvent* event) {
    // Ctrl+V on the grid (not in a cell's editor) pastes rows from a spreadsheet.
    if (watched == m_grid->view() && event->type() == QEvent::KeyPress &&
        QApplication::focusWidget() == m_grid->view() &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
        pasteLines(QApplication::clipboard()->text());
        return true;
    }
    // Only Enter on the grid itself: Enter in a cell editor also reaches the
    // grid once the editor has passed it on, and moves on when the editor
    // closes.
    if (watched == m_grid->view() && event->type() == QEvent::KeyPress &&
        QApplication::focusWidget() == m_grid->view()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            advance();
            return true;
        }
    }
    return EntryForm::eventFilter(watched, event);
}

SheetHeader TFormJjgzllr1::header() const {
    SheetHeader h;
    h.planCode = m_plan->text();
    h.productCode = m_pmdm->text();
    h.productName = m_pm->text();
    h.processCode = m_gxdm->text();
    h.processName = m_gxmc->text();
    h.workshopCode = m_cjdm->text();
    h.workshopName = m_cjmc->text();
    h.unitPrice = numberFromText(m_dj->text()).value_or(0);
    // The date comes from the picker and the time from when the window opened, with milliseconds
    // dropped.
    h.workDate =
        QDateTime(m_date->date(), QTime(m_openedAt.hour(), m_openedAt.minute(), m_openedAt.second()));
    // Empty or unparsable totals count as 0.
    h.pageTotal = numberFromText(m_pageTotal->text()).value_or(0);
    h.pageCount = int(wholeNumberFromText(m_pageCount->text()).value_or(0));
    return h;
}

// Returns the lines that hold a number or a quantity and fills rows with their table rows in the
// same order, so keyed[i] belongs to rows[i]. A blank line between two filled ones is skipped.
QList<SheetLine> TFormJjgzllr1::keyedLines(QList<int>& rows) const {
    QList<SheetLine> keyed;
    rows.clear();
    for (int row = 0; row < m_lines->rowCount(); ++row) {
        const QVariant number = m_lines->value(row, kNumber);
        const QVariant quantity = m_lines->value(row, kQuantity);
        if (number.isNull() && quantity.isNull())
            continue;
        SheetLine line;
        line.employeeNumber = number.toString();
        line.quantity = quantityOf(quantity);
        line.employeeName = m_lines->value(row, kName).toString();
        line.result = m_lines->value(row, kResult).toString();
        keyed << line;
        rows << row;
    }
    return keyed;
}

void TFormJjgzllr1::ensureEmptyLine() {
    if (m_lines->rowCount() == 0)
        m_lines->appendRow({});
}

void TFormJjgzllr1::Check() {
    // Commit first so a value still in a cell editor takes part in the check.
    m_grid->commitEditor();
    m_memo->clear();
    // Save is switched off on every check and switched back on only at the end when the check
    // passed, so an early stop leaves it off.
    m_save->setEnabled(false);
    QList<int> rows;
    QList<SheetLine> keyed = keyedLines(rows);
    // CheckSheet's names and results are read back from keyed and written to the table through
    // rows.
    const SheetCheck check = CheckSheet(m_context.dm, header(), keyed);
    showFailures(services().messages, QStringLiteral("校验本页记录"), check.failures);
    for (const QString& notice : check.notices)
        services().messages.show(notice);
    // An early stop writes no line results and puts focus on the missing header box, or nowhere
    // for NoLines.
    switch (check.stop) {
    case SheetCheck::NoLines:
        return;
    case SheetCheck::NoPlan:
        m_plan->setFocus();
        return;
    case SheetCheck::NoProcess:
        m_gxdm->setFocus();
        return;
    case SheetCheck::NoWorkshop:
        m_cjdm->setFocus();
        return;
    case SheetCheck::None:
        break;
    }
    for (qsizetype i = 0; i < keyed.size(); ++i) {
        m_lines->setValue(rows[i], kName,
                          keyed[i].employeeName.isEmpty() ? QVariant() : keyed[i].employeeName);
        m_lines->setValue(rows[i], kResult, keyed[i].result.isEmpty() ? QVariant() : keyed[i].result);
    }
    m_planAmount->setText(plain(check.planAmount));
    m_recorded->setText(plain(check.recorded));
    m_memo->setPlainText(check.memo.join(QLatin1Char('\n')));
    m_save->setEnabled(check.passed);
}

void TFormJjgzllr1::SavePage() {
    m_grid->commitEditor();
    QList<int> rows;
    QList<SheetLine> keyed = keyedLines(rows);
    // A page with no keyed lines saves nothing and shows nothing.
    if (keyed.isEmpty())
        return;
    if (!confirmWorkDate(m_date->date()))
        return;
    QList<DbError> problems;
    const QList<bool> saved =
        SaveSheet(m_context.dm, header(), m_context.state.operatorName, keyed, problems);
    showFailures(services().messages, QStringLiteral("保存本页记录"), problems);
    // A page refused as a whole (its header) is to be checked again.
    if (!saved.contains(true) &&
        std::all_of(keyed.cbegin(), keyed.cend(), [](const SheetLine& l) { return l.result.isEmpty(); })) {
        m_save->setEnabled(false);
        return;
    }
    // Going from the last line to the first keeps the table rows of lines not yet handled in
    // place: removing row 2 before row 5 would shift row 5 to row 4.
    for (qsizetype i = keyed.size() - 1; i >= 0; --i) {
        if (saved[i])
            m_lines->removeRow(rows[i]);
        else
            m_lines->setValue(rows[i], kResult, keyed[i].result.isEmpty() ? QVariant() : keyed[i].result);
    }
    // Rereads 已录入数量 after the save and recomputes the remaining lines' amounts.
    processChanged();
    QList<int> left;
    // While refused lines remain, the totals stay as they are so the page can be corrected.
    if (!keyedLines(left).isEmpty())
        return;
    m_pageTotal->setText(QStringLiteral("0"));
    m_pageCount->setText(QStringLiteral("0"));
    m_check->setEnabled(true);
    m_save->setEnabled(false);
    ensureEmptyLine();
    // The success message appears only once every line of the page has been saved.
    services().messages.show(QStringLiteral("保存成功!"));
}

void TFormJjgzllr1::DeleteAll() {
    if (!services().messages.ask(QStringLiteral("您要删除所有录入的数据,确认吗?")))
        return;
    m_grid->commitEditor();
    // Only the lines are cleared; the header, the page totals and Save's state are untouched.
    m_lines->removeRows(0, m_lines->rowCount());
    ensureEmptyLine();
}

void TFormJjgzllr1::openTodaysEntries() {
    // Opened modally, so entry waits until the browse window closes; its size is at least 820 by
    // 480.
    if (QWidget* browse = m_context.open(QStringLiteral("TFormJjgzldrll"), Presentation::Modal, this))
        browse->resize(browse->sizeHint().expandedTo(QSize(820, 480)));
}

void TFormJjgzllr1::closeEvent(QCloseEvent* event) {
    // Committed first so a value still in a cell editor counts as unsaved data.
    m_grid->commitEditor();
    QList<int> rows;
    if (!keyedLines(rows).isEmpty()) {
        services().messages.show(
            QStringLiteral("还存在没有保存的数据,不能退出!如果不想保存，请先删除录入的数据，然后再退出。"));
        event->ignore();
        return;
    }
    EntryForm::closeEvent(event);
}
