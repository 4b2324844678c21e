#pragma once

#include "MonthlySheet.h"

#include <QDialog>

#include <optional>

struct WindowContext;
class QComboBox;
class QListWidget;
class QPushButton;
class QRadioButton;

// 打印工资条: the pay slips of a shown monthly wage sheet, for all its
// employees (全部职工), those of one workshop (按车间) or those ticked in
// the sheet's list of employees (选定职工); shown in the print preview
// ("预览&V"), written as a PDF file ("输出PDF&F") or as a workbook to cut
// ("输出到电子表&E"). The files' places are asked for; a written file is
// named in a message.
class TFormGzt : public QDialog {
    Q_OBJECT
public:
    // The sheet must outlive the dialog.
    TFormGzt(WindowContext& context, const MonthlySheet::Sheet& sheet, QWidget* parent = nullptr);

    QRadioButton* allButton() const { return m_all; }
    QRadioButton* workshopButton() const { return m_byWorkshop; }
    QRadioButton* chosenButton() const { return m_chosen; }
    QComboBox* workshopBox() const { return m_workshop; }
    QListWidget* employeeList() const { return m_employees; }

    // The sheet with the chosen employees' rows; nothing, after saying why,
    // when no workshop or employee is chosen or the choice holds nobody.
    std::optional<MonthlySheet::Sheet> chosenSlips();

    void preview();
    void writePdf();
    void writeWorkbook();

private:
    void updateControls();
    void checkAll(bool checked);
    // The file to write, asked with a proposed name in the current folder;
    // empty when cancelled or an existing file is not to be replaced.
    QString askTarget(const QString& caption, const QString& suffix, const QString& filter);

    WindowContext& m_context;
    const MonthlySheet::Sheet& m_sheet;
    QRadioButton* m_all;
    QRadioButton* m_byWorkshop;
    QRadioButton* m_chosen;
    QComboBox* m_workshop;
    QListWidget* m_employees;
    QPushButton* m_checkAll;
    QPushButton* m_checkNone;
};
