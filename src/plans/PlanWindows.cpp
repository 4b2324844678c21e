/*
 * Registers the four plan windows in the catalogue, each with its class name, its menu action's
 * object name, its presentation and a factory.
 */
#include "PlanWindows.h"

#include "TFormMakePlan1.h"
#include "TFormOrderFormWorkAmount.h"
#include "TFormQueryWorkPlan.h"
#include "TFormWorkPlanUpdate.h"
#include "WindowCatalogue.h"

namespace {

// Each factory is a captureless lambda that builds W from the context and parent and returns it as
// a plain QWidget.
template <typename W> WindowEntry::Factory make() {
    return [](WindowContext& context, QWidget* parent) -> QWidget* { return new W(context, parent); };
}

} // namespace

// The three docked windows have menu actions; the modal one has none and is reached only by its
// name.
void registerPlanWindows(WindowCatalogue& catalogue) {
    catalogue.add({QStringLiteral("TFormMakePlan1"), QStringLiteral("ActionMakePlan"), Presentation::Docked,
                   make<TFormMakePlan1>()});
    catalogue.add({QStringLiteral("TFormWorkPlanUpdate"), QStringLiteral("ActionPlan"), Presentation::Docked,
                   make<TFormWorkPlanUpdate>()});
    catalogue.add({QStringLiteral("TFormQueryWorkPlan"), QStringLiteral("ActionQueryWorkPlan"),
                   Presentation::Docked, make<TFormQueryWorkPlan>()});
    // Opened by the plan query for one line.
    catalogue.add({QStringLiteral("TFormOrderFormWorkAmount"), QString(), Presentation::Modal,
                   make<TFormOrderFormWorkAmount>()});
}
