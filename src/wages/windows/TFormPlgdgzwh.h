#pragma once

#include "BatchSelection.h"
#include "EntryForm.h"

class EmployeeSelectionPanel;
class QComboBox;
class QLineEdit;
class QPushButton;
struct WindowContext;

// "固定工资批量维护": one fixed wage item of the selected employees set,
// raised, lowered, multiplied or divided by an amount, all or nothing; a
// computed item is only given to those who lack it.
class TFormPlgdgzwh : public EntryForm {
    Q_OBJECT
public:
    TFormPlgdgzwh(WindowContext& context, QWidget* parent = nullptr);

    EmployeeSelectionPanel* panel() const { return m_panel; }
    QComboBox* itemBox() const { return m_item; }
    QLineEdit* itemName() const { return m_name; }
    QComboBox* operatorBox() const { return m_operator; }
    QLineEdit* amountBox() const { return m_amount; }
    QPushButton* okButton() const { return m_ok; }

    // "确定&S".
    void adjust();

private:
    void readItems();
    void showItemName();

    WindowContext& m_context;
    BatchSelection m_selection;
    EmployeeSelectionPanel* m_panel;
    QComboBox* m_item;
    QLineEdit* m_name;
    QComboBox* m_operator;
    QLineEdit* m_amount;
    QPushButton* m_ok;
};
