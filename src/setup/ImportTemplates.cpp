#include "ImportTemplates.h"

#include "Setup.h"

#include <QFile>
#include <QList>

#include <xlsxwriter.h>

namespace ImportTemplates {

namespace {

struct Column {
    const char* heading;
    double width;
    enum { Text, Price, General } format;
};

void writeTemplate(const QString& path, const char* sheetName, const QList<Column>& columns) {
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* workbook = workbook_new(file.constData());
    if (!workbook)
        throw Setup::SetupError(QStringLiteral("无法写入 %1").arg(path));
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, sheetName);
    lxw_format* heading = workbook_add_format(workbook);
    format_set_bold(heading);
    format_set_num_format(heading, "@");
    lxw_format* text = workbook_add_format(workbook);
    format_set_num_format(text, "@");
    lxw_format* price = workbook_add_format(workbook);
    format_set_num_format(price, "0.00##");
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const Column& column = columns[i];
        const auto c = lxw_col_t(i);
        lxw_format* format = column.format == Column::Text    ? text
                             : column.format == Column::Price ? price
                                                              : nullptr;
        worksheet_set_column(sheet, c, c, column.width, format);
        worksheet_write_string(sheet, 0, c, column.heading, heading);
    }
    worksheet_freeze_panes(sheet, 1, 0);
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

void writeProcessTemplate(const QString& path) {
    writeTemplate(path, "工序信息",
                  {{"产品编码", 20, Column::Text},
                   {"工序代码", 20, Column::Text},
                   {"工序名称", 30, Column::Text},
                   {"单价", 12, Column::Price}});
}

} // namespace ImportTemplates
