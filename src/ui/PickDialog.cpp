/*
 * Builds a modal pick list: a read-only grid over the given model, with "确定" and "取消". "确定" or a
 * double click records the grid's current row and accepts, and callers then read that row's fields
 * through chosen. Buttons added through addButton join the button row to the left of the standard
 * pair. done runs the before-close callback, when one is set, on every way the dialog closes.
 */
#include "PickDialog.h"

#include "DataGrid.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

PickDialog::PickDialog(Messages& messages, QAbstractItemModel* model, const QList<GridColumn>& columns,
                       const QString& title, QWidget* parent)
    : QDialog(parent), m_grid(new DataGrid(messages, this)), m_buttons(new QHBoxLayout) {
    setWindowTitle(title);
    m_grid->setObjectName(QStringLiteral("PickGrid"));
    m_grid->setModel(model);
    m_grid->setColumns(columns);
    m_grid->setReadOnly(true);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    m_buttons->addWidget(buttons, 1);
    layout->addLayout(m_buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &PickDialog::take);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_grid, &DataGrid::doubleClicked, this, &PickDialog::take);
    // Starting on the first row lets a bare "确定" take it; an empty model has no row to start on.
    if (m_grid->rowCount() > 0)
        m_grid->setCurrentRow(0);
    resize(560, 380);
}

QPushButton* PickDialog::addButton(const QString& caption, const QString& objectName) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(objectName);
    // With auto-default off, Enter still goes to the dialog's default button even while this
    // button has focus.
    button->setAutoDefault(false);
    // The button box is the last item in the row, so inserting at count() - 1 puts each new button
    // just before it.
    m_buttons->insertWidget(m_buttons->count() - 1, button);
    return button;
}

void PickDialog::done(int result) {
    if (m_beforeClose)
        m_beforeClose();
    QDialog::done(result);
}

void PickDialog::take() {
    m_row = m_grid->currentRow();
    // With no current row the dialog stays open instead of accepting with nothing chosen.
    if (m_row < 0)
        return;
    accept();
}

QVariant PickDialog::chosen(const QString& field) const {
    return m_row < 0 ? QVariant() : m_grid->value(m_row, field);
}
