/*
 * Registers the three employee windows with the program's catalogue, each by class name, action
 * name, presentation, factory and title: the maintenance and query windows open docked from their
 * actions, and the import dialog opens modal with no action of its own.
 */
#include "EmployeeWindows.h"

#include "TFormImpExlPrn.h"
#include "TFormZgqkcx.h"
#include "TFormZgqkwh.h"
#include "WindowCatalogue.h"

void registerEmployeeWindows(WindowCatalogue& catalogue) {
    catalogue.add({QStringLiteral("TFormZgqkwh"), QStringLiteral("ActionZgjbqkwh"), Presentation::Docked,
                   windowOf<TFormZgqkwh>(), QStringLiteral("职工基本情况维护")});
    catalogue.add({QStringLiteral("TFormZgqkcx"), QStringLiteral("ActionZgjbqkcx"), Presentation::Docked,
                   windowOf<TFormZgqkcx>(), QStringLiteral("职工基本情况查询")});
    // Opened by the maintenance window.
    catalogue.add({QStringLiteral("TFormImpExlPrn"), QString(), Presentation::Modal,
                   windowOf<TFormImpExlPrn>(), QStringLiteral("从电子表中导入职工数据")});
}
