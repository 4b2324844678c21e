#pragma once

#include "WindowContext.h"

#include <QDialog>
#include <QList>

class DataGrid;
class MemTable;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QueryModel;

// 从电子表中导入职工数据: employees from a workbook (.xlsx or .xls) whose
// column layout the clerk gives; rows refused are listed with the reason,
// rows imported with a doubtful identity number with a warning. The list of
// employees below can be emptied with "全部删除", which asks first.
class TFormImpExlPrn : public QDialog {
    Q_OBJECT
public:
    TFormImpExlPrn(WindowContext& context, QWidget* parent = nullptr);

    QLineEdit* fileEdit() const { return m_file; }
    // The fifteen layout fields, in the order of the window.
    const QList<QLineEdit*>& layoutFields() const { return m_layout; }
    MemTable* notes() const { return m_notes; }
    QueryModel* employees() const { return m_employees; }
    QString statusText() const;

    void chooseFile();
    void runImport();
    void deleteAll();
    void makeTemplate();
    void showNationalities();

private:
    void reread();

    WindowContext& m_context;
    QLineEdit* m_file;
    QPushButton* m_choose;
    QList<QLineEdit*> m_layout;
    QueryModel* m_employees;
    DataGrid* m_grid;
    MemTable* m_notes;
    QTabWidget* m_lists;
    QLabel* m_status;
};
