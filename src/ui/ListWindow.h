#pragma once

#include "GridColumn.h"
#include "UiServices.h"

#include <QList>
#include <QWidget>

class ListPane;
class QAbstractItemModel;
class QBoxLayout;
class QLabel;
class QMenuBar;
class StatusPanels;
class QToolBar;
class QToolButton;

// A window of one or more lists (panes), each a model with its columns, grid
// and navigator, laid out one under another or in a splitter, with an
// optional menu bar and a status bar of text panels. Closing the window posts
// the row being edited in each editable pane, in the order the panes were
// added; when that fails the error is shown, and then by the window's close
// policy it either stays open with the edit or drops the edit and closes. The
// window frees itself when closed.
class ListWindow : public QWidget {
    Q_OBJECT
public:
    enum class ClosePolicy {
        PostOrStay, // the window stays open with the refused edit
        PostOrDrop, // the refused edit is cancelled and the window closes
    };

    ListWindow(UiServices& services, const QString& title, QWidget* parent = nullptr);

    // Adds a pane over `model` (an editable TableModel or a read-only
    // QueryModel; the window takes it over) showing `columns`.
    ListPane* addPane(QAbstractItemModel* model, const QList<GridColumn>& columns);
    const QList<ListPane*>& panes() const { return m_panes; }
    // Puts the panes side by side (Qt::Horizontal) or one above another
    // (Qt::Vertical) in a splitter, with their shares of the room.
    void splitPanes(Qt::Orientation orientation, const QList<int>& stretches = {});

    // The menu bar, made at first use.
    QMenuBar* menuBar();
    // A tool bar above the panes, made at first use.
    QToolBar* toolBar();
    StatusPanels* statusBar() const { return m_statusBar; }
    // The first status panel always exists and takes the spare width.
    void setStatusText(const QString& text);
    QString statusText() const;
    QLabel* addStatusPanel(const QString& text);

    // Navigator buttons of a pane: write its grid to "<window title>.xlsx"
    // and open it; show its grid in a print preview headed by the title.
    QToolButton* addExportButton(ListPane* pane, const QString& caption, const QString& hint);
    QToolButton* addPrintButton(ListPane* pane, const QString& caption, const QString& hint);
    void exportToExcel(ListPane* pane);
    void printPreview(ListPane* pane);

    UiServices& services() const { return m_services; }
    void setClosePolicy(ClosePolicy policy) { m_closePolicy = policy; }

protected:
    void closeEvent(QCloseEvent* event) override;
    // Posts the pending rows of the panes; false keeps the window open.
    virtual bool postPendingRows();

private:
    UiServices& m_services;
    ClosePolicy m_closePolicy = ClosePolicy::PostOrStay;
    QList<ListPane*> m_panes;
    QBoxLayout* m_layout;
    QBoxLayout* m_paneLayout;
    QMenuBar* m_menuBar = nullptr;
    QToolBar* m_toolBar = nullptr;
    StatusPanels* m_statusBar;
};
