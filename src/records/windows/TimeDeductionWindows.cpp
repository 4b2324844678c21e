#include "TimeDeductionWindows.h"

#include "TFormJsgzlcx.h"
#include "TFormJsgzllr.h"
#include "TFormJsgzlxg.h"
#include "TFormKkjbcx.h"
#include "TFormKkjblr.h"
#include "TFormKkjbxg.h"
#include "TFormPlkkjblr.h"
#include "WindowCatalogue.h"

void registerTimeAndDeductionWindows(WindowCatalogue& catalogue) {
    catalogue.add({QStringLiteral("TFormJsgzllr"), QStringLiteral("ActionJsgzllr"), Presentation::Docked,
                   windowOf<TFormJsgzllr>(), QStringLiteral("计时工作量录入")});
    catalogue.add({QStringLiteral("TFormJsgzlxg"), QStringLiteral("ActionJsgzlxg"), Presentation::Docked,
                   // "mode" "today": today's entries only, opened by the entry window.
                   [](WindowContext& context, QWidget* parent, const WindowArguments& arguments) -> QWidget* {
                       const bool today = arguments.value(QStringLiteral("mode")) == QStringLiteral("today");
                       return new TFormJsgzlxg(
                           context, today ? TFormJsgzlxg::Mode::Today : TFormJsgzlxg::Mode::All, parent);
                   },
                   QStringLiteral("计时工作量修改")});
    catalogue.add({QStringLiteral("TFormJsgzlcx"), QStringLiteral("ActionJsgzlcx"), Presentation::Docked,
                   windowOf<TFormJsgzlcx>(), QStringLiteral("计时工作量查询")});
    catalogue.add({QStringLiteral("TFormKkjblr"), QStringLiteral("ActionKkjblr"), Presentation::Docked,
                   windowOf<TFormKkjblr>(), QStringLiteral("扣款加班录入")});
    catalogue.add({QStringLiteral("TFormKkjbxg"), QStringLiteral("ActionKkjbxg"), Presentation::Docked,
                   windowOf<TFormKkjbxg>(), QStringLiteral("扣款加班修改")});
    catalogue.add({QStringLiteral("TFormPlkkjblr"), QStringLiteral("ActionPlkkjblr"), Presentation::Separate,
                   windowOf<TFormPlkkjblr>(), QStringLiteral("批量扣款加班录入")});
    catalogue.add({QStringLiteral("TFormKkjbcx"), QStringLiteral("ActionKkjbcx"), Presentation::Docked,
                   windowOf<TFormKkjbcx>(), QStringLiteral("扣款加班查询")});
}
