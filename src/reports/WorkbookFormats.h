#pragma once

#include "Worksheet.h"

#include <QByteArray>
#include <QString>

// The two file formats behind readWorksheet(); each throws WorkbookError.

// Office Open XML (.xlsx): a zip package of XML parts.
Worksheet readXlsxWorksheet(QByteArray data, int number);

// The legacy binary format (.xls) through freexl, which reads files only.
// Formula cells of this format read empty: freexl gives no cached values.
Worksheet readXlsWorksheet(const QString& path, int number);
