/*
 * Sets up a read-only query window with browse-only navigation and an export button. It keeps the
 * grid's columns as filter fields, so that the first showing of the window opens the filter dialog
 * over them.
 */
#include "RecordQueryWindow.h"

#include "DataGrid.h"
#include "RecordNavigator.h"

#include <QTimer>
#include <utility>

RecordQueryWindow::RecordQueryWindow(WindowContext& context, const QString& title, const QString& select,
                                     const QList<GridColumn>& columns, const QString& exportCaption,
                                     QWidget* parent)
    : QueryWindow(context, title, select, columns, parent) {
    navigator()->setButtons(RecordNavigator::browseButtons());
    addExportButton(exportCaption, QStringLiteral("把表格输出到电子表格"));
    // Each grid column becomes a filter field with its field name and title.
    for (const GridColumn& column : columns)
        m_openingFilter.append({column.field, column.title});
}

void RecordQueryWindow::showEvent(QShowEvent* event) {
    QueryWindow::showEvent(event);
    if (m_openingFilter.isEmpty())
        return;
    // Once the window stands in its place, so that the dialog is over it.
    const QList<FilterField> fields = std::exchange(m_openingFilter, {});
    // std::exchange empties the list, so later showings skip the dialog; the zero-delay timer runs
    // it after the show event has finished.
    QTimer::singleShot(0, this, [this, fields] { FilterDialog::run(this, *grid()->proxy(), fields); });
}
