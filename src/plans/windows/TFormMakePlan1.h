#pragma once

#include "EntryForm.h"
#include "WindowContext.h"

class DataGrid;
class ListPane;
class MemTable;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class ReferenceListModel;

// 制订生产计划: a plan header with its product lines, kept in memory until
// "保存&S" writes them in one transaction. After a save the window is ready
// for the next plan with the same department, date and memo.
class TFormMakePlan1 : public EntryForm {
    Q_OBJECT
public:
    TFormMakePlan1(WindowContext& context, QWidget* parent = nullptr);

    MemTable* lines() const { return m_lines; }
    DataGrid* lineGrid() const { return m_grid; }
    // Appends an empty line and puts the cursor in it.
    void addLine();
    void save();

private:
    WindowContext& m_context;
    QComboBox* m_department;
    QDateEdit* m_date;
    QLineEdit* m_number;
    QPlainTextEdit* m_memo;
    QPushButton* m_save;
    MemTable* m_lines;
    ReferenceListModel* m_products;
    ListPane* m_linePane;
    DataGrid* m_grid;
};
