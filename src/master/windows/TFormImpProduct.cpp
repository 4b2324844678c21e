/*
 * Sets up the import window for products and hands the worksheet to MasterImport::importProducts
 * on the main connection. The import window's own code does the rest.
 */
#include "TFormImpProduct.h"

#include "AppState.h"
#include "Installation.h"
#include "MasterImportRun.h"
#include "TDataModule1.h"

namespace {

ImportWindow::Setup productSetup(const AppState& state) {
    // The template sits in the program folder. The five result columns pair with the five widths
    // at the end, and the last column holds each row's import outcome.
    return {QStringLiteral("导入产品信息"),
            state.programFolder + Installation::kProductTemplateFileName,
            QStringLiteral("产品信息导入.xlsx"),
            {{QStringLiteral("产品编码"), QStringLiteral("产品编码"), NumberKind::None, 20},
             {QStringLiteral("产品名称"), QStringLiteral("产品名称"), NumberKind::None, 20},
             // Not required: a failed row whose unit is empty is listed all the same.
             {QStringLiteral("计量单位"), QStringLiteral("计量单位"), NumberKind::None, 12},
             {QStringLiteral("备注"), QStringLiteral("备注"), NumberKind::None, 20},
             {QStringLiteral("导入情况"), QStringLiteral("导入情况"), NumberKind::None, 100}},
            {14, 16, 10, 20, 50}};
}

} // namespace

TFormImpProduct::TFormImpProduct(WindowContext& context, QWidget* parent)
    : ImportWindow(context.services, productSetup(context.state), parent), m_context(context) {
    setObjectName(QStringLiteral("TFormImpProduct"));
}

std::optional<QList<QVariantList>> TFormImpProduct::importWorkbook(const QString& path) {
    // The importer's result for the sheet comes back through importFailures, which reports errors
    // through the messages service.
    return importFailures(path, services().messages, [this](const Worksheet& sheet) {
        return MasterImport::importProducts(m_context.dm.ADOConnection1, sheet);
    });
}
