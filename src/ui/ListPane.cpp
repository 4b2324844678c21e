/*
 * Builds one list pane, stacking a bold heading that stays hidden until it has text, a record
 * navigator and a data grid over the model, with the grid taking the spare height. The model is
 * either a TableModel or a QueryModel; tableModel() and queryModel() tell which through
 * qobject_cast and return null for the other kind. Only table models can be opened. When
 * m_postOnLeave is set, the event filter on the grid's view posts a table's pending edit as the
 * focus leaves the grid.
 */
#include "ListPane.h"

#include "DataGrid.h"
#include "QueryModel.h"
#include "RecordNavigator.h"
#include "ShowErrors.h"
#include "TableModel.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

ListPane::ListPane(Messages& messages, QAbstractItemModel* model, const QList<GridColumn>& columns,
                   QWidget* parent)
    : QWidget(parent), m_messages(messages), m_model(model), m_heading(new QLabel(this)),
      m_grid(new DataGrid(messages, this)) {
    m_heading->setObjectName(QStringLiteral("Heading"));
    QFont bold = m_heading->font();
    bold.setBold(true);
    m_heading->setFont(bold);
    m_heading->setContentsMargins(4, 4, 4, 4);
    m_heading->hide();

    m_grid->setObjectName(QStringLiteral("Grid"));
    m_grid->setColumns(columns);
    m_grid->setModel(model);
    // The filter sits on the view because that is the widget that receives the grid's focus-out
    // events.
    m_grid->view()->installEventFilter(this);
    m_navigator = new RecordNavigator(m_grid, this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_heading);
    layout->addWidget(m_navigator);
    layout->addWidget(m_grid, 1);
}

TableModel* ListPane::tableModel() const {
    return qobject_cast<TableModel*>(m_model);
}

QueryModel* ListPane::queryModel() const {
    return qobject_cast<QueryModel*>(m_model);
}

void ListPane::setHeading(const QString& text) {
    m_heading->setText(text);
    // An empty heading is hidden so that it takes no room.
    m_heading->setVisible(!text.isEmpty());
}

bool ListPane::open() {
    TableModel* table = tableModel();
    if (!table)
        return false;
    // Errors are shown by runShowingErrors and make the call return false; row 0 becomes current
    // only after a successful open.
    if (!runShowingErrors(m_messages, [table] { table->open(); }))
        return false;
    m_grid->setCurrentRow(0);
    return true;
}

bool ListPane::eventFilter(QObject* watched, QEvent* event) {
    if (m_postOnLeave && watched == m_grid->view() && event->type() == QEvent::FocusOut) {
        TableModel* table = tableModel();
        auto* focus = static_cast<QFocusEvent*>(event);
        // Focus moving to a popup or to a widget inside the grid, such as a cell editor, does not
        // count as leaving.
        if (table && table->isEditing() && focus->reason() != Qt::PopupFocusReason &&
            !m_grid->isAncestorOf(QApplication::focusWidget()))
            runShowingErrors(m_messages, [table] { table->post(); });
    }
    return QWidget::eventFilter(watched, event);
}
