#pragma once

#include "ListWindow.h"
#include "WindowContext.h"

#include <QPointer>

class DataGrid;
class LookupCombo;
class QPushButton;
class QueryModel;
class QueryPane;
class ReferenceListModel;

// 工价重算: re-prices the valid records of one plan line with the current
// standard unit prices of the product's processes. The window reads as a
// sentence (product, plan, "重算&R"); below it the product's processes and
// the line's records, paid ones included. The prices can be corrected in the
// products-and-processes window, opened from the menu, and applied again
// without leaving.
class TFormGjcs : public ListWindow {
    Q_OBJECT
public:
    TFormGjcs(WindowContext& context, QWidget* parent = nullptr);
    ~TFormGjcs() override;

    LookupCombo* productBox() const { return m_productBox; }
    LookupCombo* planBox() const { return m_planBox; }
    DataGrid* processGrid() const;
    DataGrid* recordGrid() const;

    // The code in the product box and the plan in the plan box; empty when
    // none is chosen.
    QString chosenProduct() const;
    QString chosenPlan() const;

    // "重算&R".
    void reprice();
    // "修改产品工价": the products-and-processes window, modal; the process
    // grid is read again when it closes.
    void editPrices();
    QWidget* pricesWindow() const { return m_prices; }

private:
    void productChanged();
    void planChanged();
    void loadProcesses();
    void pricesEdited();
    void loadRecords();

    WindowContext& m_context;
    ReferenceListModel* m_products;
    QueryModel* m_plans;
    LookupCombo* m_productBox;
    LookupCombo* m_planBox;
    QPushButton* m_reprice;
    QueryPane* m_processes;
    QueryPane* m_records;
    QPointer<QWidget> m_prices;
};
