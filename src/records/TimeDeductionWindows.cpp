/*
 * Registers the time-work and deduction windows in the catalogue. Each entry gives a window name,
 * the name of its action, how it is presented and a factory that builds it for a context and
 * parent.
 */
#include "TimeDeductionWindows.h"

#include "TFormJsgzlcx.h"
#include "TFormJsgzllr.h"
#include "TFormJsgzlxg.h"
#include "TFormKkjbcx.h"
#include "TFormKkjblr.h"
#include "TFormKkjbxg.h"
#include "TFormPlkkjblr.h"
#include "WindowCatalogue.h"

namespace {

// Builds a factory for any window whose constructor takes exactly (context, parent).
template <typename W> WindowEntry::Factory make() {
    return [](WindowContext& context, QWidget* parent) -> QWidget* { return new W(context, parent); };
}

} // namespace

void registerTimeAndDeductionWindows(WindowCatalogue& catalogue) {
    catalogue.add({QStringLiteral("TFormJsgzllr"), QStringLiteral("ActionJsgzllr"), Presentation::Docked,
                   make<TFormJsgzllr>()});
    // TFormJsgzlxg also needs a mode, so it gets its own lambda that passes Mode::All.
    catalogue.add({QStringLiteral("TFormJsgzlxg"), QStringLiteral("ActionJsgzlxg"), Presentation::Docked,
                   [](WindowContext& context, QWidget* parent) -> QWidget* {
                       return new TFormJsgzlxg(context, TFormJsgzlxg::Mode::All, parent);
                   }});
    catalogue.add({QStringLiteral("TFormJsgzlcx"), QStringLiteral("ActionJsgzlcx"), Presentation::Docked,
                   make<TFormJsgzlcx>()});
    catalogue.add({QStringLiteral("TFormKkjblr"), QStringLiteral("ActionKkjblr"), Presentation::Docked,
                   make<TFormKkjblr>()});
    catalogue.add({QStringLiteral("TFormKkjbxg"), QStringLiteral("ActionKkjbxg"), Presentation::Docked,
                   make<TFormKkjbxg>()});
    // Unlike the other six, this batch entry window is presented separately rather than docked.
    catalogue.add({QStringLiteral("TFormPlkkjblr"), QStringLiteral("ActionPlkkjblr"), Presentation::Separate,
                   make<TFormPlkkjblr>()});
    catalogue.add({QStringLiteral("TFormKkjbcx"), QStringLiteral("ActionKkjbcx"), Presentation::Docked,
                   make<TFormKkjbcx>()});
}
