#pragma once

#include "ListWindow.h"
#include "WindowContext.h"

class DataGrid;
class ListPane;
class MasterDetailLink;
class QLabel;
class ReferenceListModel;
class TableModel;

// 产品及其工序工价设置: products on the left, the processes of the current
// product with their standard unit prices on the right. The process table is
// the detail of the product table; while a product row is being edited the
// process grid is empty.
class TFormCpgxsz : public ListWindow {
    Q_OBJECT
public:
    TFormCpgxsz(WindowContext& context, QWidget* parent = nullptr);

    TableModel* products() const { return m_products; }
    TableModel* processes() const { return m_processes; }
    ReferenceListModel* commonProcesses() const { return m_common; }
    DataGrid* productGrid() const;
    DataGrid* processGrid() const;
    QLabel* processHeading() const;
    // What closing the process drop-down does: the common process under the
    // list's cursor gives the row its code, name and reference price.
    void takeCommonProcess(int commonRow);

    // The product and process imports and the price list, modal; the
    // imports read the tables again afterwards.
    void importProducts();
    void importProcesses();

private:
    void showPriceGuide();
    void reopenTables();

    TableModel* m_products;
    TableModel* m_processes;
    ReferenceListModel* m_common;
    ListPane* m_productPane;
    ListPane* m_processPane;
    WindowContext& m_context;
    MasterDetailLink* m_link = nullptr;
};
