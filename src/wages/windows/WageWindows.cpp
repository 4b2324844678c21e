/*
 * Registers the wage windows in the catalogue, one entry each. An entry holds a form name, a menu
 * action (empty for the launcher-only payment entry), a presentation, a factory building the
 * widget from the WindowContext and a parent, and a caption. Most factories come from
 * windowOf<T>(). The month dialog, the payment and the budget entries write their factories out.
 * The month dialog's factory returns the dialog itself and opens the payment window later from the
 * dialog's accepted signal.
 */
#include "WageWindows.h"

#include "TFormCjgz.h"
#include "TFormGzbCx.h"
#include "TFormGzff.h"
#include "TFormGzffcx.h"
#include "TFormGzffys.h"
#include "TFormGzjsbf.h"
#include "TFormGzxmsz.h"
#include "TFormGzyd.h"
#include "TFormPlgdgzwh.h"
#include "TFormPztj.h"
#include "TFormYgzff.h"
#include "TFormZggzwh.h"
#include "WindowCatalogue.h"

#include <QDate>

void registerWageWindows(WindowCatalogue& catalogue) {
    // "工资发放" asks for the wage month; the payment window opens, modally,
    // only for a confirmed month.
    catalogue.add({QStringLiteral("TFormGzyd"), QStringLiteral("ActionGzff"), Presentation::Modal,
                   [](WindowContext& context, QWidget* parent) -> QWidget* {
                       // The catalogue gets the month dialog back, not the payment window, which
                       // is only made once the dialog is accepted.
                       auto* month = new TFormGzyd(context.services.messages, parent);
                       // The dialog is the connection's context, so the lambda is dropped with the
                       // dialog. It captures the WindowContext by reference, so that context must
                       // outlive the dialog. It dereferences wageMonth(), so an accepted dialog
                       // must hold a month.
                       QObject::connect(month, &QDialog::accepted, month, [&context, month, parent] {
                           showModalWindow(new TFormGzff(context, *month->wageMonth(), parent));
                       });
                       return month;
                   },
                   QStringLiteral("工资发放")});
    // The payment window by itself (the launcher) pays for the current month.
    catalogue.add({QStringLiteral("TFormGzff"), QString(), Presentation::Modal,
                   [](WindowContext& context, QWidget* parent) -> QWidget* {
                       // Without the dialog, the month is the one containing today's date.
                       return new TFormGzff(context, WageMonth::containing(QDate::currentDate()), parent);
                   },
                   QStringLiteral("计件类工资发放")});
    catalogue.add({QStringLiteral("TFormGzjsbf"), QStringLiteral("ActionGzjsffdy"), Presentation::Docked,
                   windowOf<TFormGzjsbf>(), QStringLiteral("工资计算方法定义")});
    // Both actions of the caption "职工固定工资维护" open it.
    catalogue.add({QStringLiteral("TFormZggzwh"),
                   QStringLiteral("ActionZggdgzwh"),
                   Presentation::Docked,
                   windowOf<TFormZggzwh>(),
                   QStringLiteral("在职职工固定工资维护"),
                   {QStringLiteral("ActionGdgz")}});
    catalogue.add({QStringLiteral("TFormPlgdgzwh"), QStringLiteral("ActionPltzgdgz"), Presentation::Docked,
                   windowOf<TFormPlgdgzwh>(), QStringLiteral("固定工资批量维护")});
    catalogue.add({QStringLiteral("TFormGzxmsz"), QStringLiteral("ActionGzxmsz"), Presentation::Docked,
                   windowOf<TFormGzxmsz>(), QStringLiteral("固定工资项目设置")});
    catalogue.add({QStringLiteral("TFormGzbCx"), QStringLiteral("ActionGzbCx"), Presentation::Docked,
                   windowOf<TFormGzbCx>(), QStringLiteral("计件工资表查询")});
    catalogue.add({QStringLiteral("TFormGzffcx"), QStringLiteral("ActionGzffcx"), Presentation::Docked,
                   windowOf<TFormGzffcx>(), QStringLiteral("计件工资发放情况查询")});
    catalogue.add({QStringLiteral("TFormYgzff"), QStringLiteral("ActionYgzff"), Presentation::Docked,
                   windowOf<TFormYgzff>(), QStringLiteral("月工资表制作")});
    catalogue.add({QStringLiteral("TFormYgzffcx"), QStringLiteral("ActionYgzffcx"), Presentation::Docked,
                   windowOf<TFormYgzffcx>(), QStringLiteral("月工资发放查询")});
    // The budget window gets a written-out factory that calls its two-argument constructor.
    catalogue.add(
        {QStringLiteral("TFormGzffys"), QStringLiteral("ActionGzffys"), Presentation::Docked,
         [](WindowContext& context, QWidget* parent) -> QWidget* { return new TFormGzffys(context, parent); },
         QStringLiteral("工资发放预算")});
    catalogue.add({QStringLiteral("TFormCjgz"), QStringLiteral("ActionCjgztj"), Presentation::Docked,
                   windowOf<TFormCjgz>(), QStringLiteral("车间未开工资情况统计表")});
    catalogue.add({QStringLiteral("TFormPztj"), QStringLiteral("ActionPztj"), Presentation::Docked,
                   windowOf<TFormPztj>(), QStringLiteral("按品种统计计件工资")});
}
