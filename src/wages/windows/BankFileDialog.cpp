/*
 * Dialog that turns a monthly wage sheet into a bank transfer file. The constructor builds the
 * widgets, loads the layouts and shows which payees the file would leave out. generate asks for a
 * path, writes through BankTransfer::writeFile and replaces the left-out list with the one the
 * writing reports. editLayouts runs BankLayoutDialog and then refills the box. readLayouts fills
 * m_layouts and the box together; chosenLayout finds the box's current id in m_layouts, so the two
 * must stay in step.
 */
#include "BankFileDialog.h"

#include "BankLayoutDialog.h"
#include "FileDialogs.h"
#include "Messages.h"
#include "ShowErrors.h"
#include "TDataModule1.h"
#include "WaitCursor.h"
#include "WindowContext.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace BankTransfer;

namespace {

QPushButton* button(const QString& text, const QString& name, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

} // namespace

BankFileDialog::BankFileDialog(WindowContext& context, const MonthlySheet::Sheet& sheet, QWidget* parent)
    : QDialog(parent), m_context(context), m_sheet(sheet), m_layoutBox(new QComboBox(this)),
      m_formatButton(button(QStringLiteral("格式设置..."), QStringLiteral("FormatButton"), this)),
      m_generateButton(button(QStringLiteral("生成"), QStringLiteral("GenerateButton"), this)),
      m_summary(new QLabel(this)), m_leftOut(new QTableWidget(0, 3, this)) {
    setObjectName(QStringLiteral("BankFileDialog"));
    setWindowTitle(QStringLiteral("生成代发工资文件"));
    setModal(true);

    // Adds every row, including those the file will leave out, so this heading total can exceed
    // the summary's total.
    Money sheetTotal;
    for (const MonthlySheet::Row& row : m_sheet.rows)
        sheetTotal += row.total;
    auto* heading = new QLabel(QStringLiteral("%1年%2月工资表：%3人，合计 %4 元")
                                   .arg(m_sheet.month.yearText(), m_sheet.month.monthText())
                                   .arg(m_sheet.rows.size())
                                   .arg(sheetTotal.toString(2)),
                               this);
    heading->setObjectName(QStringLiteral("SheetLabel"));

    m_layoutBox->setObjectName(QStringLiteral("LayoutBox"));
    m_layoutBox->setMinimumWidth(300);
    // Only "生成" may be the default button, so Enter generates the file instead of opening the
    // format editor.
    m_formatButton->setAutoDefault(false);
    auto* layoutRow = new QHBoxLayout;
    layoutRow->addWidget(new QLabel(QStringLiteral("文件格式"), this));
    layoutRow->addWidget(m_layoutBox, 1);
    layoutRow->addWidget(m_formatButton);

    m_summary->setObjectName(QStringLiteral("SummaryLabel"));
    m_summary->setWordWrap(true);
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_leftOut->setObjectName(QStringLiteral("LeftOutList"));
    m_leftOut->setHorizontalHeaderLabels(
        {QStringLiteral("职工编号"), QStringLiteral("姓名"), QStringLiteral("原因")});
    m_leftOut->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_leftOut->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_leftOut->horizontalHeader()->setStretchLastSection(true);
    m_leftOut->verticalHeader()->setDefaultSectionSize(24);

    m_generateButton->setDefault(true);
    QPushButton* close = button(QStringLiteral("关闭"), QStringLiteral("CloseButton"), this);
    close->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_generateButton);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(layoutRow);
    layout->addWidget(m_summary);
    layout->addWidget(m_leftOut, 1);
    layout->addLayout(buttons);

    connect(m_formatButton, &QPushButton::clicked, this, &BankFileDialog::editLayouts);
    connect(m_generateButton, &QPushButton::clicked, this, &BankFileDialog::generate);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    // With 0, the box falls back to the first layout unless some layout has that id; with no
    // layouts it stays empty.
    readLayouts(0);
    // Who the file will leave out depends on the sheet and the employees
    // only, so the clerk sees it before choosing where to write.
    runShowingErrors(m_context.services.messages, QStringLiteral("读取职工的银行卡号"), [this] {
        const Payees who = payees(m_context.dm.ADOConnection1, m_sheet);
        QString text =
            QStringLiteral("可写出 %1 人，合计 %2 元。").arg(who.paid.size()).arg(who.total.toString(2));
        if (!who.leftOut.isEmpty())
            text += QStringLiteral("以下 %1 人不写入文件：").arg(who.leftOut.size());
        m_summary->setText(text);
        showLeftOut(who.leftOut);
    });
    resize(600, 440);
}

