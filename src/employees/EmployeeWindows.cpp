/*
 * Adds the two employee windows to the window catalogue, each docked and tied to its action name,
 * with a factory that builds the window from the shared context and a parent.
 */
#include "EmployeeWindows.h"

#include "TFormZgqkcx.h"
#include "TFormZgqkwh.h"
#include "WindowCatalogue.h"

namespace {

template <typename W> WindowEntry::Factory make() {
    return [](WindowContext& context, QWidget* parent) -> QWidget* { return new W(context, parent); };
}

} // namespace

void registerEmployeeWindows(WindowCatalogue& catalogue) {
    catalogue.add({QStringLiteral("TFormZgqkwh"), QStringLiteral("ActionZgjbqkwh"), Presentation::Docked,
                   make<TFormZgqkwh>()});
    catalogue.add({QStringLiteral("TFormZgqkcx"), QStringLiteral("ActionZgjbqkcx"), Presentation::Docked,
                   make<TFormZgqkcx>()});
}
