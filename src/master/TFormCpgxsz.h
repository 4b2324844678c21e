#pragma once

#include "WindowContext.h"

#include <QWidget>

class DataGrid;
class QLabel;
class QMenuBar;
class QToolButton;
class QueryModel;
class RecordNavigator;
class TDataModule1;
class TableModel;

// 产品及其工序工价设置: products on the left, the processes of the current
// product with their standard unit prices on the right. The process table is
// the detail of the product table; while a product row is being edited the
// process grid is empty.
class TFormCpgxsz : public QWidget {
    Q_OBJECT
public:
    TFormCpgxsz(WindowContext& context, QWidget* parent = nullptr);

    TableModel* products() const { return m_products; }
    TableModel* processes() const { return m_processes; }
    QueryModel* commonProcesses() const { return m_common; }
    DataGrid* productGrid() const { return m_productGrid; }
    DataGrid* processGrid() const { return m_processGrid; }
    QLabel* processHeading() const { return m_processHeading; }
    // What closing the process drop-down does: the common process under the
    // list's cursor gives the row its code, name and reference price.
    void takeCommonProcess(int commonRow);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void productRowChanged();
    void openProcesses();
    void closeProcesses();
    void showPriceGuide();

    TDataModule1& m_dm;
    UiServices& m_services;
    TableModel* m_products;
    TableModel* m_processes;
    QueryModel* m_common;
    DataGrid* m_productGrid;
    DataGrid* m_processGrid;
    RecordNavigator* m_productNavigator;
    RecordNavigator* m_processNavigator;
    QLabel* m_processHeading;
};
