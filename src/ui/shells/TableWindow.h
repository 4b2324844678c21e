#pragma once

#include "ListWindow.h"

class DataGrid;
class RecordNavigator;
class TableModel;
struct WindowContext;

// The list window of one editable table of the account database: a navigator
// above a grid, and the status bar. The pane is built with the window; open()
// reads the table.
class TableWindow : public ListWindow {
    Q_OBJECT
public:
    TableWindow(WindowContext& context, const QString& title, const QString& table,
                const QList<GridColumn>& columns, QWidget* parent = nullptr);

    TableModel* table() const { return m_table; }
    ListPane* pane() const { return m_pane; }
    DataGrid* grid() const;
    RecordNavigator* navigator() const;
    // Reads the table; errors are shown and leave the grid empty.
    bool open();
    QToolButton* addExportButton(const QString& caption, const QString& hint);

private:
    TableModel* m_table;
    ListPane* m_pane;
};
