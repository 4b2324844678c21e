#include "FreexlWorksheet.h"
#include "ExcelValueText.h"
#include "WorkbookError.h"

#include <QFile>

#include <freexl.h>

namespace {

// Closes the freexl handle on every way out.
class FreexlHandle {
public:
    ~FreexlHandle() {
        if (handle)
            freexl_close(handle);
    }
    const void* handle = nullptr;
};

[[noreturn]] void damaged() {
    throw WorkbookError(WorkbookError::Kind::Damaged,
                        QStringLiteral("工作簿已损坏（无法读取Excel 97-2003格式的内容）"));
}

} // namespace

Worksheet readWorksheetWithFreexl(const QString& path, int number) {
    FreexlHandle xls;
    const int opened = freexl_open(QFile::encodeName(path).constData(), &xls.handle);
    if (opened == FREEXL_FILE_NOT_FOUND)
        throw WorkbookError(WorkbookError::Kind::Unreadable, QStringLiteral("无法读取文件"));
    if (opened == FREEXL_INSUFFICIENT_MEMORY)
        throw WorkbookError(WorkbookError::Kind::TooLarge, QStringLiteral("工作簿太大"));
    if (opened == FREEXL_BIFF_WORKBOOK_NOT_FOUND)
        throw WorkbookError(WorkbookError::Kind::NotAWorkbook, QStringLiteral("文件不是Excel工作簿"));
    if (opened != FREEXL_OK)
        damaged();

    unsigned int info = 0;
    if (freexl_get_info(xls.handle, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK &&
        info == FREEXL_BIFF_OBFUSCATED)
        throw WorkbookError(WorkbookError::Kind::PasswordProtected, QStringLiteral("工作簿有密码保护"));
    unsigned int sheets = 0;
    if (freexl_get_info(xls.handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK)
        damaged();
    if (number < 1 || unsigned(number) > sheets)
        throw WorkbookError(WorkbookError::Kind::NoSuchWorksheet, QStringLiteral("工作簿中没有第") +
                                                                      QString::number(number) +
                                                                      QStringLiteral("个工作表"));
    if (freexl_select_active_worksheet(xls.handle, static_cast<unsigned short>(number - 1)) != FREEXL_OK)
        damaged();

    Worksheet sheet;
    const char* name = nullptr;
    if (freexl_get_worksheet_name(xls.handle, static_cast<unsigned short>(number - 1), &name) == FREEXL_OK &&
        name)
        sheet.setName(QString::fromUtf8(name));
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_worksheet_dimensions(xls.handle, &rows, &columns) != FREEXL_OK)
        damaged();
    if (rows > unsigned(Worksheet::kMaxRows) || columns > Worksheet::kMaxColumns)
        throw WorkbookError(WorkbookError::Kind::TooLarge, QStringLiteral("工作表的行数或列数超出范围"));

    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue value{};
            if (freexl_get_cell_value(xls.handle, r, c, &value) != FREEXL_OK)
                damaged();
            QString text;
            switch (value.type) {
            case FREEXL_CELL_INT:
                text = QString::number(value.value.int_value);
                break;
            case FREEXL_CELL_DOUBLE:
                text = ExcelValueText::general(value.value.double_value);
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                // Dates come as "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS" and
                // "HH:MM:SS", the program's own forms.
                text = value.value.text_value ? QString::fromUtf8(value.value.text_value) : QString();
                break;
            default:
                break;
            }
            sheet.setCell(int(r) + 1, int(c) + 1, text);
        }
    }
    return sheet;
}
