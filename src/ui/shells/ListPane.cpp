/*
 * A widget that stacks a hidden bold heading, a RecordNavigator and a DataGrid over any item
 * model. tableModel and queryModel expose the model when it is of that kind. When post-on-leave is
 * turned on, the pane follows application focus changes. It posts a pending edit of its TableModel
 * when the focus leaves the grid for another control in the same form.
 */
#include "ListPane.h"

#include "DataGrid.h"
#include "QueryModel.h"
#include "RecordNavigator.h"
#include "ShowErrors.h"
#include "TableModel.h"

#include <QApplication>
#include <QLabel>
#include <QMdiSubWindow>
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
    // Stays hidden until setHeading is given non-empty text.
    m_heading->hide();

    m_grid->setObjectName(QStringLiteral("Grid"));
    m_grid->setColumns(columns);
    m_grid->setModel(model);
    m_navigator = new RecordNavigator(m_grid, this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_heading);
    layout->addWidget(m_navigator);
    layout->addWidget(m_grid, 1);
}

TableModel* ListPane::tableModel() const {
    // Null when the model is not a TableModel; open and focusMoved then do nothing with it.
    return qobject_cast<TableModel*>(m_model);
}

QueryModel* ListPane::queryModel() const {
    return qobject_cast<QueryModel*>(m_model);
}

void ListPane::setHeading(const QString& text) {
    m_heading->setText(text);
    m_heading->setVisible(!text.isEmpty());
}

void ListPane::setNavigatorVisible(bool visible) {
    m_navigator->setVisible(visible);
}

bool ListPane::open() {
    TableModel* table = tableModel();
    if (!table)
        return false;
    // False when there is no TableModel or runShowingErrors reports failure; the current row moves
    // to 0 only after a successful open.
    if (!runShowingErrors(m_messages, [table] { table->open(); }))
        return false;
    m_grid->setCurrentRow(0);
    return true;
}

void ListPane::setPostOnLeave(bool on) {
    m_postOnLeave = on;
    // Disconnecting first stops repeated calls from stacking up focusChanged connections.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    if (on) {
        // Starts from where the focus is now, so leaving the grid right after this call is still
        // seen.
        m_focusInGrid = m_grid->isAncestorOf(QApplication::focusWidget());
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusMoved(now); });
    }
}

QWidget* ListPane::form() const {
    QWidget* w = const_cast<ListPane*>(this);
    // Climbs to a top-level window, or to the widget placed directly in an MDI subwindow, which is
    // what counts as the same form.
    while (!w->isWindow() && w->parentWidget() && !qobject_cast<QMdiSubWindow*>(w->parentWidget()))
        w = w->parentWidget();
    return w;
}

void ListPane::focusMoved(QWidget* now) {
    if (now == nullptr)
        return;
    if (m_grid->isAncestorOf(now)) {
        m_focusInGrid = true;
        return;
    }
    // Only another control of the same window is somewhere else in it.
    if (!m_focusInGrid || m_navigator->isAncestorOf(now) || now->isAncestorOf(this) ||
        !form()->isAncestorOf(now))
        return;
    // Cleared before posting, so further focus moves do not post again until the focus has been
    // back in the grid.
    m_focusInGrid = false;
    TableModel* table = tableModel();
    if (table && table->isEditing())
        runShowingErrors(m_messages, [table] { table->post(); });
}
