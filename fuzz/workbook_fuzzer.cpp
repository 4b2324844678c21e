// Feeds arbitrary bytes to the workbook reader as the content of a workbook
// file: it must read a sheet or refuse with a WorkbookError, never crash,
// hang or run out of memory.
#include "ExcelWorkbook.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray content(reinterpret_cast<const char*>(data), qsizetype(size));
    for (int sheet : {1, 2}) {
        try {
            const Worksheet worksheet = ExcelWorkbook::readWorksheet(content, sheet);
            // Touch what was read, as an import would.
            for (int row = 1; row <= std::min(worksheet.rowCount(), 50); ++row)
                (void)worksheet.cell(row, 1).size();
        } catch (const WorkbookError&) {
        }
    }
    return 0;
}
