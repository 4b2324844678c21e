#pragma once

#include <QString>

// The template workbooks of the product and process imports: a bold heading
// row, the code columns formatted as text (so "001" stays "001" when typed)
// and the price as a number of up to four decimals. Throws SetupError.
namespace ImportTemplates {
void writeProductTemplate(const QString& path);
void writeProcessTemplate(const QString& path);
void writeEmployeeTemplate(const QString& path);
} // namespace ImportTemplates
