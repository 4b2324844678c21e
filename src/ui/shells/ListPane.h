#pragma once

#include "GridColumn.h"

#include <QWidget>

class DataGrid;
class Messages;
class QAbstractItemModel;
class QLabel;
class QueryModel;
class RecordNavigator;
class TableModel;

// One list of a list window: an optional bold heading, a record navigator and
// a data grid over a model, either an editable TableModel or a lazy read-only
// QueryModel. Everything is built at once, so the navigator and grid exist
// before the model is opened (or when it cannot be).
class ListPane : public QWidget {
    Q_OBJECT
public:
    ListPane(Messages& messages, QAbstractItemModel* model, const QList<GridColumn>& columns,
             QWidget* parent = nullptr);

    DataGrid* grid() const { return m_grid; }
    RecordNavigator* navigator() const { return m_navigator; }
    QLabel* heading() const { return m_heading; }
    Messages& messages() const { return m_messages; }
    // The model as an editable table, or null for a read-only query pane.
    TableModel* tableModel() const;
    QueryModel* queryModel() const;

    // The heading shows once it has a text.
    void setHeading(const QString& text);
    // A list that needs no navigator (a short list beside another) hides it.
    void setNavigatorVisible(bool visible);
    // Opens the editable table and makes its first row current; a read error
    // is shown and the grid stays empty. False when it could not be read.
    bool open();
    // Leaving the grid for another control of its window posts the row being
    // edited there. The focus going to the pane's navigator, to the grid's
    // own editors, drop-downs and menus, to the frame around the window or to
    // another window is not leaving; coming back from there to another
    // control of the window is.
    void setPostOnLeave(bool on);

private:
    void focusMoved(QWidget* now);
    // The window the pane belongs to: its top-level window, or the window
    // docked in a frame of the main window's client area.
    QWidget* form() const;

    Messages& m_messages;
    QAbstractItemModel* m_model;
    QLabel* m_heading;
    DataGrid* m_grid;
    RecordNavigator* m_navigator;
    bool m_postOnLeave = false;
    bool m_focusInGrid = false;
};
