#include "Worksheet.h"

#include "WorkbookError.h"

QString Worksheet::cell(int row, int column) const {
    return m_cells.value(key(row, column));
}

void Worksheet::setCell(int row, int column, const QString& text) {
    if (row < 1 || column < 1 || row > kMaxRows || column > kMaxColumns)
        throw WorkbookError(WorkbookError::Kind::TooLarge, QStringLiteral("工作表的行数或列数超出范围"));
    if (text.isEmpty()) {
        m_cells.remove(key(row, column));
        return;
    }
    if (m_cells.size() >= kMaxCells && !m_cells.contains(key(row, column)))
        throw WorkbookError(WorkbookError::Kind::TooLarge, QStringLiteral("工作表的单元格太多"));
    m_cells.insert(key(row, column), text);
    m_rows = std::max(m_rows, row);
    m_columns = std::max(m_columns, column);
}
