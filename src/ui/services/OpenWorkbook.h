#pragma once

#include "Worksheet.h"

#include <QString>
#include <optional>

class Messages;

// Worksheet `number` (counted from 1) of the workbook at `path`, or none after
// "打开Excel失败：" and the reason has been shown. The imports read their
// workbooks through it.
std::optional<Worksheet> OpenExcelWorkbook(const QString& path, int number, Messages& messages);
