#pragma once

#include "PlanProgress.h"
#include "WindowContext.h"

#include <QWidget>

class DataGrid;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QueryModel;
class RecordNavigator;

// 生产计划查询: plans by number, product, date and completion. Each query first
// writes every plan's and line's end tag afresh, then lists the plan numbers;
// the current plan, its lines and the completion of the current line show
// beside them, finished ones in red. The lines offer 工作量一览表.
class TFormQueryWorkPlan : public QWidget {
    Q_OBJECT
public:
    TFormQueryWorkPlan(WindowContext& context, QWidget* parent = nullptr);

    QComboBox* planChoice() const { return m_plan; }
    QComboBox* productChoice() const { return m_product; }
    QGroupBox* dateBox() const { return m_dateBox; }
    QDateEdit* fromDate() const { return m_from; }
    QDateEdit* toDate() const { return m_to; }
    QCheckBox* finishedBox() const { return m_finished; }
    DataGrid* planList() const { return m_listGrid; }
    DataGrid* lineGrid() const { return m_lineGrid; }
    DataGrid* completionGrid() const { return m_completionGrid; }
    QueryModel* planListModel() const { return m_list; }

    void query();
    void clearScreen();
    // Opens 计件工作量一览表 for the current line, modally.
    void openWorkAmount();

private:
    void showPlan();
    void showCompletion();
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
    QueryModel* m_list;
    QueryModel* m_lines;
    QueryModel* m_completion;
    DataGrid* m_listGrid;
    DataGrid* m_lineGrid;
    DataGrid* m_completionGrid;
    QLineEdit* m_id;
    QLineEdit* m_department;
    QLineEdit* m_date;
    QLineEdit* m_memo;
    QCheckBox* m_planFinished;
    PlanProgress m_progress;
};
