#pragma once

#include "EntryForm.h"

#include <QList>
#include <QString>

class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;
class TDataModule1;
class UiServices;

// The employee and workshop boxes the time-work and deduction entries share:
// an employee number typed or picked from the employees who have not left,
// with name, sex and workshop filled in when the box is left, and a workshop
// code typed or picked from the workshops, with its name.
class RecordEntryBoxes {
public:
    RecordEntryBoxes(TDataModule1& dm, UiServices& services, QWidget* form);

    QLineEdit* employee() const { return m_employee; }
    QToolButton* pickEmployee() const { return m_pickEmployee; }
    QLineEdit* name() const { return m_name; }
    QLineEdit* sex() const { return m_sex; }
    QLineEdit* serial() const { return m_serial; }
    QLineEdit* workshop() const { return m_workshop; }
    QToolButton* pickWorkshop() const { return m_pickWorkshop; }
    QLineEdit* workshopName() const { return m_workshopName; }
    // A widget of the employee box with its pick button, and the same for
    // the workshop.
    QWidget* employeeRow() const { return m_employeeRow; }
    QWidget* workshopRow() const { return m_workshopRow; }

    // Looks the employee number up: name, sex and serial, and the employee's
    // workshop (also when it has none).
    void lookUpEmployee();
    // Shows the name of the workshop code.
    void lookUpWorkshop();
    // The serial of the number in the box, looked up afresh; 0 when no
    // employee has it.
    qint32 currentSerial();
    // Empties the employee number, name, sex and serial.
    void clearEmployee();
    // The rows of the employee and the workshop (number, name, sex, workshop
    // code and name) at the top of an entry's box column.
    QList<EntryField> fields() const;
    // Makes `form` look the employee and the workshop up when their boxes are left.
    void lookUpOnLeaving(EntryForm& form);

private:
    TDataModule1& m_dm;
    QLineEdit* m_employee;
    QToolButton* m_pickEmployee;
    QLineEdit* m_name;
    QLineEdit* m_sex;
    QLineEdit* m_serial;
    QLineEdit* m_workshop;
    QToolButton* m_pickWorkshop;
    QLineEdit* m_workshopName;
    QWidget* m_employeeRow;
    QWidget* m_workshopRow;
};

// What a deduction or overtime amount box lets be typed: digits, a minus
// sign and a decimal point.
inline const QString kDeductionAmountPattern = QStringLiteral("-?[0-9]*\\.?[0-9]*");
// The red hint that deductions are entered as negative amounts.
QLabel* DeductionHint(QWidget* form);
// The details of a deduction or overtime entry, single or batch: the amount
// ("EditJe", as kDeductionAmountPattern says) under `amountCaption`, the
// work date ("DateGzrq") and the remark ("MemoBz", `remarkLines` high).
QList<EntryField> DeductionFields(const QString& amountCaption, int remarkLines);
