#pragma once

#include "EntryForm.h"
#include "RecordEntryBoxes.h"
#include "WindowContext.h"

class QDateTimeEdit;
class QLineEdit;
class QPushButton;

// 计时工作量录入: one time-work record at a time. After a save the workshop,
// work date, hourly wage and remark stay, so a series of employees with the
// same wage is keyed by number and hours only.
class TFormJsgzllr : public EntryForm {
    Q_OBJECT
public:
    explicit TFormJsgzllr(WindowContext& context, QWidget* parent = nullptr);

    void save();
    // Clears the employee, hours and amount and puts the focus on the
    // employee number.
    void reset();
    // "当日录入浏览&L": the operator's records of today in the correction
    // window, modally.
    QWidget* browseToday();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resetEntry() override { reset(); }

private:
    void showAmount();

    WindowContext& m_context;
    RecordEntryBoxes m_boxes;
    QPushButton* m_save;
    QDateTimeEdit* m_date = nullptr;
    QLineEdit* m_remark = nullptr;
    QLineEdit* m_hours = nullptr;
    QLineEdit* m_wage = nullptr;
    QLineEdit* m_amount = nullptr;
};
