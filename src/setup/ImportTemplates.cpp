/*
 * Writes empty Excel import templates through libxlsxwriter. Each public function passes a sheet
 * name and a column list to writeTemplate. writeTemplate gives every column a width and a preset
 * cell format, writes a bold text heading row, and freezes that row. Any failure to create or
 * close the workbook throws a SetupError naming the path.
 */
#include "ImportTemplates.h"

#include "Setup.h"

#include <QFile>
#include <QList>

#include <xlsxwriter.h>

namespace ImportTemplates {

namespace {

// One template column: its heading, its width in characters, and the format used for the cells
// users type below the heading.
struct Column {
    const char* heading;
    double width;
    enum { Text, Price, Date, General } format;
};

void writeTemplate(const QString& path, const char* sheetName, const QList<Column>& columns) {
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* workbook = workbook_new(file.constData());
    // workbook_new returns null when the workbook cannot be created, and nothing is written in
    // that case.
    if (!workbook)
        throw Setup::SetupError(QStringLiteral("无法写入 %1").arg(path));
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, sheetName);
    lxw_format* heading = workbook_add_format(workbook);
    format_set_bold(heading);
    // The heading is formatted as text ("@") so that no heading is ever read as a number.
    format_set_num_format(heading, "@");
    lxw_format* text = workbook_add_format(workbook);
    format_set_num_format(text, "@");
    lxw_format* price = workbook_add_format(workbook);
    // This format shows at least two and at most four decimals, so 3.5 displays as 3.50 and
    // 0.12345 as 0.1235.
    format_set_num_format(price, "0.00##");
    lxw_format* date = workbook_add_format(workbook);
    format_set_num_format(date, "yyyy-mm-dd");
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const Column& column = columns[i];
        const auto c = lxw_col_t(i);
        // A General column gets a null format, which keeps Excel's default.
        lxw_format* format = column.format == Column::Text    ? text
                             : column.format == Column::Price ? price
                             : column.format == Column::Date  ? date
                                                              : nullptr;
        // The format is set on the whole column, so any value entered later under the heading
        // takes it.
        worksheet_set_column(sheet, c, c, column.width, format);
        worksheet_write_string(sheet, 0, c, column.heading, heading);
    }
    // Freezing one row keeps the headings visible while scrolling down.
    worksheet_freeze_panes(sheet, 1, 0);
    // The file is only written at close, so write errors surface here.
    if (workbook_close(workbook) != LXW_NO_ERROR)
        throw Setup::SetupError(QStringLiteral("无法写入 %1").arg(path));
}

} // namespace

void writeProductTemplate(const QString& path) {
    writeTemplate(path, "产品信息",
                  {{"产品编码", 20, Column::Text},
                   {"产品名称", 22, Column::Text},
                   {"计量单位", 12, Column::Text},
                   {"备注", 40, Column::Text}});
}

// Each process row carries the product code from the product template, tying a process to its
// product.
void writeProcessTemplate(const QString& path) {
    writeTemplate(path, "工序信息",
                  {{"产品编码", 20, Column::Text},
                   {"工序代码", 20, Column::Text},
                   {"工序名称", 30, Column::Text},
                   {"单价", 12, Column::Price}});
}

// The columns of the employee import's default layout. Codes, numbers and
// telephone numbers are text, so that their leading zeros survive.
void writeEmployeeTemplate(const QString& path) {
    // The two date columns use yyyy-mm-dd, so typed dates stay real dates rather than text.
    writeTemplate(path, "职工基本信息",
                  {{"编号", 10, Column::Text},
                   {"姓名", 10, Column::Text},
                   {"性别", 6, Column::Text},
                   {"车间代码", 10, Column::Text},
                   {"出生日期", 12, Column::Date},
                   {"身份证号", 22, Column::Text},
                   {"住址", 36, Column::Text},
                   {"移动电话", 14, Column::Text},
                   {"邮编", 8, Column::Text},
                   {"入厂时间", 12, Column::Date},
                   {"民族代码", 10, Column::Text},
                   {"备注", 30, Column::Text}});
}

} // namespace ImportTemplates
