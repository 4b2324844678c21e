/*
 * Searches the rows of an item view for a typed value and makes the first matching cell current.
 * The constructor fills the field list from visibleFields and restores the last search, which is
 * stored on the view as a list of three strings. findFirst and findNext both end in findFrom.
 * findFrom stores the search through remember, then walks forward from a start row, reading lazily
 * fetched rows with ensureRow, and asks matchingColumn about each row. The field combo's item data
 * holds a model column, where -1 stands for all fields; matchingColumn and remember both read it.
 */
#include "LocateDialog.h"

#include "FilterExpression.h"
#include "LazyRows.h"
#include "Messages.h"
#include "ModelRoles.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTreeView>
#include <QVBoxLayout>

// Walks header positions rather than model columns, so the fields come out in the order the user
// sees; logicalIndex maps each position to its model column. A view with no header of these two
// kinds gets the model's own order, with nothing hidden.
QList<ViewField> visibleFields(const QAbstractItemView& view) {
    QList<ViewField> fields;
    const QAbstractItemModel* model = view.model();
    if (!model)
        return fields;
    const QHeaderView* header = nullptr;
    if (const auto* table = qobject_cast<const QTableView*>(&view))
        header = table->horizontalHeader();
    else if (const auto* tree = qobject_cast<const QTreeView*>(&view))
        header = tree->header();
    const int count = model->columnCount();
    for (int position = 0; position < count; ++position) {
        const int column = header ? header->logicalIndex(position) : position;
        // logicalIndex gives -1 for a position it cannot map; such positions are skipped, as are
        // hidden sections.
        if (column < 0 || (header && header->isSectionHidden(column)))
            continue;
        ViewField field;
        field.column = column;
        field.title = model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        field.fieldName = model->headerData(column, Qt::Horizontal, ModelRoles::FieldName).toString();
        // A column with no FieldName header data falls back to its title, so matching by name
        // still has something to compare.
        if (field.fieldName.isEmpty())
            field.fieldName = field.title;
        fields.append(field);
    }
    return fields;
}

namespace {

// The dynamic property of a view that keeps the last search: field name,
// value and "from the start".
constexpr char kLastLocateProperty[] = "jjgz_lastLocate";

} // namespace

LocateDialog::LocateDialog(QAbstractItemView& view, Messages& messages, QWidget* parent)
    : QDialog(parent), m_view(view), m_messages(messages) {
    setObjectName(QStringLiteral("locateDialog"));
    setWindowTitle(kDefaultTitle);

    m_field = new QComboBox;
    m_field->setObjectName(QStringLiteral("fieldCombo"));
    // The first entry carries -1, read as "all fields"; each other entry carries the model column
    // of its field, not its position in the list.
    m_field->addItem(kAllFields, -1);
    for (const ViewField& field : visibleFields(view))
        m_field->addItem(field.title, field.column);
    m_field->setMaxVisibleItems(20);

    m_value = new QLineEdit;
    m_value->setObjectName(QStringLiteral("valueEdit"));
    m_value->setMinimumWidth(fontMetrics().averageCharWidth() * 30);

    m_fromStart = new QRadioButton(QStringLiteral("从头匹配"));
    m_fromStart->setObjectName(QStringLiteral("fromStartRadio"));
    // From-start is the default; a restored search below may switch to the other mode.
    m_fromStart->setChecked(true);
    m_anywhere = new QRadioButton(QStringLiteral("任意位置匹配"));
    m_anywhere->setObjectName(QStringLiteral("anywhereRadio"));
    // The group keeps exactly one of the two modes checked; it is parented to the dialog.
    auto* modeGroup = new QButtonGroup(this);
    modeGroup->addButton(m_fromStart);
    modeGroup->addButton(m_anywhere);
    auto* modeBox = new QGroupBox(QStringLiteral("匹配方式"));
    modeBox->setObjectName(QStringLiteral("modeBox"));
    auto* modeLayout = new QHBoxLayout(modeBox);
    modeLayout->addWidget(m_fromStart);
    modeLayout->addWidget(m_anywhere);
    modeLayout->addStretch(1);

    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The & marks the Alt shortcut; the buddy sends focus to the combo when it is used.
    auto* fieldLabel = new QLabel(QStringLiteral("查找字段(&D)："));
    fieldLabel->setBuddy(m_field);
    auto* valueLabel = new QLabel(QStringLiteral("查找内容(&V)："));
    valueLabel->setBuddy(m_value);
    form->addRow(fieldLabel, m_field);
    form->addRow(valueLabel, m_value);

    m_findFirst = new QPushButton(QStringLiteral("查找第一个"));
    m_findFirst->setObjectName(QStringLiteral("findFirstButton"));
    // Enter starts a search from the top; after a hit, findFrom makes findNext the default
    // instead.
    m_findFirst->setDefault(true);
    m_findNext = new QPushButton(QStringLiteral("查找下一个"));
    m_findNext->setObjectName(QStringLiteral("findNextButton"));
    auto* close = new QPushButton(QStringLiteral("关闭"));
    close->setObjectName(QStringLiteral("closeButton"));
    // Without this, focus on Close would make Enter close the dialog instead of searching.
    close->setAutoDefault(false);
    connect(m_findFirst, &QPushButton::clicked, this, &LocateDialog::findFirst);
    connect(m_findNext, &QPushButton::clicked, this, &LocateDialog::findNext);
    connect(close, &QPushButton::clicked, this, &LocateDialog::reject);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_findFirst);
    buttons->addWidget(m_findNext);
    buttons->addWidget(close);
    buttons->addStretch(1);

    auto* left = new QVBoxLayout;
    left->addLayout(form);
    left->addWidget(modeBox);
    left->addWidget(new QLabel(QStringLiteral("提示：不区分大小写。")));
    left->addStretch(1);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addSpacing(8);
    layout->addLayout(buttons);

    // Only a list of exactly three strings is used: field name, value, and "1" or "0" for
    // from-start. The field is found again by its FieldName, not by position, so it survives moved
    // columns. If no visible column has that name, or the stored name is empty, the combo stays on
    // all fields.
    const QStringList last = view.property(kLastLocateProperty).toStringList();
    if (last.size() == 3) {
        // Starts at 1 to skip the all-fields entry.
        for (int i = 1; i < m_field->count() && !last.at(0).isEmpty(); ++i) {
            const int column = m_field->itemData(i).toInt();
            if (view.model() &&
                view.model()->headerData(column, Qt::Horizontal, ModelRoles::FieldName).toString() ==
                    last.at(0))
                m_field->setCurrentIndex(i);
        }
        m_value->setText(last.at(1));
        (last.at(2) == QLatin1String("1") ? m_fromStart : m_anywhere)->setChecked(true);
        // Selected, so typing replaces the remembered value.
        m_value->selectAll();
    }
    m_value->setFocus();
}

