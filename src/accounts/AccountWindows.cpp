/*
 * Adds the department, operator, permission and password-change windows to the catalogue, each
 * keyed by class and action name; only the password window opens modal.
 */
#include "AccountWindows.h"

#include "TFormDepartment.h"
#include "TFormEmp.h"
#include "TFormPass.h"
#include "TFormPermission1.h"
#include "WindowCatalogue.h"

namespace {

// Yields a factory that builds a W from the window context and the given parent each time it is
// called.
template <typename W> WindowEntry::Factory make() {
    return [](WindowContext& context, QWidget* parent) -> QWidget* { return new W(context, parent); };
}

} // namespace

void registerAccountWindows(WindowCatalogue& catalogue) {
    catalogue.add({QStringLiteral("TFormDepartment"), QStringLiteral("ActionBumen"), Presentation::Separate,
                   make<TFormDepartment>()});
    catalogue.add(
        {QStringLiteral("TFormEmp"), QStringLiteral("ActionCzy"), Presentation::Separate, make<TFormEmp>()});
    catalogue.add({QStringLiteral("TFormPermission1"), QStringLiteral("ActionPermission"),
                   Presentation::Separate, make<TFormPermission1>()});
    catalogue.add(
        {QStringLiteral("TFormPass"), QStringLiteral("ActionKlxg"), Presentation::Modal, make<TFormPass>()});
}
