#pragma once

#include <QString>

// The names and defaults of an installation, defined once for the program,
// the installation tool and the tests.
namespace Installation {
// Key Password of section [DataBase] in the INI file; the value every new
// installation starts with.
inline const QString kDefaultDatabasePassword = QStringLiteral("pkelmov735y");
inline const QString kIniFileName = QStringLiteral("jjgz.ini");
inline const QString kSystemDatabaseFileName = QStringLiteral("db.mdb");
inline const QString kHelpFileName = QStringLiteral("help.html");
// The template workbooks of the product and process imports.
inline const QString kProductTemplateFileName = QStringLiteral("产品信息导入模板.xlsx");
inline const QString kProcessTemplateFileName = QStringLiteral("工序信息导入模板.xlsx");
// The template workbook of the employee import.
inline const QString kEmployeeTemplateFileName = QStringLiteral("职工基本信息导入模板.xlsx");
} // namespace Installation
