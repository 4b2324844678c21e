#pragma once

#include "ListWindow.h"
#include "Money.h"

#include <QHash>
#include <optional>

class QLineEdit;
class QueryModel;
class TableModel;
struct WindowContext;

// "在职职工固定工资维护": the employees who work here, one at a time on the
// left (moved through and searched with the navigator), and the fixed wage
// items of the current one on the right, with the amount each counts for
// (computed items by their rule) and the employee's total under them.
class TFormZggzwh : public ListWindow {
    Q_OBJECT
public:
    TFormZggzwh(WindowContext& context, QWidget* parent = nullptr);

    TableModel* employees() const { return m_employees; }
    TableModel* wages() const { return m_wages; }
    ListPane* wagePane() const { return m_wagePane; }
    // The value shown in the record view for a field, e.g. "工龄月数".
    QString shownValue(const QString& field) const;

private:
    struct ItemRule {
        QString name;
        bool deduction = false;
        bool computed = false;
        QString method;
    };
    void readItems();
    void showEmployee();
    void showTotal();
    QVariant computedAmount(const TableModel& model, int row) const;

    WindowContext& m_context;
    TableModel* m_employees;
    TableModel* m_wages;
    QueryModel* m_itemList;
    ListPane* m_employeePane;
    ListPane* m_wagePane;
    QHash<QString, QLineEdit*> m_fields;
    QHash<QString, ItemRule> m_items;
    // The current employee's seniority wage (empty without its parameters).
    std::optional<Money> m_seniority;
};
