/*
 * Adds four entries to the window catalogue. Each entry ties a window class to its class name, the
 * main-window action that opens it, how it is shown, and its caption.
 */
#include "AccountWindows.h"

#include "TFormDepartment.h"
#include "TFormEmp.h"
#include "TFormPass.h"
#include "TFormPermission1.h"
#include "WindowCatalogue.h"

void registerAccountWindows(WindowCatalogue& catalogue) {
    catalogue.add({QStringLiteral("TFormDepartment"), QStringLiteral("ActionBumen"), Presentation::Separate,
                   windowOf<TFormDepartment>(), QStringLiteral("部门设置")});
    catalogue.add({QStringLiteral("TFormEmp"), QStringLiteral("ActionCzy"), Presentation::Separate,
                   windowOf<TFormEmp>(), QStringLiteral("操作员管理")});
    // ActionPermission is also the action registerModule gives back to operator 1.
    catalogue.add({QStringLiteral("TFormPermission1"), QStringLiteral("ActionPermission"),
                   Presentation::Separate, windowOf<TFormPermission1>(), QStringLiteral("权限管理")});
    // Only the password change opens modally.
    catalogue.add({QStringLiteral("TFormPass"), QStringLiteral("ActionKlxg"), Presentation::Modal,
                   windowOf<TFormPass>(), QStringLiteral("口令修改")});
}
