/*
 * Sets up the import window for product processes and hands the worksheet to
 * MasterImport::importProcesses on the main connection. The import window's own code does the
 * rest.
 */
#include "TFormImpGX.h"

#include "AppState.h"
#include "Installation.h"
#include "MasterImportRun.h"
#include "TDataModule1.h"

namespace {

ImportWindow::Setup processSetup(const AppState& state) {
    // The template sits in the program folder. The five result columns pair with the five widths
    // at the end, and the last column holds each row's import outcome.
    return {QStringLiteral("导入产品工序信息"),
            state.programFolder + Installation::kProcessTemplateFileName,
            QStringLiteral("工序信息导入.xlsx"),
            {{QStringLiteral("产品编码"), QStringLiteral("产品编码"), NumberKind::None, 20},
             {QStringLiteral("工序代码"), QStringLiteral("工序代码"), NumberKind::None, 20},
             {QStringLiteral("工序名称"), QStringLiteral("工序名称"), NumberKind::None, 12},
             // The price as it was read, so that a cell that is no number
             // shows what it held.
             {QStringLiteral("单价"), QStringLiteral("单价"), NumberKind::None, 0},
             {QStringLiteral("导入情况"), QStringLiteral("导入情况"), NumberKind::None, 100}},
            {14, 14, 16, 10, 50}};
}

} // namespace

TFormImpGX::TFormImpGX(WindowContext& context, QWidget* parent)
    : ImportWindow(context.services, processSetup(context.state), parent), m_context(context) {
    setObjectName(QStringLiteral("TFormImpGX"));
}

std::optional<QList<QVariantList>> TFormImpGX::importWorkbook(const QString& path) {
    // The importer's result for the sheet comes back through importFailures, which reports errors
    // through the messages service.
    return importFailures(path, services().messages, [this](const Worksheet& sheet) {
        return MasterImport::importProcesses(m_context.dm.ADOConnection1, sheet);
    });
}
