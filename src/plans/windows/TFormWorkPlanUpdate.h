#pragma once

#include "ListWindow.h"
#include "PlanProgress.h"
#include "WindowContext.h"

class DataGrid;
class ListPane;
class QueryModel;
class ReferenceListModel;
class TableModel;

// 生产计划维护: the plans (newest first) on the left, the lines of the current
// plan on the right with the completion of the current line below them.
// Finished plans, lines and processes are drawn in red; the completion is
// read again after every change made here and on refresh. Plans are deleted
// with Ctrl+Del or the navigator's button, asking first, and never while
// piece work has been entered for them.
class TFormWorkPlanUpdate : public ListWindow {
    Q_OBJECT
public:
    TFormWorkPlanUpdate(WindowContext& context, QWidget* parent = nullptr);

    TableModel* plans() const { return m_plans; }
    TableModel* lines() const { return m_lines; }
    QueryModel* completion() const { return m_completion; }
    DataGrid* planGrid() const;
    DataGrid* lineGrid() const;
    DataGrid* completionGrid() const;
    const QString& planSort() const { return m_sort; }

    // Reads the completion again and redraws the colours.
    void refreshCompletion();
    void deleteCurrentPlan();
    void deleteCurrentLine();
    // What a click on a plan title does.
    void sortPlansBy(const QString& field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showLineCompletion();

    WindowContext& m_context;
    ReferenceListModel* m_workshops;
    ReferenceListModel* m_products;
    TableModel* m_plans;
    TableModel* m_lines;
    QueryModel* m_completion;
    ListPane* m_planPane;
    ListPane* m_linePane;
    ListPane* m_completionPane;
    PlanProgress m_progress;
    QString m_sort = QStringLiteral("rq DESC");
};
