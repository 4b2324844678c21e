/*
 * Binds one TableModel on the context's ADOConnection1 and one pane over it, then forwards grid,
 * navigator, open and export to that pane.
 */
#include "TableWindow.h"

#include "ListPane.h"
#include "TDataModule1.h"
#include "TableModel.h"
#include "WindowContext.h"

TableWindow::TableWindow(WindowContext& context, const QString& title, const QString& table,
                         const QList<GridColumn>& columns, QWidget* parent)
    : ListWindow(context.services, title, parent), m_table(new TableModel(context.dm.ADOConnection1, this)) {
    // The table is named before addPane, so the pane is built over a model that already knows its
    // table.
    m_table->setTable(table);
    m_pane = addPane(m_table, columns);
}

DataGrid* TableWindow::grid() const {
    return m_pane->grid();
}

RecordNavigator* TableWindow::navigator() const {
    return m_pane->navigator();
}

bool TableWindow::open() {
    return m_pane->open();
}

QToolButton* TableWindow::addExportButton(const QString& caption, const QString& hint) {
    return ListWindow::addExportButton(m_pane, caption, hint);
}
