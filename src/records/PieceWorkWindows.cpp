/*
 * Registers the piece-work windows in the window catalogue, each under its class name with its
 * action, how it is shown and a factory. make<W> gives a factory that builds W from the context
 * and parent, so each window needs a constructor of that form.
 */
#include "PieceWorkWindows.h"

#include "TFormGjcs.h"
#include "TFormJjgzlcx.h"
#include "TFormJjgzldrll.h"
#include "TFormJjgzllr.h"
#include "TFormJjgzllr1.h"
#include "TFormJjgzlrsh.h"
#include "TFormJjgzlxg.h"
#include "WindowCatalogue.h"

namespace {

template <typename W> WindowEntry::Factory make() {
    return [](WindowContext& context, QWidget* parent) -> QWidget* { return new W(context, parent); };
}

} // namespace

void registerPieceWorkWindows(WindowCatalogue& catalogue) {
    catalogue.add({QStringLiteral("TFormJjgzllr"), QStringLiteral("ActionJjgzllr"), Presentation::Docked,
                   make<TFormJjgzllr>()});
    catalogue.add({QStringLiteral("TFormJjgzllr1"), QStringLiteral("ActionJjgzlr1"), Presentation::Docked,
                   make<TFormJjgzllr1>()});
    catalogue.add({QStringLiteral("TFormJjgzlxg"), QStringLiteral("ActionJjgzlxg"), Presentation::Docked,
                   make<TFormJjgzlxg>()});
    catalogue.add({QStringLiteral("TFormJjgzlrsh"), QStringLiteral("ActionJjgzlrsh"), Presentation::Docked,
                   make<TFormJjgzlrsh>()});
    catalogue.add({QStringLiteral("TFormJjgzlcx"), QStringLiteral("ActionJjgzlcx"), Presentation::Docked,
                   make<TFormJjgzlcx>()});
    // TFormGjcs is the only one shown modally.
    catalogue.add(
        {QStringLiteral("TFormGjcs"), QStringLiteral("ActionRedo"), Presentation::Modal, make<TFormGjcs>()});
    // Opened by the entry window.
    catalogue.add(
        {QStringLiteral("TFormJjgzldrll"), QString(), Presentation::Docked, make<TFormJjgzldrll>()});
}
