/*
 * Implements the list window shell, whose outer layout holds an optional tool bar, the pane layout
 * and the status bar; the menu bar is set on that layout the first time it is asked for. Panes go
 * into the pane layout in the order they are added and can later be moved into a splitter, and
 * m_panes keeps that order for postPendingRows when the window closes. The export and print
 * buttons on a pane's navigator act on a snapshot of that pane's grid and use the window title as
 * name and heading.
 */
#include "ListWindow.h"

#include "DataGrid.h"
#include "GridExport.h"
#include "GridPrinter.h"
#include "ListPane.h"
#include "Messages.h"
#include "RecordNavigator.h"
#include "ShowErrors.h"
#include "StatusPanels.h"
#include "TableModel.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

ListWindow::ListWindow(UiServices& services, const QString& title, QWidget* parent)
    : QWidget(parent), m_services(services), m_layout(new QVBoxLayout(this)), m_paneLayout(new QVBoxLayout),
      m_statusBar(new StatusPanels(this)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    m_paneLayout->setContentsMargins(0, 0, 0, 0);
    m_paneLayout->setSpacing(2);
    m_layout->setContentsMargins(4, 4, 4, 0);
    m_layout->setSpacing(2);
    m_layout->addLayout(m_paneLayout, 1);
    m_layout->addWidget(m_statusBar);
}

ListPane* ListWindow::addPane(QAbstractItemModel* model, const QList<GridColumn>& columns) {
    // The window takes over the model, so the model is freed with the window rather than with the
    // pane.
    model->setParent(this);
    auto* pane = new ListPane(m_services.messages, model, columns, this);
    m_panes << pane;
    // With stretch 1 each, stacked panes share the height equally.
    m_paneLayout->addWidget(pane, 1);
    return pane;
}

void ListWindow::splitPanes(Qt::Orientation orientation, const QList<int>& stretches) {
    auto* splitter = new QSplitter(orientation, this);
    splitter->setObjectName(QStringLiteral("PaneSplitter"));
    // Adding a pane to the splitter reparents it out of the pane layout, so the panes must all
    // exist before this call.
    for (ListPane* pane : m_panes)
        splitter->addWidget(pane);
    // Extra stretches are ignored, and panes without one keep the splitter's default.
    for (int i = 0; i < stretches.size() && i < m_panes.size(); ++i)
        splitter->setStretchFactor(i, stretches[i]);
    m_paneLayout->addWidget(splitter, 1);
}

QMenuBar* ListWindow::menuBar() {
    if (!m_menuBar) {
        m_menuBar = new QMenuBar(this);
        m_layout->setMenuBar(m_menuBar);
        // The top margin drops to 0 so that the menu bar sits flush with the top edge.
        m_layout->setContentsMargins(4, 0, 4, 0);
    }
    return m_menuBar;
}

QToolBar* ListWindow::toolBar() {
    if (!m_toolBar) {
        m_toolBar = new QToolBar(this);
        m_toolBar->setObjectName(QStringLiteral("ToolBar"));
        m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // Index 0 places the tool bar above the panes and the status bar.
        m_layout->insertWidget(0, m_toolBar);
    }
    return m_toolBar;
}

void ListWindow::setStatusText(const QString& text) {
    m_statusBar->setText(text);
}

QString ListWindow::statusText() const {
    return m_statusBar->text();
}

QLabel* ListWindow::addStatusPanel(const QString& text) {
    return m_statusBar->addPanel(text);
}

QToolButton* ListWindow::addExportButton(ListPane* pane, const QString& caption, const QString& hint) {
    QToolButton* button = pane->navigator()->addButton(caption, hint, QStringLiteral("ExportButton"));
    connect(button, &QToolButton::clicked, this, [this, pane] { exportToExcel(pane); });
    return button;
}

QToolButton* ListWindow::addPrintButton(ListPane* pane, const QString& caption, const QString& hint) {
    QToolButton* button = pane->navigator()->addButton(caption, hint, QStringLiteral("PrintButton"));
    connect(button, &QToolButton::clicked, this, [this, pane] { printPreview(pane); });
    return button;
}

void ListWindow::exportToExcel(ListPane* pane) {
    // The export works from a snapshot of the grid, not from the live model.
    ExportGridExcel(pane->grid()->snapshot(), windowTitle(), windowTitle(), m_services.shell,
                    m_services.messages);
}

void ListWindow::printPreview(ListPane* pane) {
    GridPrintOptions options;
    options.heading = windowTitle();
    showGridPrintPreview(this, pane->grid()->snapshot(), options, windowTitle(), &m_services.fileDialogs,
                         &m_services.messages);
}

// With no panes, or none editing, this returns true. Under PostOrStay the first refused post
// returns false and leaves later panes unposted, while PostOrDrop cancels that edit and goes on to
// the next pane.
bool ListWindow::postPendingRows() {
    for (ListPane* pane : m_panes) {
        TableModel* table = pane->tableModel();
        if (!table || !table->isEditing())
            continue;
        // Said either way: a refused edit never vanishes unnoticed.
        if (runShowingErrors(m_services.messages, [table] { table->post(); }))
            continue;
        if (m_closePolicy == ClosePolicy::PostOrStay)
            return false;
        table->cancel();
    }
    return true;
}

void ListWindow::closeEvent(QCloseEvent* event) {
    if (!postPendingRows()) {
        // Ignoring the event keeps the window open; accepting it closes the window, which then
        // deletes itself because of WA_DeleteOnClose.
        event->ignore();
        return;
    }
    event->accept();
}
