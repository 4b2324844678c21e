#pragma once

#include <QColor>
#include <QString>
#include <functional>

class DataGrid;
class PlanProgress;

// The red rows of the plan lists: finished plans, finished lines and
// processes whose entered quantity reaches the planned one. The plans and
// lines are judged from `progress`, which the window reads again after each
// change it makes and on refresh.
namespace PlanColours {
inline const QColor kFinished = QColor(Qt::red);
// Rows of a model with the plan number in `idField`.
void colourPlans(DataGrid* grid, const PlanProgress& progress, const QString& idField);
// Rows of a model of plan lines (ID, pmdm, amount).
void colourLines(DataGrid* grid, const PlanProgress& progress);
// Rows of the completion view v_jjgz1_tj2.
void colourCompletion(DataGrid* grid);
} // namespace PlanColours
