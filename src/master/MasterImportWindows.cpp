/*
 * Builds the two master-data import windows, one for products and one for product processes, on
 * the shared ImportWindow. Each window gets a Setup that names its title, the template workbook in
 * the program folder, a default file name and the columns of the list of rows that failed. When a
 * workbook is chosen, importWorkbook passes importFailures the path and a callback that runs the
 * matching MasterImport routine over the main connection. importFailures opens worksheet 1 and
 * runs the callback. Each reported failure becomes one row: its cells, then its reason.
 */
#include "AppState.h"
#include "DbError.h"
#include "ExcelWorkbook.h"
#include "Installation.h"
#include "MasterImport.h"
#include "Messages.h"
#include "TDataModule1.h"
#include "TFormImpGX.h"
#include "TFormImpProduct.h"

#include <functional>

namespace {

// importFailures fills a row with a failure's cells and then its reason, so the reason lands in
// the last column, 导入情况, only when the cells fill the four columns before it.
ImportWindow::Setup productSetup(const AppState& state) {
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

// This has the same shape as the product setup: four columns that mirror the sheet's cells, then
// 导入情况 for the reason.
ImportWindow::Setup processSetup(const AppState& state) {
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

// Reads worksheet 1 and runs the import; none (after a message) when the
// workbook cannot be read or the import cannot be written.
std::optional<QList<QVariantList>>
importFailures(const QString& path, Messages& messages,
               const std::function<MasterImport::Result(const Worksheet&)>& import) {
    // Passing messages lets the opener report a workbook it cannot read. Here that case just ends
    // the import with no list.
    const std::optional<Worksheet> sheet = OpenExcelWorkbook(path, 1, messages);
    if (!sheet)
        return std::nullopt;
    MasterImport::Result result;
    // Only DbError is caught. Its text is shown with 错误 on a new line, and nothing is listed. Any
    // other exception passes on to the caller.
    try {
        result = import(*sheet);
    } catch (const DbError& error) {
        messages.error(error.text() + QStringLiteral("\r\n错误"));
        return std::nullopt;
    }
    // A result with no failures gives an empty list, not nullopt. The import ran and reported
    // nothing to list.
    QList<QVariantList> rows;
    for (const MasterImport::Failure& failure : result.failures) {
        QVariantList row;
        for (const QString& cell : failure.cells)
            row << cell;
        // The reason goes last so that it falls under the final caption.
        row << failure.reason;
        rows << row;
    }
    return rows;
}

} // namespace

// The Setup is built from the state while the base is constructed. m_context is kept for the
// connection the import needs later.
TFormImpProduct::TFormImpProduct(WindowContext& context, QWidget* parent)
    : ImportWindow(context.services, productSetup(context.state), parent), m_context(context) {
    setObjectName(QStringLiteral("TFormImpProduct"));
}

std::optional<QList<QVariantList>> TFormImpProduct::importWorkbook(const QString& path) {
    // The lambda captures this to reach the connection. importFailures calls it before returning,
    // so it never outlives this call.
    return importFailures(path, services().messages, [this](const Worksheet& sheet) {
        return MasterImport::importProducts(m_context.dm.ADOConnection1, sheet);
    });
}

TFormImpGX::TFormImpGX(WindowContext& context, QWidget* parent)
    : ImportWindow(context.services, processSetup(context.state), parent), m_context(context) {
    setObjectName(QStringLiteral("TFormImpGX"));
}

// This follows the same path as the product import, with importProcesses over the same connection.
std::optional<QList<QVariantList>> TFormImpGX::importWorkbook(const QString& path) {
    return importFailures(path, services().messages, [this](const Worksheet& sheet) {
        return MasterImport::importProcesses(m_context.dm.ADOConnection1, sheet);
    });
}
