#pragma once

#include "GridColumn.h"
#include "UiServices.h"

#include <QList>
#include <QWidget>

class DbConnection;
class ListPane;
class QAbstractItemModel;
class QLayout;
class QueryPane;
class QBoxLayout;
class QLabel;
class QMenuBar;
class StatusPanels;
class QToolBar;
class QToolButton;

// How a list window lays out its parts: a part (a pane, or any other widget
// of the window) with its share of the room, or a group of parts side by side
// or one above another in a splitter. Groups nest:
//
//   arrangePanes(PaneArrangement::sideBySide(
//       {{plans, 4}, PaneArrangement::stacked({{lines, 3}, {completion, 2}}, 5)}));
class PaneArrangement {
public:
    PaneArrangement(QWidget* part, int stretch = 1) : m_part(part), m_stretch(stretch) {}
    static PaneArrangement sideBySide(const QList<PaneArrangement>& parts, int stretch = 1);
    static PaneArrangement stacked(const QList<PaneArrangement>& parts, int stretch = 1);
    // The object name of a group's splitter (the outermost one is
    // "PaneSplitter" unless named).
    PaneArrangement& named(const QString& objectName);
    // The sizes a group's parts start with, in pixels.
    PaneArrangement& startSizes(const QList<int>& sizes);

    // The widget of the arrangement: the part, or a new splitter holding the
    // group's parts.
    QWidget* build(const QString& defaultName = {}) const;
    int stretch() const { return m_stretch; }

private:
    PaneArrangement(Qt::Orientation orientation, const QList<PaneArrangement>& parts, int stretch);

    QWidget* m_part = nullptr;
    Qt::Orientation m_orientation = Qt::Horizontal;
    QList<PaneArrangement> m_parts;
    int m_stretch = 1;
    QString m_name;
    QList<int> m_sizes;
};

// A window of one or more lists (panes), each a model with its columns, grid
// and navigator, laid out one under another or in nested splitters, with an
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
        // A changed row is stored only when the user says so ("数据已经发生了
        // 改变，保存吗?"); a refused or declined edit is dropped and the
        // window closes.
        AskThenPostOrDrop,
    };

    ListWindow(UiServices& services, const QString& title, QWidget* parent = nullptr);

    // Adds a pane over `model` (an editable TableModel or a read-only
    // QueryModel; the window takes it over) showing `columns`.
    ListPane* addPane(QAbstractItemModel* model, const QList<GridColumn>& columns);
    // Adds a read-only query pane over `select` on `connection` (see QueryPane).
    QueryPane* addQueryPane(DbConnection& connection, const QString& select,
                            const QList<GridColumn>& columns);
    const QList<ListPane*>& panes() const { return m_panes; }
    // Puts the panes side by side (Qt::Horizontal) or one above another
    // (Qt::Vertical) in a splitter, with their shares of the room.
    void splitPanes(Qt::Orientation orientation, const QList<int>& stretches = {});
    // Lays the panes (and any other parts) out as declared; call once, after
    // the panes are added.
    void arrangePanes(const PaneArrangement& arrangement);
    // Puts a widget or a row of controls between the tool bar and the panes,
    // under those put there before.
    void addAbovePanes(QWidget* widget);
    void addAbovePanes(QLayout* layout);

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
    ListPane* adopt(ListPane* pane);

    UiServices& m_services;
    ClosePolicy m_closePolicy = ClosePolicy::PostOrStay;
    QList<ListPane*> m_panes;
    QBoxLayout* m_layout;
    QBoxLayout* m_paneLayout;
    QMenuBar* m_menuBar = nullptr;
    QToolBar* m_toolBar = nullptr;
    StatusPanels* m_statusBar;
};
