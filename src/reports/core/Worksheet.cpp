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
    if (text.size() > kMaxCellText)
        throw WorkbookError(
            WorkbookError::Kind::TooLarge,
            QStringLiteral("第%1行第%2列的单元格超过%3个字符（Excel单元格的上限），不是Excel能保存的工作簿")
                .arg(row)
                .arg(column)
                .arg(kMaxCellText));
    auto shared = m_texts.constFind(text);
    if (shared == m_texts.constEnd()) {
        m_textSize += text.size();
        if (m_textSize > kMaxText)
            throw WorkbookError(WorkbookError::Kind::TooLarge, QStringLiteral("工作表的文字太多"));
        shared = m_texts.insert(text);
    }
    m_cells.insert(key(row, column), *shared);
    m_rows = std::max(m_rows, row);
    m_columns = std::max(m_columns, column);
}
