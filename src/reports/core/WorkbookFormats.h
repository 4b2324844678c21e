#pragma once

#include "Worksheet.h"

#include <QByteArray>
#include <QString>

// The two file formats behind readWorksheet(); each throws WorkbookError.

// Office Open XML (.xlsx): a zip package of XML parts.
Worksheet readXlsxWorksheet(QByteArray data, int number);

// The legacy binary format (.xls), read by freexl in a process of its own
// (jjgz-xls-cells): freexl is not safe against malformed files, and a crash
// there must not take the program down. A reader that crashes, fails or takes
// too long is reported as a damaged workbook. Formula cells of this format
// read empty: freexl gives no cached values.
Worksheet readXlsWorksheet(const QString& path, int number);
