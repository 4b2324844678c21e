#pragma once

#include "GridColumn.h"
#include "GridSnapshot.h"

#include <QColor>
#include <QHash>
#include <QModelIndex>
#include <QWidget>
#include <functional>

class GridDelegate;
class GridFooter;
class Messages;
class QTableView;
class RowFilterProxy;
class TableModel;
class TitleHeader;

// The data grid every list window uses: a table view over a model (a
// TableModel or a QueryModel) behind a row filter, with column definitions,
// title-click sorting, a footer row, row colouring, lookup drop-downs and
// multi-row selection. It keeps the view's current row and an editable
// model's current row in step.
class DataGrid : public QWidget {
    Q_OBJECT
public:
    explicit DataGrid(Messages& messages, QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model);
    QAbstractItemModel* model() const { return m_model; }
    TableModel* tableModel() const { return m_tableModel; }
    RowFilterProxy* proxy() const { return m_proxy; }
    QTableView* view() const { return m_view; }
    TitleHeader* header() const { return m_header; }
    Messages& messages() const { return m_messages; }

    // Only the defined columns show, in this order; re-applied on model reset.
    void setColumns(const QList<GridColumn>& columns);
    const QList<GridColumn>& columns() const { return m_columns; }
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }
    void setAlternatingColours(bool on);
    void setMultiSelect(bool on);
    // Background of a row by callback on the model's row (invalid: none).
    void setRowColour(std::function<QColor(const QAbstractItemModel&, int sourceRow)> colour);
    // Text colour of a row by callback (invalid: the normal text colour).
    void setRowTextColour(std::function<QColor(const QAbstractItemModel&, int sourceRow)> colour);
    // The text colour a row is drawn in now (invalid: the normal one).
    QColor rowTextColour(int viewRow) const;

    // Title-click sorting: the first click on a title sorts descending, each
    // further click flips the direction, also when it is on another title.
    void setTitleSorting(bool on);
    bool sortDescending() const { return m_mlDesc; }
    const QString& sortField() const { return m_mCurrentTitle; }
    // What a title click does for `field`; by default sorts a TableModel in
    // memory. Errors are ignored, as the click just leaves the order.
    void setSorter(std::function<void(const QString& field, bool descending)> sorter) {
        m_sorter = std::move(sorter);
    }
    void clickTitle(const QString& field);

    // The footer row below the grid; texts by field.
    void setFooterVisible(bool on);
    void setFooterText(const QString& field, const QString& text);
    QString footerText(const QString& field) const { return m_footer.value(field); }

    // Rows of the model in view order.
    int rowCount() const;
    int currentRow() const;       // view row, -1 when none
    int currentSourceRow() const; // model row, -1 when none
    void setCurrentRow(int viewRow);
    // Puts the cursor of the current row in its first column that takes
    // typing (shown, not read-only, editable in the model); a new row starts
    // there.
    void moveToFirstEditableColumn();
    // Moves the cursor to the next column of the current row that takes
    // typing; false (the cursor stays) when there is none to its right.
    bool moveToNextEditableColumn();
    // Takes the text of a cell editor that is open into the model, as
    // leaving the cell would, and closes the editor.
    void commitEditor();
    int sourceRow(int viewRow) const;
    QList<int> selectedSourceRows() const;
    QVariant value(int viewRow, const QString& field) const;
    QVariant currentValue(const QString& field) const;
    int modelColumn(const QString& field) const;
    QString fieldTitle(const QString& field) const;

    // What the grid shows, for exports and printing (every row is read).
    GridSnapshot snapshot() const;

signals:
    void currentRowChanged(int viewRow);
    // A model was set (navigators follow its edit state from then on).
    void modelChanged();
    // A lookup drop-down closed on a cell; lookupRow is the list row under its
    // cursor then (-1 when the list is empty).
    void lookupClosed(const QString& field, int lookupRow);
    void doubleClicked(int viewRow);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The footer texts by model column, whatever case their field was given in.
    QHash<int, QString> footerTextsByColumn() const;
    // Moves to the first column that takes typing from visual position
    // `fromVisual` on; false when there is none.
    bool moveToEditableColumnFrom(int fromVisual);
    void applyColumns();
    void syncFromView(const QModelIndex& current, const QModelIndex& previous);
    void syncFromModel(int sourceRow);
    int charWidth() const;

    Messages& m_messages;
    QTableView* m_view;
    TitleHeader* m_header;
    GridFooter* m_footerWidget;
    GridDelegate* m_delegate;
    RowFilterProxy* m_proxy;
    QAbstractItemModel* m_model = nullptr;
    TableModel* m_tableModel = nullptr;
    QList<GridColumn> m_columns;
    QList<int> m_definitionOfColumn; // model column → index in m_columns, or -1
    QHash<QString, QString> m_footer;
    std::function<void(const QString&, bool)> m_sorter;
    std::function<QColor(const QAbstractItemModel&, int)> m_rowTextColour;
    bool m_readOnly = false;
    bool m_mlDesc = false;
    QString m_mCurrentTitle;
    bool m_syncing = false;
};
