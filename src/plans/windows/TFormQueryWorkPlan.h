#pragma once

#include "ListWindow.h"
#include "PlanProgress.h"
#include "WindowContext.h"

class DataGrid;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QueryModel;
class QueryPane;

// 生产计划查询: plans by number, product, date and completion. Each query first
// writes every plan's and line's end tag afresh, then lists the plan numbers;
// the current plan, its lines and the completion of the current line show
// beside them, finished ones in red. The lines offer 工作量一览表.
class TFormQueryWorkPlan : public ListWindow {
    Q_OBJECT
public:
    TFormQueryWorkPlan(WindowContext& context, QWidget* parent = nullptr);

    QComboBox* planChoice() const { return m_plan; }
    QComboBox* productChoice() const { return m_product; }
    QGroupBox* dateBox() const { return m_dateBox; }
    QDateEdit* fromDate() const { return m_from; }
    QDateEdit* toDate() const { return m_to; }
    QCheckBox* finishedBox() const { return m_finished; }
    DataGrid* planList() const;
    DataGrid* lineGrid() const;
    DataGrid* completionGrid() const;
    QueryModel* planListModel() const;

    void query();
    void clearScreen();
    // Opens 计件工作量一览表 for the current line, modally.
    void openWorkAmount();

private:
    void showPlan();
    // The code typed or chosen in a look-up box.
    static QString chosenCode(const QComboBox* box);

    WindowContext& m_context;
    QComboBox* m_plan;
    QComboBox* m_product;
    QGroupBox* m_dateBox;
    QDateEdit* m_from;
    QDateEdit* m_to;
    QCheckBox* m_finished;
    QPushButton* m_query;
    QPushButton* m_clear;
    QueryPane* m_list;
    QueryPane* m_lines;
    QueryPane* m_completion;
    QLineEdit* m_id;
    QLineEdit* m_department;
    QLineEdit* m_date;
    QLineEdit* m_memo;
    QCheckBox* m_planFinished;
    PlanProgress m_progress;
};
