/*
 * Registers the docked window TFormCqxxwh in the catalogue under the action ActionKqqklr.
 */
#include "AttendanceWindows.h"

#include "TFormCqxxwh.h"
#include "WindowCatalogue.h"

void registerAttendanceWindows(WindowCatalogue& catalogue) {
    catalogue.add({QStringLiteral("TFormCqxxwh"), QStringLiteral("ActionKqqklr"), Presentation::Docked,
                   windowOf<TFormCqxxwh>(), QStringLiteral("出勤信息维护")});
}
