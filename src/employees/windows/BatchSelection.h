#pragma once

#include "EmployeeSelection.h"
#include "EmployeeSelectionPanel.h"

class TDataModule1;

// The employee selection a batch window owns, as its selection panel works
// on it: the window's own selection, the workshops of the account set, and
// "按号>" reading the employee by number before selecting it.
class BatchSelection : public EmployeeSelectionSource {
public:
    explicit BatchSelection(TDataModule1& dm);

    EmployeeSelection& selection() { return m_selection; }

    List unselectedList() override;
    List selectedList() override;
    List workshopList() override;
    void select(const QString& bh, const QString& xm, const QString& cjdm) override;
    void selectNumber(const QString& bh) override;
    void unselect(const QString& bh) override;
    void selectAll() override;
    void selectNone() override;
    void selectWorkshop(const QString& cjdm) override;

private:
    TDataModule1& m_dm;
    EmployeeSelection m_selection;
};
