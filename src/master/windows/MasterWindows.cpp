/*
 * Registers every master-data window with the catalogue, each by object name, the action that
 * opens it, how it is presented, the factory that builds it and its title. The first six are
 * docked and carry an action name. The rest carry an empty action name and are modal, except
 * TFormMzdm, which is docked.
 */
#include "MasterWindows.h"

#include "ReferenceListWindows.h"
#include "TFormCjdmwh.h"
#include "TFormCompany.h"
#include "TFormCpgxsz.h"
#include "TFormCygxsz.h"
#include "TFormGxgjllb.h"
#include "TFormImpGX.h"
#include "TFormImpProduct.h"
#include "WindowCatalogue.h"

void registerMasterWindows(WindowCatalogue& catalogue) {
    // The bank, job-type, native-place and nationality windows are declared in
    // ReferenceListWindows.h.
    catalogue.add({QStringLiteral("TFormCjdmwh"), QStringLiteral("ActionCjdmwh"), Presentation::Docked,
                   windowOf<TFormCjdmwh>(), QStringLiteral("加工车间设置")});
    catalogue.add({QStringLiteral("TFormCygxsz"), QStringLiteral("ActionCygxsz"), Presentation::Docked,
                   windowOf<TFormCygxsz>(), QStringLiteral("常用工序设置")});
    catalogue.add({QStringLiteral("TFormCpgxsz"), QStringLiteral("ActionCpgxsz"), Presentation::Docked,
                   windowOf<TFormCpgxsz>(), QStringLiteral("产品及其工序工价设置")});
    catalogue.add({QStringLiteral("TFormBank"), QStringLiteral("ActionBank"), Presentation::Docked,
                   windowOf<TFormBank>(), QStringLiteral("银行设置")});
    catalogue.add({QStringLiteral("TFormGwgz"), QStringLiteral("ActionGwgz"), Presentation::Docked,
                   windowOf<TFormGwgz>(), QStringLiteral("岗位工种设置")});
    catalogue.add({QStringLiteral("TFormJg"), QStringLiteral("ActionJG"), Presentation::Docked,
                   windowOf<TFormJg>(), QStringLiteral("籍贯代码表设置")});
    // Opened from other windows, or by the main window itself (the company
    // profile changes the main window's title when it closes).
    catalogue.add({QStringLiteral("TFormMzdm"), QString(), Presentation::Docked, windowOf<TFormMzdm>(),
                   QStringLiteral("民族代码表")});
    catalogue.add({QStringLiteral("TFormCompany"), QString(), Presentation::Modal, windowOf<TFormCompany>(),
                   QStringLiteral("公司信息")});
    // Opened by the products-and-processes window.
    catalogue.add({QStringLiteral("TFormGxgjllb"), QString(), Presentation::Modal, windowOf<TFormGxgjllb>(),
                   QStringLiteral("产品工序工价一览表")});
    // The two import windows are modal; their failure lists come through importFailures.
    catalogue.add({QStringLiteral("TFormImpProduct"), QString(), Presentation::Modal,
                   windowOf<TFormImpProduct>(), QStringLiteral("从电子表导入产品")});
    catalogue.add({QStringLiteral("TFormImpGX"), QString(), Presentation::Modal, windowOf<TFormImpGX>(),
                   QStringLiteral("从电子表导入工序")});
}
