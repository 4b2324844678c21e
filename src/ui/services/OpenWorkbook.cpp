/*
 * Reads one worksheet, turning a WorkbookError into a shown error message and an empty result.
 */
#include "OpenWorkbook.h"

#include "ExcelWorkbook.h"
#include "Messages.h"

std::optional<Worksheet> OpenExcelWorkbook(const QString& path, int number, Messages& messages) {
    try {
        return ExcelWorkbook::readWorksheet(path, number);
    } catch (const WorkbookError& error) {
        messages.error(ExcelWorkbook::failureText(error));
        return std::nullopt;
    }
}
