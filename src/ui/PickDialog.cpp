#include "PickDialog.h"

#include "DataGrid.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

PickDialog::PickDialog(Messages& messages, QAbstractItemModel* model, const QList<GridColumn>& columns,
                       const QString& title, QWidget* parent)
    : QDialog(parent), m_grid(new DataGrid(messages, this)) {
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
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &PickDialog::take);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_grid, &DataGrid::doubleClicked, this, &PickDialog::take);
    if (m_grid->rowCount() > 0)
        m_grid->setCurrentRow(0);
    resize(560, 380);
}

void PickDialog::take() {
    m_row = m_grid->currentRow();
    if (m_row < 0)
        return;
    accept();
}

QVariant PickDialog::chosen(const QString& field) const {
    return m_row < 0 ? QVariant() : m_grid->value(m_row, field);
}
