/*
 * Builds a list window as one vertical layout: optional tool bar and extra rows on top, a
 * stretching pane area in the middle, and the status panels at the bottom. Panes are created
 * through addPane or addQueryPane, which put them in the pane area in the order added. splitPanes
 * or arrangePanes then move them into nested splitters that PaneArrangement builds. On close,
 * postPendingRows walks the panes in that same order, and the close policy decides whether a
 * failed post keeps the window open.
 */
#include "ListWindow.h"

#include "DataGrid.h"
#include "GridExport.h"
#include "GridPrinter.h"
#include "ListPane.h"
#include "Messages.h"
#include "QueryPane.h"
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
    // Ignoring the close event in closeEvent is what keeps the window alive; an accepted close
    // deletes it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    m_paneLayout->setContentsMargins(0, 0, 0, 0);
    m_paneLayout->setSpacing(2);
    m_layout->setContentsMargins(4, 4, 4, 0);
    m_layout->setSpacing(2);
    // Stretch 1 gives the panes all spare height; the status bar keeps its natural height.
    m_layout->addLayout(m_paneLayout, 1);
    m_layout->addWidget(m_statusBar);
}

PaneArrangement::PaneArrangement(Qt::Orientation orientation, const QList<PaneArrangement>& parts,
                                 int stretch)
    : m_orientation(orientation), m_parts(parts), m_stretch(stretch) {}

PaneArrangement PaneArrangement::sideBySide(const QList<PaneArrangement>& parts, int stretch) {
    return PaneArrangement(Qt::Horizontal, parts, stretch);
}

PaneArrangement PaneArrangement::stacked(const QList<PaneArrangement>& parts, int stretch) {
    return PaneArrangement(Qt::Vertical, parts, stretch);
}

PaneArrangement& PaneArrangement::named(const QString& objectName) {
    m_name = objectName;
    return *this;
}

PaneArrangement& PaneArrangement::startSizes(const QList<int>& sizes) {
    m_sizes = sizes;
    return *this;
}

QWidget* PaneArrangement::build(const QString& defaultName) const {
    // A leaf returns its own widget, which the splitter below takes over as a child.
    if (m_part)
        return m_part;
    auto* splitter = new QSplitter(m_orientation);
    splitter->setObjectName(m_name.isEmpty() ? defaultName : m_name);
    for (const PaneArrangement& part : m_parts)
        splitter->addWidget(part.build());
    // Stretch factors are set by index, so they can only be applied after every part has been
    // added.
    for (int i = 0; i < m_parts.size(); ++i)
        splitter->setStretchFactor(i, m_parts[i].stretch());
    // Without start sizes the splitter divides the room by the stretch factors alone.
    if (!m_sizes.isEmpty())
        splitter->setSizes(m_sizes);
    return splitter;
}

ListPane* ListWindow::adopt(ListPane* pane) {
    m_panes << pane;
    m_paneLayout->addWidget(pane, 1);
    return pane;
}

ListPane* ListWindow::addPane(QAbstractItemModel* model, const QList<GridColumn>& columns) {
    model->setParent(this);
    return adopt(new ListPane(m_services.messages, model, columns, this));
}

QueryPane* ListWindow::addQueryPane(DbConnection& connection, const QString& select,
                                    const QList<GridColumn>& columns) {
    auto* pane = new QueryPane(m_services.messages, connection, select, columns, this);
    adopt(pane);
    return pane;
}

void ListWindow::splitPanes(Qt::Orientation orientation, const QList<int>& stretches) {
    QList<PaneArrangement> parts;
    for (int i = 0; i < m_panes.size(); ++i)
        parts.append(PaneArrangement(m_panes[i], i < stretches.size() ? stretches[i] : 0));
    arrangePanes(orientation == Qt::Horizontal ? PaneArrangement::sideBySide(parts)
                                               : PaneArrangement::stacked(parts));
}

void ListWindow::arrangePanes(const PaneArrangement& arrangement) {
    QWidget* root = arrangement.build(QStringLiteral("PaneSplitter"));
    root->setParent(this);
    m_paneLayout->addWidget(root, 1);
}

void ListWindow::addAbovePanes(QWidget* widget) {
    widget->setParent(this);
    // Inserting at the pane layout's current index puts each widget directly above the panes and
    // below earlier ones.
    m_layout->insertWidget(m_layout->indexOf(m_paneLayout), widget);
}

void ListWindow::addAbovePanes(QLayout* layout) {
    m_layout->insertLayout(m_layout->indexOf(m_paneLayout), layout);
}

QMenuBar* ListWindow::menuBar() {
    if (!m_menuBar) {
        m_menuBar = new QMenuBar(this);
        // setMenuBar places the bar above every other item, and the top margin is dropped so it
        // sits flush with the window's edge.
        m_layout->setMenuBar(m_menuBar);
        m_layout->setContentsMargins(4, 0, 4, 0);
    }
    return m_menuBar;
}

QToolBar* ListWindow::toolBar() {
    if (!m_toolBar) {
        m_toolBar = new QToolBar(this);
        m_toolBar->setObjectName(QStringLiteral("ToolBar"));
        m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // Index 0 puts the tool bar above any widget added by addAbovePanes, but still under the
        // menu bar.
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
    ExportGridExcel(pane->grid()->snapshot(), windowTitle(), windowTitle(), m_services.shell,
                    m_services.messages);
}

void ListWindow::printPreview(ListPane* pane) {
    GridPrintOptions options;
    options.heading = windowTitle();
    showGridPrintPreview(this, pane->grid()->snapshot(), options, windowTitle(), &m_services.fileDialogs,
                         &m_services.messages);
}

bool ListWindow::postPendingRows() {
    for (ListPane* pane : m_panes) {
        TableModel* table = pane->tableModel();
        if (!table || !table->isEditing())
            continue;
        // An editing row that was never modified is cancelled without asking; a declined question
        // also cancels it.
        if (m_closePolicy == ClosePolicy::AskThenPostOrDrop &&
            (!table->isModified() ||
             !m_services.messages.ask(QStringLiteral("数据已经发生了改变，保存吗?")))) {
            table->cancel();
            continue;
        }
        // Said either way: a refused edit never vanishes unnoticed.
        if (runShowingErrors(m_services.messages, [table] { table->post(); }))
            continue;
        // The first failed post stops the walk, so later panes keep their edits untouched.
        if (m_closePolicy == ClosePolicy::PostOrStay)
            return false;
        // Under the other policies the refused edit is dropped and the walk goes on to the next
        // pane.
        table->cancel();
    }
    return true;
}

void ListWindow::closeEvent(QCloseEvent* event) {
    if (!postPendingRows()) {
        event->ignore();
        return;
    }
    event->accept();
}
