#pragma once

#include "GridColumn.h"

#include <QDialog>
#include <QVariant>

class DataGrid;
class Messages;
class QAbstractItemModel;

// A list to pick one row from, the dialog behind a code box's "…" button:
// a read-only grid over `model` showing `columns`; a double click or "确定"
// takes the current row.
class PickDialog : public QDialog {
    Q_OBJECT
public:
    PickDialog(Messages& messages, QAbstractItemModel* model, const QList<GridColumn>& columns,
               const QString& title, QWidget* parent = nullptr);

    DataGrid* grid() const { return m_grid; }
    // The value of `field` in the row taken; null before one was taken.
    QVariant chosen(const QString& field) const;

private:
    void take();

    DataGrid* m_grid;
    int m_row = -1;
};
