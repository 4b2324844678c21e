/*
 * Adapts EmployeeSelection to the panel's source interface. The two employee lists come back as
 * statements on the selection's connection with its key bound; the workshop list is read from
 * chejian on the account connection; each change goes to the matching selection operation.
 */
#include "BatchSelection.h"

#include "TDataModule1.h"
#include "TZg.h"

BatchSelection::BatchSelection(TDataModule1& dm) : m_dm(dm), m_selection(dm) {}

EmployeeSelectionSource::List BatchSelection::unselectedList() {
    return {&m_selection.connection(), m_selection.unselectedSql(), m_selection.listParams()};
}

EmployeeSelectionSource::List BatchSelection::selectedList() {
    return {&m_selection.connection(), m_selection.selectedSql(), m_selection.listParams()};
}

// The columns get titles as aliases so the drop-down's headings need no setting; the statement
// binds no values.
EmployeeSelectionSource::List BatchSelection::workshopList() {
    return {
        &m_dm.ADOConnection1,
        QStringLiteral("select dm as 代码, mc as 名称, fzr as 负责人, bz as 备注 from chejian order by dm"),
        {}};
}

void BatchSelection::select(const QString& bh, const QString& xm, const QString& cjdm) {
    m_selection.xzzg(bh, xm, cjdm);
}

void BatchSelection::selectNumber(const QString& bh) {
    // Numbers of employees who left, are selected already or do not exist
    // select nothing.
    if (!m_selection.isUnselected(bh))
        return;
    TZg employee(m_dm);
    employee.fbh = bh;
    // GetZgxx resets fxh to 0 when it does not find exactly one row, so the test below tells
    // whether the employee was read.
    employee.GetZgxx();
    if (employee.fxh != 0)
        m_selection.xzzg(employee);
}

void BatchSelection::unselect(const QString& bh) {
    m_selection.unselect(bh);
}

void BatchSelection::selectAll() {
    m_selection.xzqbzg();
}

void BatchSelection::selectNone() {
    m_selection.qbx();
}

void BatchSelection::selectWorkshop(const QString& cjdm) {
    m_selection.xzcj(cjdm);
}
