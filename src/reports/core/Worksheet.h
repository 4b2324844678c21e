#pragma once

#include <QHash>
#include <QSet>
#include <QString>

// The cells of one worksheet as the text a spreadsheet program shows in them,
// by row and column counted from 1. Only cells with text are kept, so a sheet
// with a few cells far out costs no more than a small one.
class Worksheet {
public:
    // The largest sheet a workbook may hold, and the most cells with text
    // this program reads from one sheet.
    static constexpr int kMaxRows = 1048576;
    static constexpr int kMaxColumns = 16384;
    static constexpr int kMaxCells = 2000000;
    // The most characters of one cell: Excel's own limit, which no workbook
    // a spreadsheet program wrote goes past.
    static constexpr int kMaxCellText = 32767;
    // The most characters of all different texts of a sheet together (a
    // text standing in many cells counts once: the cells share it).
    static constexpr qint64 kMaxText = 32 * 1024 * 1024;

    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }

    // The last row and column that hold text; 0 for an empty sheet.
    int rowCount() const { return m_rows; }
    int columnCount() const { return m_columns; }
    // The text of a cell; empty outside the sheet or where there is none.
    QString cell(int row, int column) const;

    // Sets a cell's text (an empty text removes it); cells of the same text
    // share it. Throws WorkbookError (TooLarge) past the limits above.
    void setCell(int row, int column, const QString& text);

    // Calls f(row, column, text) for every cell with text, in no order.
    template <typename F> void forEachCell(F f) const {
        for (auto it = m_cells.constBegin(); it != m_cells.constEnd(); ++it)
            f(int(it.key() >> 32), int(it.key() & 0xFFFFFFFFu), it.value());
    }

private:
    static quint64 key(int row, int column) { return (quint64(quint32(row)) << 32) | quint32(column); }

    QString m_name;
    QHash<quint64, QString> m_cells;
    // Every different text once, so that cells of one text share its memory.
    QSet<QString> m_texts;
    qint64 m_textSize = 0;
    int m_rows = 0;
    int m_columns = 0;
};
