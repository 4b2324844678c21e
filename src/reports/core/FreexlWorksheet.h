#pragma once

#include "Worksheet.h"

// Worksheet `number` (from 1) of a legacy .xls file through freexl. Throws
// WorkbookError. Only the separate reader process jjgz-xls-cells calls it.
Worksheet readWorksheetWithFreexl(const QString& path, int number);