void BankFileDialog::generate() {
    Messages& messages = m_context.services.messages;
    // There is no layout when none could be read or none exists, or when the box's id is no longer
    // in m_layouts.
    const std::optional<Layout> layout = chosenLayout();
    if (!layout) {
        messages.warning(QStringLiteral("请先选择代发工资文件的格式。"));
        m_layoutBox->setFocus();
        return;
    }
    const bool workbook = layout->kind == FileKind::Xlsx;
    // The proposed file sits in the current directory and is named after the sheet's month, with
    // the extension chosen by the layout's kind.
    const QString proposed =
        QDir::current().filePath(m_sheet.month.text() + QStringLiteral("代发工资") +
                                 (workbook ? QStringLiteral(".xlsx") : QStringLiteral(".txt")));
    const QString path = m_context.services.fileDialogs.saveFile(
        this, QStringLiteral("保存代发工资文件"), proposed,
        workbook ? QStringLiteral("Excel 工作簿 (*.xlsx);;所有文件 (*)")
                 : QStringLiteral("文本文件 (*.txt *.csv);;所有文件 (*)"));
    // An empty path means the clerk cancelled the save dialog.
    if (path.isEmpty())
        return;
    if (QFileInfo(path).isFile() &&
        !messages.ask(QStringLiteral("文件 %1 已经存在，要替换它吗？").arg(QDir::toNativeSeparators(path))))
        return;

    Outcome outcome;
    {
        // The wait cursor is scoped to this block, so it is gone before any message box below
        // appears.
        WaitCursor wait;
        // On an exception the error has already been shown, and the summary and list keep their
        // earlier contents.
        if (!runShowingErrors(messages, QStringLiteral("生成代发工资文件"), [&] {
                outcome = writeFile(m_context.dm.ADOConnection1, m_sheet, *layout, path);
            }))
            return;
    }
    // The left-out list is refreshed even when nothing was written, so it sits next to the error.
    showLeftOut(outcome.leftOut);
    if (!outcome.written) {
        m_summary->setText(QStringLiteral("没有生成文件：") + outcome.error);
        messages.error(QStringLiteral("没有生成代发工资文件：") + outcome.error);
        return;
    }
    const QString written =
        QStringLiteral("已写出 %1 人，合计 %2 元").arg(outcome.count).arg(outcome.total.toString(2));
    // The label gets a single line and the message box gets line breaks; both carry the same
    // counts and path.
    QString summary = written + QStringLiteral("，文件：") + QDir::toNativeSeparators(path);
    QString message = written + QStringLiteral("。\n文件：") + QDir::toNativeSeparators(path);
    if (!outcome.leftOut.isEmpty()) {
        summary += QStringLiteral("。以下 %1 人没有写入：").arg(outcome.leftOut.size());
        message += QStringLiteral("\n另有 %1 人没有写入，原因见列表。").arg(outcome.leftOut.size());
    }
    m_summary->setText(summary);
    messages.information(message);
}

void BankFileDialog::editLayouts() {
    const std::optional<Layout> before = chosenLayout();
    BankLayoutDialog editor(m_context, this);
    if (before)
        editor.pick(before->id);
    // The editor saves to the database itself, so the box is refilled however the editor was
    // closed.
    editor.exec();
    // The layout last shown in the editor, or the one chosen before.
    readLayouts(editor.currentId() != 0 ? editor.currentId() : (before ? before->id : 0));
}

void BankFileDialog::readLayouts(qint64 pickId) {
    QList<Layout> read;
    if (!runShowingErrors(m_context.services.messages, QStringLiteral("读取代发工资文件格式"),
                          [&] { read = layouts(m_context.dm.ADOConnection1); }))
        read.clear();
    m_layouts = read;
    m_layoutBox->clear();
    for (const Layout& layout : std::as_const(m_layouts))
        m_layoutBox->addItem(layout.name, layout.id);
    const int at = m_layoutBox->findData(pickId);
    // Falls back to the first layout when pickId is not found, and to no selection (-1) when there
    // are none.
    m_layoutBox->setCurrentIndex(at >= 0 ? at : (m_layouts.isEmpty() ? -1 : 0));
}

void BankFileDialog::showLeftOut(const QList<LeftOut>& leftOut) {
    // Setting the row count first drops rows left over from an earlier, longer list.
    m_leftOut->setRowCount(int(leftOut.size()));
    for (int row = 0; row < leftOut.size(); ++row) {
        const LeftOut& person = leftOut.at(row);
        m_leftOut->setItem(row, 0, new QTableWidgetItem(person.bh));
        m_leftOut->setItem(row, 1, new QTableWidgetItem(person.xm));
        m_leftOut->setItem(row, 2, new QTableWidgetItem(person.reason));
    }
    m_leftOut->resizeColumnsToContents();
    // Set again after resizing to contents so the reason column still fills the remaining width.
    m_leftOut->horizontalHeader()->setStretchLastSection(true);
}

std::optional<Layout> BankFileDialog::chosenLayout() const {
    // With no current item the data is invalid and converts to 0, which finds a layout only if one
    // has id 0.
    const qint64 id = m_layoutBox->currentData().toLongLong();
    for (const Layout& layout : m_layouts)
        if (layout.id == id)
            return layout;
    return std::nullopt;
}

void showBankFileDialog(WindowContext& context, const MonthlySheet::Sheet& sheet, QWidget* parent) {
    // exec blocks until the dialog closes; the dialog lives on the stack and is destroyed on
    // return.
    BankFileDialog dialog(context, sheet, parent);
    dialog.exec();
}
