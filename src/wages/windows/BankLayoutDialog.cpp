/*
 * Editor for the stored bank file layouts: a list of saved layouts beside a form and a column
 * table for the layout shown. m_shown holds the layout as loaded, re-read through shown() so an
 * untouched form compares equal to it. mayLeave compares the form with m_shown before switching,
 * starting a new layout, or closing, and offers to save. reload reads the layouts and shows one;
 * save checks with refusal, writes, and then reloads at the saved id. Whenever code moves the
 * list's selection it blocks the list's signals, so picked runs only for the clerk's own choices.
 */
#include "BankLayoutDialog.h"

#include "Messages.h"
#include "ShowErrors.h"
#include "TDataModule1.h"
#include "WindowContext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace BankTransfer;

namespace {

// How the separator box shows a tab, which cannot be typed into it.
const QString kTabName = QStringLiteral("制表符");

// Column indexes of m_columns. moveColumn loops from PartField to PartText, so they must stay
// consecutive and in this order.
enum ColumnPart { PartField, PartTitle, PartText };

// Buttons are not auto-default, so Enter in a form field does not click one of them.
QPushButton* button(const QString& text, const QString& name, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

// The columns a new layout starts with.
Layout newLayout() {
    Layout layout;
    for (Field field : {Field::CardNumber, Field::Name, Field::Amount})
        layout.columns.append({field, fieldName(field), {}});
    return layout;
}

} // namespace

BankLayoutDialog::BankLayoutDialog(WindowContext& context, QWidget* parent)
    : QDialog(parent), m_context(context), m_list(new QListWidget(this)), m_name(new QLineEdit(this)),
      m_kind(new QComboBox(this)), m_separator(new QComboBox(this)), m_encoding(new QComboBox(this)),
      m_header(new QCheckBox(QStringLiteral("第一行写列标题"), this)),
      m_totals(new QCheckBox(QStringLiteral("最后一行写合计（笔数和总金额）"), this)),
      m_columns(new QTableWidget(0, 3, this)), m_field(new QComboBox(this)) {
    setObjectName(QStringLiteral("BankLayoutDialog"));
    setWindowTitle(QStringLiteral("代发工资文件格式"));
    setModal(true);

    m_list->setObjectName(QStringLiteral("LayoutList"));
    m_list->setMinimumWidth(240);
    m_name->setObjectName(QStringLiteral("EditName"));
    // kNameWidth caps the layout name at the length the list allows.
    m_name->setMaxLength(kNameWidth);
    m_kind->setObjectName(QStringLiteral("KindBox"));
    m_kind->addItem(QStringLiteral("Excel 工作簿（.xlsx）"), int(FileKind::Xlsx));
    m_kind->addItem(QStringLiteral("文本文件"), int(FileKind::Text));
    m_separator->setObjectName(QStringLiteral("SeparatorBox"));
    // The separator box is editable with NoInsert, so a typed separator is read as the current
    // text without being added to the choices.
    m_separator->setEditable(true);
    m_separator->setInsertPolicy(QComboBox::NoInsert);
    m_separator->addItems({QStringLiteral(","), QStringLiteral("|"), QStringLiteral(";"), kTabName});
    m_separator->setToolTip(QStringLiteral("可以选择，也可以直接输入分隔符"));
    m_encoding->setObjectName(QStringLiteral("EncodingBox"));
    m_encoding->addItem(QStringLiteral("GBK"), int(Encoding::Gbk));
    m_encoding->addItem(QStringLiteral("UTF-8"), int(Encoding::Utf8));
    m_header->setObjectName(QStringLiteral("HeaderBox"));
    m_totals->setObjectName(QStringLiteral("TotalsBox"));

    m_columns->setObjectName(QStringLiteral("ColumnTable"));
    m_columns->setHorizontalHeaderLabels(
        {QStringLiteral("内容"), QStringLiteral("列标题"), QStringLiteral("固定文字")});
    // The fixed-text column takes the spare width; the other two get fixed starting widths below.
    m_columns->horizontalHeader()->setSectionResizeMode(PartText, QHeaderView::Stretch);
    m_columns->setColumnWidth(PartField, 90);
    m_columns->setColumnWidth(PartTitle, 130);
    m_columns->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_columns->setSelectionMode(QAbstractItemView::SingleSelection);
    m_columns->verticalHeader()->setDefaultSectionSize(24);
    m_field->setObjectName(QStringLiteral("FieldBox"));
    for (Field field : kFields)
        m_field->addItem(fieldName(field), int(field));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("格式名称"), m_name);
    form->addRow(QStringLiteral("文件类型"), m_kind);
    form->addRow(QStringLiteral("分隔符"), m_separator);
    form->addRow(QStringLiteral("文字编码"), m_encoding);
    form->addRow(QString(), m_header);
    form->addRow(QString(), m_totals);

