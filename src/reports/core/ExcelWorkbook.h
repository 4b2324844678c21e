#pragma once

#include "WorkbookError.h"
#include "Worksheet.h"

#include <QByteArray>
#include <QString>

// Reading workbooks: .xlsx and legacy .xls, told apart by their content, not
// their name, so a CSV or web page saved as ".xls" is refused as not a
// workbook. Every refusal is a WorkbookError; nothing in a file can make the
// reader crash, hang or use memory without bound.
namespace ExcelWorkbook {

// The largest workbook file read.
constexpr qint64 kMaxFileSize = 100 * 1024 * 1024;

// Worksheet `number` (counted from 1) of the workbook file at `path`.
Worksheet readWorksheet(const QString& path, int number);

// The same for the content of a workbook file.
Worksheet readWorksheet(const QByteArray& content, int number);

// The message shown when a workbook cannot be read: "打开Excel失败：" and the reason.
QString failureText(const WorkbookError& error);

} // namespace ExcelWorkbook
