/*
 * Offers the pay slips of one monthly sheet, narrowed by a radio choice of all employees, one
 * workshop or the ticked employees. The constructor fills the workshop box from the reference list
 * and the tick list from the sheet's rows, and enables the box and the list only under their own
 * choice. Preview, PDF output and workbook output each begin with chosenSlips, which turns the
 * choice into a PaySlips::Choice and lets PaySlips::choose build the narrowed sheet. The two file
 * outputs then ask for a path through askTarget and report either the written path or the error.
 * showPaySlips refuses an empty sheet before the dialog is built.
 */
#include "TFormGzt.h"

#include "AppState.h"
#include "FileDialogs.h"
#include "GridPrinter.h"
#include "Messages.h"
#include "PaySlipPrinter.h"
#include "PaySlips.h"
#include "ReferenceLists.h"
#include "ShowErrors.h"
#include "ShowPaySlips.h"
#include "TDataModule1.h"
#include "WaitCursor.h"
#include "WindowContext.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QString kXlsxFilter = QStringLiteral("电子表格 (*.xlsx);;所有文件 (*)");

} // namespace

TFormGzt::TFormGzt(WindowContext& context, const MonthlySheet::Sheet& sheet, QWidget* parent)
    : QDialog(parent), m_context(context), m_sheet(sheet),
      m_all(new QRadioButton(QStringLiteral("全部职工"), this)),
      m_byWorkshop(new QRadioButton(QStringLiteral("按车间"), this)),
      m_chosen(new QRadioButton(QStringLiteral("选定职工"), this)), m_workshop(new QComboBox(this)),
      m_employees(new QListWidget(this)), m_checkAll(new QPushButton(QStringLiteral("全选&A"), this)),
      m_checkNone(new QPushButton(QStringLiteral("全不选&N"), this)) {
    setObjectName(QStringLiteral("TFormGzt"));
    setWindowTitle(QStringLiteral("打印工资条"));
    setModal(true);

    m_all->setObjectName(QStringLiteral("RadioAll"));
    m_byWorkshop->setObjectName(QStringLiteral("RadioWorkshop"));
    m_chosen->setObjectName(QStringLiteral("RadioChosen"));
    m_all->setChecked(true);
    // The three radios share one exclusive group, so only one is checked at a time, and the
    // group's toggle signal drives updateControls.
    auto* group = new QButtonGroup(this);
    group->addButton(m_all);
    group->addButton(m_byWorkshop);
    group->addButton(m_chosen);

    m_workshop->setObjectName(QStringLiteral("ComboBoxCj"));
    // A failed read is shown under 读取车间 and leaves the box with whatever rows were added before
    // the failure.
    runShowingErrors(m_context.services.messages, QStringLiteral("读取车间"), [this] {
        for (const ReferenceRow& row :
             ReferenceLists(m_context.dm.ADOConnection1).rows(ReferenceList::Workshops))
            m_workshop->addItem(row.code + QStringLiteral("  ") + row.name, row.code);
    });
    // No workshop is preselected, so the placeholder shows and chosenSlips refuses index -1 until
    // one is picked.
    m_workshop->setCurrentIndex(-1);
    m_workshop->setPlaceholderText(QStringLiteral("请选择车间"));

    m_employees->setObjectName(QStringLiteral("ListZg"));
    m_employees->setUniformItemSizes(true);
    for (const MonthlySheet::Row& row : m_sheet.rows) {
        auto* item = new QListWidgetItem(row.bh + QStringLiteral("  ") + row.xm, m_employees);
        // The employee number rides in Qt::UserRole for chosenSlips; items are checkable but not
        // selectable, so ticking is the only way to choose.
        item->setData(Qt::UserRole, row.bh);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    m_checkAll->setObjectName(QStringLiteral("ButtonCheckAll"));
    m_checkNone->setObjectName(QStringLiteral("ButtonCheckNone"));

    auto* choice = new QGroupBox(QStringLiteral("打印哪些职工的工资条"), this);
    choice->setObjectName(QStringLiteral("RadioGroup1"));
    auto* choiceLayout = new QGridLayout(choice);
    choiceLayout->addWidget(m_all, 0, 0);
    choiceLayout->addWidget(m_byWorkshop, 1, 0);
    choiceLayout->addWidget(m_workshop, 1, 1);
    choiceLayout->addWidget(m_chosen, 2, 0, Qt::AlignTop);
    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(m_checkAll);
    listButtons->addWidget(m_checkNone);
    listButtons->addStretch();
    auto* listColumn = new QVBoxLayout;
    listColumn->addWidget(m_employees);
    listColumn->addLayout(listButtons);
    choiceLayout->addLayout(listColumn, 2, 1);
    choiceLayout->setColumnStretch(1, 1);

    auto* caption = new QLabel(QStringLiteral("%1年%2月工资表，共 %3 名职工")
                                   .arg(m_sheet.month.yearText(), m_sheet.month.monthText())
                                   .arg(m_sheet.rows.size()),
                               this);
    caption->setObjectName(QStringLiteral("LabelSheet"));

    auto* previewButton = new QPushButton(QStringLiteral("预览&V"), this);
    previewButton->setObjectName(QStringLiteral("ButtonPreview"));
    auto* pdfButton = new QPushButton(QStringLiteral("输出PDF&F"), this);
    pdfButton->setObjectName(QStringLiteral("ButtonPdf"));
    auto* workbookButton = new QPushButton(QStringLiteral("输出到电子表&E"), this);
    workbookButton->setObjectName(QStringLiteral("ButtonExcel"));
    auto* closeButton = new QPushButton(QStringLiteral("关闭"), this);
    closeButton->setObjectName(QStringLiteral("ButtonClose"));
    // With auto-default off for every button, Enter triggers only the preview button, the one
    // explicit default.
    for (QPushButton* b : {previewButton, pdfButton, workbookButton, closeButton, m_checkAll, m_checkNone})
        b->setAutoDefault(false);
    previewButton->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(previewButton);
    buttons->addWidget(pdfButton);
    buttons->addWidget(workbookButton);
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 14, 18, 14);
    layout->addWidget(caption);
    layout->addWidget(choice, 1);
    layout->addLayout(buttons);
    resize(560, 480);

    // buttonToggled fires for the radio turned off as well as the one turned on; updateControls
    // reads the current checks, so running it twice gives the same state.
    connect(group, &QButtonGroup::buttonToggled, this, [this] { updateControls(); });
    connect(m_checkAll, &QPushButton::clicked, this, [this] { checkAll(true); });
    connect(m_checkNone, &QPushButton::clicked, this, [this] { checkAll(false); });
    connect(previewButton, &QPushButton::clicked, this, &TFormGzt::preview);
    connect(pdfButton, &QPushButton::clicked, this, &TFormGzt::writePdf);
    connect(workbookButton, &QPushButton::clicked, this, &TFormGzt::writeWorkbook);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    // Run once here so the starting choice, 全部职工, disables the workshop box, the list and its two
    // buttons.
    updateControls();
}

