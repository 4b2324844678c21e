#pragma once

#include "GridSnapshot.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <ostream>

// Sample grids for the export and print tests, and a way to run the
// independent readers (openpyxl, pdftotext) the tests check files with.

// Wage rows: 职工编号, 姓名, 车间名称, 计件工资 (numeric), 数量 (numeric), 备注;
// a footer "合计", the count and the sums. Row 3's remark holds a tab and a
// line break, row 5's wage has a thousands separator, row 7's wage is "暂无",
// row 10's remark is a long address, row 4 has its own colour.
GridSnapshot wageSnapshot(int rowCount = 30);
inline const QString kLongRemark = QStringLiteral("浙江省杭州市西湖区文三路100号华星科技大厦");
inline const QColor kMarkedRowColour = QColor(255, 200, 200);

// The employee list as printed: 18 columns, employee numbers "ZG0001"…, and
// a footer "合计" with the count under 姓名.
GridSnapshot employeeSnapshot(int rowCount);
QString employeeNumber(int row); // "ZG0001" for row 0

struct ToolOutput {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};
// Runs a program to completion and returns its exit code and output.
ToolOutput runTool(const QString& program, const QStringList& arguments);

// The text of each page of a PDF, laid out, from pdftotext, as a viewer's
// search and copy read it.
QStringList pdfPages(const QString& pdfPath);

// Readable QString values in test failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
