/*
 * Opens worksheet 1, runs the given import over it and turns each failure into a row of its cells
 * followed by its reason. A DbError from the import is shown with a suffix line and, like an
 * unreadable workbook, yields nothing.
 */
#include "MasterImportRun.h"

#include "DbError.h"
#include "Messages.h"
#include "OpenWorkbook.h"

std::optional<QList<QVariantList>>
importFailures(const QString& path, Messages& messages,
               const std::function<MasterImport::Result(const Worksheet&)>& import) {
    const std::optional<Worksheet> sheet = OpenExcelWorkbook(path, 1, messages);
    if (!sheet)
        return std::nullopt;
    MasterImport::Result result;
    try {
        result = import(*sheet);
    } catch (const DbError& error) {
        messages.error(error.text() + QStringLiteral("\r\n错误"));
        return std::nullopt;
    }
    QList<QVariantList> rows;
    for (const MasterImport::Failure& failure : result.failures) {
        QVariantList row;
        for (const QString& cell : failure.cells)
            row << cell;
        row << failure.reason;
        rows << row;
    }
    return rows;
}