bool LocateDialog::findFirst() {
    // Always starts at the top, wherever the current row is.
    return findFrom(0);
}

bool LocateDialog::findNext() {
    const QModelIndex current = m_view.currentIndex();
    // Starts one row past the current one, or at the top when nothing is current. There is no
    // wrap-around: past the last match the user is told nothing was found.
    return findFrom(current.isValid() ? current.row() + 1 : 0);
}

// The column of `row` whose text matches, or -1.
int LocateDialog::matchingColumn(int row) const {
    // Dereferences the model without a check; findFrom returns before calling this when there is
    // no model.
    const QAbstractItemModel& model = *m_view.model();
    const QString text = m_value->text();
    const bool fromStart = m_fromStart->isChecked();
    auto matches = [&](int column) {
        const CellValue cell = CellValue::read(model, row, column);
        return fromStart ? cell.startsWith(text) : cell.contains(text);
    };
    // A chosen column is the only one tested. For all fields, the first match in view order wins:
    // if columns 5 and 2 both match and 5 is shown first, the result is 5.
    const int chosen = m_field->currentData().toInt();
    if (chosen >= 0)
        return matches(chosen) ? chosen : -1;
    for (const ViewField& field : visibleFields(m_view))
        if (matches(field.column))
            return field.column;
    return -1;
}

bool LocateDialog::findFrom(int row) {
    QAbstractItemModel* model = m_view.model();
    // An empty value is not searched and not remembered; focus goes back to the box.
    if (!model || m_value->text().isEmpty()) {
        m_value->setFocus();
        return false;
    }
    // Stored before searching, so a search that finds nothing is also offered next time.
    remember();
    // A list that fetches its rows lazily is read on until a match or its end.
    for (; ensureRow(*model, row); ++row) {
        const int column = matchingColumn(row);
        if (column >= 0) {
            // The index is of the matching column, so the view's current cell lands on the
            // matching cell, not only on its row.
            const QModelIndex index = model->index(row, column);
            m_view.setCurrentIndex(index);
            m_view.scrollTo(index);
            // From now on Enter continues with the next match.
            m_findNext->setDefault(true);
            return true;
        }
    }
    // Uses the dialog's title, which may be the one given to run.
    m_messages.information(kNotFound, windowTitle());
    m_value->setFocus();
    return false;
}

void LocateDialog::remember() {
    // Stores the field name rather than the column, so the search can be restored after columns
    // move; all fields is stored as an empty name.
    const int column = m_field->currentData().toInt();
    const QString field =
        column >= 0 ? m_view.model()->headerData(column, Qt::Horizontal, ModelRoles::FieldName).toString()
                    : QString();
    m_view.setProperty(kLastLocateProperty,
                       QStringList{field, m_value->text(),
                                   m_fromStart->isChecked() ? QStringLiteral("1") : QStringLiteral("0")});
}

void LocateDialog::run(QAbstractItemView& view, Messages& messages, QWidget* parent, const QString& title) {
    LocateDialog dialog(view, messages, parent);
    if (!title.isEmpty())
        dialog.setWindowTitle(title);
    // The result is ignored: each find already acts on the view.
    dialog.exec();
}
