/*
 * Registers the master-data windows in the window catalogue. Each entry pairs a window's object
 * name with the action that opens it, how it is presented, and a factory that builds it from the
 * window context. Six entries are docked and tied to an action. TFormMzdm is docked with no
 * action, and TFormCompany, also without one, is modal.
 */
#include "MasterWindows.h"

#include "ReferenceListWindows.h"
#include "TFormCjdmwh.h"
#include "TFormCompany.h"
#include "TFormCpgxsz.h"
#include "TFormCygxsz.h"
#include "WindowCatalogue.h"

namespace {

// make<W> returns a capture-free factory that builds a new W on each call, so W needs a
// constructor taking (WindowContext&, QWidget*).
template <typename W> WindowEntry::Factory make() {
    return [](WindowContext& context, QWidget* parent) -> QWidget* { return new W(context, parent); };
}

} // namespace

void registerMasterWindows(WindowCatalogue& catalogue) {
    catalogue.add({QStringLiteral("TFormCjdmwh"), QStringLiteral("ActionCjdmwh"), Presentation::Docked,
                   make<TFormCjdmwh>()});
    catalogue.add({QStringLiteral("TFormCygxsz"), QStringLiteral("ActionCygxsz"), Presentation::Docked,
                   make<TFormCygxsz>()});
    catalogue.add({QStringLiteral("TFormCpgxsz"), QStringLiteral("ActionCpgxsz"), Presentation::Docked,
                   make<TFormCpgxsz>()});
    catalogue.add(
        {QStringLiteral("TFormBank"), QStringLiteral("ActionBank"), Presentation::Docked, make<TFormBank>()});
    catalogue.add(
        {QStringLiteral("TFormGwgz"), QStringLiteral("ActionGwgz"), Presentation::Docked, make<TFormGwgz>()});
    catalogue.add(
        {QStringLiteral("TFormJg"), QStringLiteral("ActionJG"), Presentation::Docked, make<TFormJg>()});
    // Opened from other windows, or by the main window itself (the company
    // profile changes the main window's title when it closes).
    catalogue.add({QStringLiteral("TFormMzdm"), QString(), Presentation::Docked, make<TFormMzdm>()});
    catalogue.add({QStringLiteral("TFormCompany"), QString(), Presentation::Modal, make<TFormCompany>()});
}
