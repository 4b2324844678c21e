#pragma once

#include "GridPrinter.h"
#include "ListWindow.h"
#include "WindowContext.h"

class DataGrid;
class ListPane;
class PicturePane;
class QAction;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class TableModel;

// 职工基本情况维护: the employees of the account set, browsed by workshop and
// status through the tree on the left (with the current employee's photo
// below it), added and changed in the details window, deleted or marked as
// left, searched, filtered, sorted by title click, exported, printed and
// imported. The list holds every column but the photo, which is read for the
// current row only.
class TFormZgqkwh : public ListWindow {
    Q_OBJECT
public:
    TFormZgqkwh(WindowContext& context, QWidget* parent = nullptr);

    TableModel* employees() const { return m_employees; }
    DataGrid* grid() const;
    QTreeWidget* tree() const { return m_tree; }
    PicturePane* picture() const { return m_picture; }
    QAction* toolAction(const QString& objectName) const;

    void addEmployee();
    void changeEmployee();
    void deleteEmployee();
    void importEmployees();
    void exportExcel();
    void exportHtml();
    void exportText();
    void printList();
    // What the printout shows: the list's printed columns, and the heading,
    // page header and footer.
    GridSnapshot printSnapshot() const;
    GridPrintOptions printOptions() const;
    // Shows the employees of a node directly under the root; the root and
    // anything else change nothing.
    void chooseNode(QTreeWidgetItem* item);

private:
    void buildTree();
    void showPhoto();
    // The row of the employee with this internal number, the first row when
    // it is gone.
    void goToEmployee(const QVariant& xh);
    // Reads the list again under the current filter.
    void reopen();
    // Runs a handler; anything it throws is shown as every window shows a
    // failure, noted in the second status panel, and the window goes on.
    void guarded(const std::function<void()>& handler);
    // Opening the details window and the import window; the maintenance
    // window refreshes after either.
    void openDetails();
    void openImport();

    WindowContext& m_context;
    TableModel* m_employees;
    ListPane* m_pane;
    QTreeWidget* m_tree;
    PicturePane* m_picture;
    QLabel* m_eventPanel;
    QTreeWidgetItem* m_justChosen = nullptr;
};
