#pragma once

#include "BatchSelection.h"
#include "EntryForm.h"
#include "WindowContext.h"

class EmployeeSelectionPanel;
class QDateTimeEdit;
class QLineEdit;
class QPlainTextEdit;

// 批量扣款加班录入: one amount, date and remark for every chosen employee,
// written in one transaction, all or nothing. The window has a selection of
// its own; after a successful batch it starts again with nobody chosen.
class TFormPlkkjblr : public EntryForm {
    Q_OBJECT
public:
    explicit TFormPlkkjblr(WindowContext& context, QWidget* parent = nullptr);

    EmployeeSelectionPanel* panel() const { return m_panel; }
    // "确定&S": the batch over the chosen employees.
    void save();
    // Prepares the selection afresh (nobody chosen) and clears the amount and
    // the remark. False, after "系统错误!", when the selection could not be
    // prepared; the lists then stay closed.
    bool reset();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    WindowContext& m_context;
    BatchSelection m_selection;
    EmployeeSelectionPanel* m_panel;
    QLineEdit* m_amount = nullptr;
    QDateTimeEdit* m_date = nullptr;
    QPlainTextEdit* m_remark = nullptr;
};
