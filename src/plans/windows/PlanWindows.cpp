/*
 * Registers the four plan windows with the catalogue, each under an object name, an optional
 * action name, a presentation, a factory and a title. The work cross-table is modal and has no
 * action, and it is reached by name from the plan query.
 */
#include "PlanWindows.h"

#include "TFormMakePlan1.h"
#include "TFormOrderFormWorkAmount.h"
#include "TFormQueryWorkPlan.h"
#include "TFormWorkPlanUpdate.h"
#include "WindowCatalogue.h"

void registerPlanWindows(WindowCatalogue& catalogue) {
    catalogue.add({QStringLiteral("TFormMakePlan1"), QStringLiteral("ActionMakePlan"), Presentation::Docked,
                   windowOf<TFormMakePlan1>(), QStringLiteral("制订生产计划")});
    catalogue.add({QStringLiteral("TFormWorkPlanUpdate"), QStringLiteral("ActionPlan"), Presentation::Docked,
                   windowOf<TFormWorkPlanUpdate>(), QStringLiteral("生产计划维护")});
    catalogue.add({QStringLiteral("TFormQueryWorkPlan"), QStringLiteral("ActionQueryWorkPlan"),
                   Presentation::Docked, windowOf<TFormQueryWorkPlan>(), QStringLiteral("生产计划查询")});
    // Opened by the plan query for one line ("ID" and "pmdm"); without them
    // the plan line is chosen in the window.
    catalogue.add({QStringLiteral("TFormOrderFormWorkAmount"), QString(), Presentation::Modal,
                   [](WindowContext& context, QWidget* parent, const WindowArguments& line) -> QWidget* {
                       auto* window = new TFormOrderFormWorkAmount(context, parent);
                       // Only ID is checked, so a missing pmdm reads as an empty string. The line
                       // is chosen in showEvent, not here.
                       if (line.contains(QStringLiteral("ID")))
                           window->useLine(line.value(QStringLiteral("ID")).toString(),
                                           line.value(QStringLiteral("pmdm")).toString());
                       return window;
                   },
                   QStringLiteral("计件工作量一览表")});
}
