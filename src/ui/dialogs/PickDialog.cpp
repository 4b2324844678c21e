/*
 * Builds pick lists. PickDialog puts a read-only DataGrid over a caller's model, with a row of
 * buttons under it. take records the grid's current row, and chosen later reads fields from that
 * row. PickRowOf returns the chosen value of every column. PickEditableRow opens a TableModel over
 * a table, makes the grid editable, and adds append and delete buttons. It also sets a
 * before-close hook that posts a row still being edited.
 */
#include "PickDialog.h"

#include "DataGrid.h"
#include "ShowErrors.h"
#include "TDataModule1.h"
#include "TableModel.h"
#include "WindowContext.h"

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
    // The button box is the last item; addButton inserts each new button just before it. Added
    // buttons therefore keep the order they were added in, all to the left of 确定 and 取消.
    m_buttons->addWidget(buttons, 1);
    layout->addLayout(m_buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &PickDialog::take);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A double click takes the row just as 确定 does.
    connect(m_grid, &DataGrid::doubleClicked, this, &PickDialog::take);
    // The first row is preselected so 确定 works at once; on an empty model nothing is current and
    // take leaves the dialog open.
    if (m_grid->rowCount() > 0)
        m_grid->setCurrentRow(0);
    resize(560, 380);
}

QPushButton* PickDialog::addButton(const QString& caption, const QString& objectName) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(objectName);
    // Keeps Enter from pressing the caller's buttons when they have focus.
    button->setAutoDefault(false);
    m_buttons->insertWidget(m_buttons->count() - 1, button);
    return button;
}

void PickDialog::done(int result) {
    // Accept, reject and the close box all end in done, so the hook runs on every way out.
    if (m_beforeClose)
        m_beforeClose();
    QDialog::done(result);
}

void PickDialog::take() {
    m_row = m_grid->currentRow();
    // With no current row the dialog stays open.
    if (m_row < 0)
        return;
    accept();
}

QVariant PickDialog::chosen(const QString& field) const {
    // m_row keeps the taken row after the dialog closes, so this can be called after exec returns.
    return m_row < 0 ? QVariant() : m_grid->value(m_row, field);
}

std::optional<QString> PickEditableRow(WindowContext& context, QWidget* parent, const QString& title,
                                       const QString& table, const QString& where,
                                       const QList<GridColumn>& columns, const QString& codeField,
                                       const std::function<void(TableModel&)>& deleteRow,
                                       const std::function<void()>& changed) {
    Messages& messages = context.services.messages;
    // The lambdas below capture rows and dialog by reference; both are locals that outlive exec.
    TableModel rows(context.dm.ADOConnection1);
    rows.setTable(table);
    if (!where.isEmpty())
        rows.setWhere(where);
    // A pick list reads in the order of its codes, not in the order the rows
    // were entered.
    rows.setOrderBy(codeField);
    // A failure to open is reported by runShowingErrors, and no list is shown.
    if (!runShowingErrors(messages, [&] { rows.open(); }))
        return std::nullopt;
    if (changed) {
        // rows is the context object, so these connections end with the model.
        QObject::connect(&rows, &TableModel::afterPost, &rows, changed);
        QObject::connect(&rows, &TableModel::afterDelete, &rows, changed);
    }
    PickDialog dialog(messages, &rows, columns, title, parent);
    // PickDialog always makes its grid read-only; this list is made editable afterwards.
    dialog.grid()->setReadOnly(false);
    QObject::connect(dialog.addButton(QStringLiteral("新增"), QStringLiteral("PickAppend")),
                     &QPushButton::clicked, &dialog, [&] {
                         if (runShowingErrors(messages, [&] { rows.append(); }))
                             dialog.grid()->moveToFirstEditableColumn();
                     });
    QObject::connect(dialog.addButton(QStringLiteral("删除"), QStringLiteral("PickDelete")),
                     &QPushButton::clicked, &dialog, [&] { deleteRow(rows); });
    dialog.setBeforeClose([&] {
        // If the post is refused, the error is reported and the edit is cancelled, so closing
        // never leaves a row half edited.
        if (rows.isEditing() && !runShowingErrors(messages, [&] { rows.post(); }))
            rows.cancel();
    });
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QString code = dialog.chosen(codeField).toString();
    // A taken row whose code is blank counts as no choice.
    if (code.isEmpty())
        return std::nullopt;
    return code;
}

std::optional<QVariantMap> PickRowOf(Messages& messages, QAbstractItemModel* model,
                                     const QList<GridColumn>& columns, const QString& title,
                                     QWidget* parent) {
    PickDialog dialog(messages, model, columns, title, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    QVariantMap row;
    for (const GridColumn& column : columns)
        row.insert(column.field, dialog.chosen(column.field));
    return row;
}
