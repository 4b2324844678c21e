// The fuzzing build reads legacy .xls content no further: in the program a
// separate reader process does, and its crashes are refused there.
#include "WorkbookError.h"
#include "WorkbookFormats.h"

Worksheet readXlsWorksheet(const QString&, int) {
    throw WorkbookError(WorkbookError::Kind::Damaged, QStringLiteral("legacy workbook"));
}
