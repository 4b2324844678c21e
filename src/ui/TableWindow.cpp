/*
 * Base for list windows over an editable table. The constructor makes the grid, status bar and
 * layout but not the navigator. buildStandardLayout adds the navigator above the grid and the
 * status bar below it, and a subclass may arrange its own layout instead. showTable builds the
 * standard layout when there is no navigator yet, opens the TableModel and shows it. On close,
 * postPendingRows posts the edit in progress; when posting fails, the close policy decides between
 * staying open and cancelling the edit.
 */
#include "TableWindow.h"

#include "DataGrid.h"
#include "DbError.h"
#include "GridExport.h"
#include "Messages.h"
#include "RecordNavigator.h"
#include "TableModel.h"

#include <QCloseEvent>
#include <QLabel>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

TableWindow::TableWindow(UiServices& services, const QString& title, QWidget* parent)
    : QWidget(parent), m_services(services), m_grid(new DataGrid(services.messages, this)),
      m_statusBar(new QStatusBar(this)), m_statusLabel(new QLabel(this)), m_layout(new QVBoxLayout(this)) {
    // The window deletes itself after it closes, so no pointer to it should be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    m_grid->setObjectName(QStringLiteral("Grid"));
    m_statusBar->setObjectName(QStringLiteral("StatusBar"));
    m_statusBar->setSizeGripEnabled(false);
    m_statusBar->addWidget(m_statusLabel, 1);
    // With a bottom margin of 0 the status bar sits on the window's lower edge.
    m_layout->setContentsMargins(4, 4, 4, 0);
    m_layout->setSpacing(2);
}

void TableWindow::buildStandardLayout() {
    m_navigator = new RecordNavigator(m_grid, this);
    m_layout->addWidget(m_navigator);
    m_layout->addWidget(m_grid, 1);
    m_layout->addWidget(m_statusBar);
}

void TableWindow::setStatusText(const QString& text) { m_statusLabel->setText(text); }

QString TableWindow::statusText() const { return m_statusLabel->text(); }

bool TableWindow::showTable(TableModel* model) {
    // The layout comes first, so that a window whose table cannot be read
    // still has its navigator and grid (empty) for the caller to set up.
    if (m_navigator == nullptr)
        buildStandardLayout();
    try {
        model->open();
    } catch (const DbError& e) {
        m_services.messages.show(e.text());
        return false;
    }
    // The grid gets the model only once it has opened, so a failed open never shows a half-opened
    // model.
    m_grid->setModel(model);
    m_grid->setCurrentRow(0);
    return true;
}

QToolButton* TableWindow::addExportButton(const QString& caption, const QString& hint) {
    // This needs the navigator, so it may only be called after buildStandardLayout or showTable.
    QToolButton* button = m_navigator->addButton(caption, hint, QStringLiteral("ExportButton"));
    connect(button, &QToolButton::clicked, this, &TableWindow::exportToExcel);
    return button;
}

void TableWindow::exportToExcel() {
    ExportGridExcel(m_grid->snapshot(), windowTitle(), windowTitle(), m_services.shell, m_services.messages);
}

bool TableWindow::postPendingRows() {
    TableModel* model = m_grid->tableModel();
    // When there is no table model or no edit in progress, there is nothing to post and the close
    // goes ahead.
    if (!model || !model->isEditing())
        return true;
    try {
        model->post();
        return true;
    } catch (const DbError& e) {
        // Said either way: a refused edit never vanishes unnoticed.
        m_services.messages.show(e.text());
        if (m_closePolicy == ClosePolicy::PostOrDrop) {
            model->cancel();
            return true;
        }
        return false;
    }
}

void TableWindow::closeEvent(QCloseEvent* event) {
    if (!postPendingRows()) {
        // Ignoring the event keeps the window open and alive, together with the edit that was
        // refused.
        event->ignore();
        return;
    }
    event->accept();
}
