#pragma once

#include "FilterDialog.h"
#include "ListWindow.h"
#include "WindowContext.h"

class ListPane;
class ReferenceListModel;
class TableModel;

// The correction list of one kind of work record (time work, deductions):
// the signed-in operator's valid records through the record's updatable view,
// edited in place. Edits and deletes reach only records that are still valid
// when they are written, so a record a payment marked after the list was read
// is refused with a message and stays as it is.
class ValidRecordsWindow : public ListWindow {
    Q_OBJECT
public:
    // `view` is read with `extraWhere` added to the operator's valid records;
    // `table` is the record table deletes go to.
    ValidRecordsWindow(WindowContext& context, const QString& title, const QString& view,
                       const QString& table, const QString& extraWhere, const QList<GridColumn>& columns,
                       QWidget* parent);

    TableModel* table() const { return m_table; }
    ListPane* pane() const { return m_pane; }
    // The workshops as the grid's drop-down offers them: name and code.
    GridLookup workshopLookup() const;

    // Reads the rows. When `openingFilter` names fields, the filter dialog
    // over them follows as soon as the window is first shown.
    bool open(const QList<FilterField>& openingFilter);
    // "删除": asks, then deletes the current record when it is still valid
    // and reads the rows again.
    void deleteCurrent();

protected:
    void showEvent(QShowEvent* event) override;

private:
    WindowContext& m_context;
    QList<FilterField> m_openingFilter;
    QString m_recordTable;
    ReferenceListModel* m_workshops;
    TableModel* m_table;
    ListPane* m_pane = nullptr;
};
