#pragma once

#include <QTableWidget>

class FileDialogs;
class Messages;

// A plain spreadsheet area: cells addressed by row and column from 1 that
// take text or numbers, lettered column headings and numbered rows, clearing
// a range, a print preview of the cells in use and saving them as .xlsx.
class SimpleSheet : public QTableWidget {
    Q_OBJECT
public:
    explicit SimpleSheet(QWidget* parent = nullptr, int rows = 10000, int columns = 256);

    void setText(int row, int column, const QString& text);
    void setNumber(int row, int column, double value);
    // Empties the cells of rows row1..row2 and columns column1..column2.
    void clearRange(int row1, int column1, int row2, int column2);
    // What a cell holds: a QString, a double, or nothing.
    QVariant cellValue(int row, int column) const;
    QString cellText(int row, int column) const;
    // The last row and column holding anything (0 when the sheet is empty).
    int lastUsedRow() const;
    int lastUsedColumn() const;

    // Writes the cells in use to an .xlsx file (numbers as numbers), first
    // under a temporary name; false with a reason when it cannot.
    bool saveXlsx(const QString& path, QString* error = nullptr) const;
    // Shows the cells in use in a print preview headed by `title`; the
    // sheet's first row repeats at the top of every page.
    void printPreview(const QString& title, FileDialogs* fileDialogs, Messages* messages);

private:
    QTableWidgetItem* cell(int row, int column);
};
