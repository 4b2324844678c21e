/*
 * Registers the piece-work windows in the catalogue. Each entry gives the class name, the opening
 * action, docked or modal presentation, a factory and the title. Five docked windows and the modal
 * TFormGjcs have actions. The two with an empty action are opened only by other windows.
 */
#include "PieceWorkWindows.h"

#include "TFormGjcs.h"
#include "TFormJjgzlcx.h"
#include "TFormJjgzldrll.h"
#include "TFormJjgzllr.h"
#include "TFormJjgzllr1.h"
#include "TFormJjgzlrsh.h"
#include "TFormJjgzlxg.h"
#include "TFormXgJjgzl.h"
#include "WindowCatalogue.h"

void registerPieceWorkWindows(WindowCatalogue& catalogue) {
    catalogue.add({QStringLiteral("TFormJjgzllr"), QStringLiteral("ActionJjgzllr"), Presentation::Docked,
                   windowOf<TFormJjgzllr>(), QStringLiteral("计件工作量录入")});
    catalogue.add({QStringLiteral("TFormJjgzllr1"), QStringLiteral("ActionJjgzlr1"), Presentation::Docked,
                   windowOf<TFormJjgzllr1>(), QStringLiteral("计件工资数据采集表录入")});
    catalogue.add({QStringLiteral("TFormJjgzlxg"), QStringLiteral("ActionJjgzlxg"), Presentation::Docked,
                   windowOf<TFormJjgzlxg>(), QStringLiteral("计件工作量修改")});
    catalogue.add({QStringLiteral("TFormJjgzlrsh"), QStringLiteral("ActionJjgzlrsh"), Presentation::Docked,
                   windowOf<TFormJjgzlrsh>(), QStringLiteral("计件工资录入审核")});
    catalogue.add({QStringLiteral("TFormJjgzlcx"), QStringLiteral("ActionJjgzlcx"), Presentation::Docked,
                   windowOf<TFormJjgzlcx>(), QStringLiteral("计件工作量查询")});
    catalogue.add({QStringLiteral("TFormGjcs"), QStringLiteral("ActionRedo"), Presentation::Modal,
                   windowOf<TFormGjcs>(), QStringLiteral("工价重算")});
    // Opened by the entry window.
    catalogue.add({QStringLiteral("TFormJjgzldrll"), QString(), Presentation::Docked,
                   windowOf<TFormJjgzldrll>(), QStringLiteral("当日计件工作量浏览")});
    // Opened by the piece-work lists for the record numbered "xh".
    catalogue.add({QStringLiteral("TFormXgJjgzl"), QString(), Presentation::Modal,
                   [](WindowContext& context, QWidget* parent, const WindowArguments& record) -> QWidget* {
                       // The correction window needs the record's serial number when it is built,
                       // so it gets its own factory that reads the "xh" argument as a 64-bit
                       // number.
                       return new TFormXgJjgzl(context, record.value(QStringLiteral("xh")).toLongLong(),
                                               parent);
                   },
                   QStringLiteral("计件工作量修改")});
}