void TFormGzt::updateControls() {
    m_workshop->setEnabled(m_byWorkshop->isChecked());
    for (QWidget* w : std::initializer_list<QWidget*>{m_employees, m_checkAll, m_checkNone})
        w->setEnabled(m_chosen->isChecked());
}

void TFormGzt::checkAll(bool checked) {
    for (int i = 0; i < m_employees->count(); ++i)
        m_employees->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

std::optional<MonthlySheet::Sheet> TFormGzt::chosenSlips() {
    Messages& messages = m_context.services.messages;
    PaySlips::Choice choice;
    // Under 全部职工 neither branch runs, and the choice reaches PaySlips::choose as
    // default-constructed.
    if (m_byWorkshop->isChecked()) {
        choice.kind = PaySlips::Choice::Kind::Workshop;
        choice.workshop = m_workshop->currentData().toString();
        // Both the index and the code are tested, so an entry whose code is empty is refused like
        // no entry at all.
        if (m_workshop->currentIndex() < 0 || choice.workshop.isEmpty()) {
            messages.show(QStringLiteral("请选择车间！"));
            m_workshop->setFocus();
            return std::nullopt;
        }
    } else if (m_chosen->isChecked()) {
        choice.kind = PaySlips::Choice::Kind::Employees;
        for (int i = 0; i < m_employees->count(); ++i) {
            if (m_employees->item(i)->checkState() == Qt::Checked)
                choice.employees << m_employees->item(i)->data(Qt::UserRole).toString();
        }
        if (choice.employees.isEmpty()) {
            messages.show(QStringLiteral("请在列表中勾选要打印工资条的职工！"));
            m_employees->setFocus();
            return std::nullopt;
        }
    }
    std::optional<MonthlySheet::Sheet> chosen;
    // If choose fails, the error is shown, chosen stays empty and nothing further is said before
    // returning it.
    runShowingErrors(messages, QStringLiteral("读取车间的职工"),
                     [&] { chosen = PaySlips::choose(m_context.dm.ADOConnection1, m_sheet, choice); });
    // A choice that resolves to no rows is refused here, so the callers never print or write an
    // empty set of slips.
    if (chosen && chosen->rows.isEmpty()) {
        messages.show(QStringLiteral("所选车间在本月工资表中没有职工，没有工资条可以打印。"));
        return std::nullopt;
    }
    return chosen;
}

void TFormGzt::preview() {
    const std::optional<MonthlySheet::Sheet> slips = chosenSlips();
    if (!slips)
        return;
    // The printer lives on this stack frame while the preview runs, which the lambda needs because
    // it holds the printer by reference.
    const PaySlipPrinter printer(*slips, m_context.state.company.name);
    showPrintPreview(
        this, [&printer](QPagedPaintDevice* device) { return printer.print(device); },
        PaySlipPrinter::pageLayout(), PaySlips::title(slips->month), windowTitle(),
        &m_context.services.fileDialogs, &m_context.services.messages);
}

QString TFormGzt::askTarget(const QString& caption, const QString& suffix, const QString& filter) {
    // The proposed file is the month's slip title plus the suffix, in the current directory,
    // whatever employees are chosen.
    const QString proposed = QDir::current().absoluteFilePath(PaySlips::title(m_sheet.month) + u'.' + suffix);
    QString path = m_context.services.fileDialogs.saveFile(this, caption, proposed, filter);
    if (path.isEmpty())
        return {};
    // The suffix is compared without case: "slips" becomes "slips.pdf", "slips.PDF" is kept, and
    // "slips.txt" becomes "slips.txt.pdf".
    if (QFileInfo(path).suffix().compare(suffix, Qt::CaseInsensitive) != 0)
        path += u'.' + suffix;
    // The replace question is asked on the final path, including a suffix added just above, and a
    // refusal returns empty like a cancel.
    if (QFileInfo::exists(path) &&
        !m_context.services.messages.ask(
            QStringLiteral("文件 %1 已经存在，要替换它吗？").arg(QDir::toNativeSeparators(path))))
        return {};
    return path;
}

void TFormGzt::writePdf() {
    const std::optional<MonthlySheet::Sheet> slips = chosenSlips();
    if (!slips)
        return;
    const QString path =
        askTarget(QStringLiteral("输出工资条到PDF文件"), QStringLiteral("pdf"), FileFilters::kPdfFiles);
    if (path.isEmpty())
        return;
    QString error;
    bool written = false;
    {
        // The wait cursor is dropped at the end of this block, before any message is shown.
        const WaitCursor wait;
        written = printPaySlipsToPdf(*slips, m_context.state.company.name, path, &error);
    }
    Messages& messages = m_context.services.messages;
    if (!written) {
        messages.error(QStringLiteral("无法写入文件 %1：%2").arg(QDir::toNativeSeparators(path), error));
        return;
    }
    messages.show(QStringLiteral("已输出到 %1").arg(QDir::toNativeSeparators(path)));
}

void TFormGzt::writeWorkbook() {
    const std::optional<MonthlySheet::Sheet> slips = chosenSlips();
    if (!slips)
        return;
    const QString path = askTarget(QStringLiteral("输出工资条到电子表"), QStringLiteral("xlsx"), kXlsxFilter);
    if (path.isEmpty())
        return;
    QString error;
    bool written = false;
    {
        const WaitCursor wait;
        written = PaySlips::writeXlsx(*slips, m_context.state.company.name, path, &error);
    }
    Messages& messages = m_context.services.messages;
    if (!written) {
        messages.error(QStringLiteral("无法写入文件 %1：%2").arg(QDir::toNativeSeparators(path), error));
        return;
    }
    messages.show(QStringLiteral("已输出到 %1").arg(QDir::toNativeSeparators(path)));
}

// An empty sheet is refused before the dialog exists; the dialog keeps a reference to the sheet,
// which outlives it because exec blocks here.
void showPaySlips(WindowContext& context, const MonthlySheet::Sheet& sheet, QWidget* parent) {
    if (sheet.rows.isEmpty()) {
        context.services.messages.show(QStringLiteral("工资表中没有职工，没有工资条可以打印。"));
        return;
    }
    TFormGzt dialog(context, sheet, parent);
    dialog.exec();
}
