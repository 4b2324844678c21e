#pragma once

#include "EntryForm.h"
#include "RecordEntryBoxes.h"
#include "WindowContext.h"

class QDateTimeEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// 扣款加班录入: one deduction (negative amount) or overtime pay (positive)
// for one employee. After a save the workshop and date stay.
class TFormKkjblr : public EntryForm {
    Q_OBJECT
public:
    explicit TFormKkjblr(WindowContext& context, QWidget* parent = nullptr);

    void save();
    // Clears the employee, amount and remark and puts the focus on the
    // employee number.
    void reset();

protected:
    void resetEntry() override { reset(); }

private:
    WindowContext& m_context;
    RecordEntryBoxes m_boxes;
    QLineEdit* m_amount = nullptr;
    QDateTimeEdit* m_date = nullptr;
    QPlainTextEdit* m_remark = nullptr;
};