    auto* columnButtons = new QVBoxLayout;
    columnButtons->addWidget(m_field);
    QPushButton* add = button(QStringLiteral("添加列"), QStringLiteral("AddColumnButton"), this);
    QPushButton* drop = button(QStringLiteral("删除列"), QStringLiteral("RemoveColumnButton"), this);
    QPushButton* up = button(QStringLiteral("上移"), QStringLiteral("UpButton"), this);
    QPushButton* down = button(QStringLiteral("下移"), QStringLiteral("DownButton"), this);
    for (QPushButton* b : {add, drop, up, down})
        columnButtons->addWidget(b);
    columnButtons->addStretch();
    auto* columnBox = new QGroupBox(QStringLiteral("文件中的列（从左到右）"), this);
    auto* columnLayout = new QHBoxLayout(columnBox);
    columnLayout->addWidget(m_columns, 1);
    columnLayout->addLayout(columnButtons);

    auto* right = new QVBoxLayout;
    right->addLayout(form);
    right->addWidget(columnBox, 1);
    auto* top = new QHBoxLayout;
    top->addWidget(m_list);
    top->addLayout(right, 1);

    QPushButton* startNewButton = button(QStringLiteral("新建"), QStringLiteral("NewButton"), this);
    QPushButton* saveButton = button(QStringLiteral("保存"), QStringLiteral("SaveButton"), this);
    QPushButton* deleteButton = button(QStringLiteral("删除"), QStringLiteral("DeleteButton"), this);
    QPushButton* closeButton = button(QStringLiteral("关闭"), QStringLiteral("CloseButton"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(startNewButton);
    buttons->addStretch();
    for (QPushButton* b : {saveButton, deleteButton, closeButton})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);

    // Switching the file kind immediately enables or disables the separator and encoding boxes.
    connect(m_kind, &QComboBox::currentIndexChanged, this, [this] { showKind(); });
    connect(m_list, &QListWidget::currentRowChanged, this, [this] { picked(); });
    connect(add, &QPushButton::clicked, this, [this] { addColumn(); });
    connect(drop, &QPushButton::clicked, this, [this] { removeColumn(); });
    connect(up, &QPushButton::clicked, this, [this] { moveColumn(-1); });
    connect(down, &QPushButton::clicked, this, [this] { moveColumn(1); });
    connect(startNewButton, &QPushButton::clicked, this, [this] { startNew(); });
    connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
    connect(deleteButton, &QPushButton::clicked, this, [this] { remove(); });
    // Closing goes through the overridden reject, as Escape does, so unsaved changes are asked
    // about first.
    connect(closeButton, &QPushButton::clicked, this, &BankLayoutDialog::reject);

    resize(860, 480);
    // Shows the first saved layout, or a new one when none can be read.
    reload(0);
}

Layout BankLayoutDialog::shown() const {
    Layout layout;
    // The form has no id field, so the id comes from the layout last shown; 0 is what remove
    // treats as not yet saved.
    layout.id = m_shown.id;
    layout.name = m_name->text().trimmed();
    layout.kind = FileKind(m_kind->currentData().toInt());
    layout.separator = separatorText();
    layout.encoding = Encoding(m_encoding->currentData().toInt());
    layout.headerLine = m_header->isChecked();
    layout.totalsLine = m_totals->isChecked();
    for (int row = 0; row < m_columns->rowCount(); ++row) {
        Column column;
        // Every row has all three items, because rows are made only by appendColumnRow and
        // moveColumn swaps whole rows.
        column.field = Field(m_columns->item(row, PartField)->data(Qt::UserRole).toInt());
        column.title = m_columns->item(row, PartTitle)->text();
        // Text is kept only for fixed-text columns; other columns' text cells are blank and
        // read-only.
        if (column.field == Field::FixedText)
            column.text = m_columns->item(row, PartText)->text();
        layout.columns.append(column);
    }
    return layout;
}

// Selecting a row emits currentRowChanged, so this goes through picked and its unsaved-changes
// check. An id that is not in the list leaves the selection as it is.
void BankLayoutDialog::pick(qint64 id) {
    for (qsizetype i = 0; i < m_layouts.size(); ++i)
        if (m_layouts.at(i).id == id)
            m_list->setCurrentRow(int(i));
}

void BankLayoutDialog::reject() {
    // When the clerk chooses to save and the save fails, the dialog stays open.
    if (mayLeave())
        QDialog::reject();
}

void BankLayoutDialog::reload(qint64 pickId) {
    QList<Layout> read;
    if (!runShowingErrors(m_context.services.messages, QStringLiteral("读取代发工资文件格式"),
                          [&] { read = layouts(m_context.dm.ADOConnection1); }))
        read.clear();
    m_layouts = read;
    // Defaults to the first layout, so a pickId of 0 or one no longer present (e.g. after a
    // delete) selects the first; with no layouts, -1 and a new layout.
    qsizetype row = m_layouts.isEmpty() ? -1 : 0;
    for (qsizetype i = 0; i < m_layouts.size(); ++i)
        if (m_layouts.at(i).id == pickId)
            row = i;
    {
        // Blocked so that rebuilding the list does not run picked, which would compare the form
        // with a stale m_shown.
        const QSignalBlocker quiet(m_list);
        m_list->clear();
        for (const Layout& layout : std::as_const(m_layouts))
            m_list->addItem(layout.name);
        m_list->setCurrentRow(int(row));
    }
    showLayout(row >= 0 ? m_layouts.at(row) : newLayout());
}

void BankLayoutDialog::showLayout(const Layout& layout) {
    m_name->setText(layout.name);
    m_kind->setCurrentIndex(m_kind->findData(int(layout.kind)));
    m_separator->setCurrentText(layout.separator == QStringLiteral("\t") ? kTabName : layout.separator);
    m_encoding->setCurrentIndex(m_encoding->findData(int(layout.encoding)));
    m_header->setChecked(layout.headerLine);
    m_totals->setChecked(layout.totalsLine);
    // Dropping all rows first so the new layout's columns replace the old ones instead of being
    // appended to them.
    m_columns->setRowCount(0);
    for (const Column& column : layout.columns)
        appendColumnRow(column);
    showKind();
    // What the form shows now counts as unchanged.
    m_shown = layout;
    m_shown = shown();
}

void BankLayoutDialog::showKind() {
    // Only text files use a separator and an encoding; for workbooks the boxes keep their values
    // but are disabled.
    const bool text = FileKind(m_kind->currentData().toInt()) == FileKind::Text;
    m_separator->setEnabled(text);
    m_encoding->setEnabled(text);
}

void BankLayoutDialog::picked() {
    const int row = m_list->currentRow();
    // Re-selecting the layout already shown does nothing, which also absorbs the selection change
    // that pick makes when reverting.
    if (row < 0 || row >= m_layouts.size() || m_layouts.at(row).id == m_shown.id)
        return;
    if (!mayLeave()) {
        // Back to the layout still shown (none when it is a new one).
        const QSignalBlocker quiet(m_list);
        // Cleared first because pick leaves the selection alone when the shown layout is new and
        // its id is in no row.
        m_list->setCurrentRow(-1);
        pick(m_shown.id);
        return;
    }
    showLayout(m_layouts.at(row));
}

void BankLayoutDialog::startNew() {
    if (!mayLeave())
        return;
    {
        const QSignalBlocker quiet(m_list);
        // No saved layout stays highlighted while a new one is edited.
        m_list->setCurrentRow(-1);
    }
    showLayout(newLayout());
    m_name->setFocus();
}

// Returns whether the layout was saved, so mayLeave can block leaving after a refusal or an error.
bool BankLayoutDialog::save() {
    const Layout layout = shown();
    Messages& messages = m_context.services.messages;
    std::optional<QString> refused;
    if (!runShowingErrors(messages, QStringLiteral("检查代发工资文件格式"),
                          [&] { refused = refusal(m_context.dm.ADOConnection1, layout); }))
        return false;
    if (refused) {
        messages.warning(*refused);
        // The field to focus is chosen by words in the refusal text; any other refusal focuses the
        // column table.
        if (refused->contains(QStringLiteral("名称")))
            m_name->setFocus();
        else if (refused->contains(QStringLiteral("分隔符")))
            m_separator->setFocus();
        else
            m_columns->setFocus();
        return false;
    }
    qint64 id = 0;
    if (!runShowingErrors(messages, QStringLiteral("保存代发工资文件格式"),
                          [&] { id = BankTransfer::save(m_context.dm.ADOConnection1, layout); }))
        return false;
    // Reloading at the saved id reshows it, which resets m_shown, so the saved form counts as
    // unchanged.
    reload(id);
    return true;
}

void BankLayoutDialog::remove() {
    Messages& messages = m_context.services.messages;
    // A new layout with id 0 exists only in the form, so there is nothing to delete.
    if (m_shown.id == 0) {
        messages.show(QStringLiteral("这个格式还没有保存，无需删除。"));
        return;
    }
    if (!messages.ask(QStringLiteral("确实要删除格式“%1”吗？").arg(m_shown.name)))
        return;
    if (runShowingErrors(messages, QStringLiteral("删除代发工资文件格式"),
                         [&] { BankTransfer::remove(m_context.dm.ADOConnection1, m_shown.id); }))
        reload(0);
}

bool BankLayoutDialog::mayLeave() {
    const Layout now = shown();
    // Compares every part of the layout through Layout's operator==, including the column list.
    if (now == m_shown)
        return true;
    const QString name = now.name.isEmpty() ? QStringLiteral("新格式") : now.name;
    if (!m_context.services.messages.ask(QStringLiteral("格式“%1”已经修改，要保存吗？").arg(name)))
        return true;
    return save();
}

void BankLayoutDialog::addColumn() {
    const auto field = Field(m_field->currentData().toInt());
    appendColumnRow({field, fieldName(field), {}});
    // The new row's title cell is made current, ready for the clerk to rename the column.
    m_columns->setCurrentCell(m_columns->rowCount() - 1, PartTitle);
}

void BankLayoutDialog::removeColumn() {
    // currentRow is -1 when no row is current, in which case nothing is removed.
    const int row = m_columns->currentRow();
    if (row >= 0)
        m_columns->removeRow(row);
}

void BankLayoutDialog::moveColumn(int by) {
    const int row = m_columns->currentRow();
    const int to = row + by;
    // Moving the first row up or the last row down does nothing.
    if (row < 0 || to < 0 || to >= m_columns->rowCount())
        return;
    for (int part = PartField; part <= PartText; ++part) {
        // The items themselves are swapped, so the field stored in the UserRole data moves
        // together with its title and text.
        QTableWidgetItem* mine = m_columns->takeItem(row, part);
        QTableWidgetItem* other = m_columns->takeItem(to, part);
        m_columns->setItem(row, part, other);
        m_columns->setItem(to, part, mine);
    }
    // The current cell follows the moved row, so repeated clicks keep moving the same column.
    m_columns->setCurrentCell(to, m_columns->currentColumn());
}

void BankLayoutDialog::appendColumnRow(const Column& column) {
    const int row = m_columns->rowCount();
    m_columns->insertRow(row);
    auto* field = new QTableWidgetItem(fieldName(column.field));
    field->setData(Qt::UserRole, int(column.field));
    // The field cell is read-only; changing a column's field means removing it and adding a new
    // one.
    field->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    m_columns->setItem(row, PartField, field);
    m_columns->setItem(row, PartTitle, new QTableWidgetItem(column.title));
    auto* text = new QTableWidgetItem(column.field == Field::FixedText ? column.text : QString());
    if (column.field != Field::FixedText) {
        // Non-fixed-text columns get a read-only text cell, matching shown(), which ignores their
        // text.
        text->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        text->setToolTip(QStringLiteral("只有固定文字列需要填写"));
    }
    m_columns->setItem(row, PartText, text);
}

QString BankLayoutDialog::separatorText() const {
    const QString text = m_separator->currentText();
    // Maps the displayed tab name back to a real tab; any other text is returned as typed, even
    // when empty.
    return text == kTabName ? QStringLiteral("\t") : text;
}
