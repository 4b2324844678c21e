/*
 * Implements a lettered spreadsheet on QTableWidget, addressed from 1, that creates an item only
 * for a cell that is written. Each item keeps its display text and, under Qt::UserRole, its typed
 * value: a QString for text and a double for numbers. cellValue reads that role, which lets
 * saveXlsx write numbers as numbers. lastUsedRow and lastUsedColumn limit clearing, saving and
 * printing to the occupied block, and printPreview turns that block into a GridSnapshot whose
 * titles come from the first row.
 */
#include "SimpleSheet.h"

#include "GridExport.h"
#include "GridPrinter.h"
#include "GridSnapshot.h"

#include <QFile>
#include <QHeaderView>
#include <QSaveFile>
#include <QTemporaryDir>
#include <xlsxwriter.h>

namespace {

// Bijective base 26: 26 gives Z, and 28 gives 'B' from (27 % 26) = 1, then n = 27 / 26 = 1 adds
// 'A', giving AB. Zero or less gives an empty string.
QString columnLetters(int column) {
    QString letters;
    for (int n = column; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(u'A' + (n - 1) % 26));
    return letters;
}

QString numberText(double value) {
    return QString::number(value, 'g', 15);
}

} // namespace

SimpleSheet::SimpleSheet(QWidget* parent, int rows, int columns) : QTableWidget(rows, columns, parent) {
    QStringList letters;
    for (int c = 1; c <= columns; ++c)
        letters << columnLetters(c);
    setHorizontalHeaderLabels(letters);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setDefaultSectionSize(fontMetrics().horizontalAdvance(QLatin1Char('0')) * 12);
}

// Creates the item on first use, so only cells that were ever written hold items. The one-based
// addresses shift to Qt's zero-based indexes.
QTableWidgetItem* SimpleSheet::cell(int row, int column) {
    QTableWidgetItem* it = item(row - 1, column - 1);
    if (!it) {
        it = new QTableWidgetItem;
        setItem(row - 1, column - 1, it);
    }
    return it;
}

void SimpleSheet::setText(int row, int column, const QString& text) {
    QTableWidgetItem* it = cell(row, column);
    it->setData(Qt::DisplayRole, text);
    it->setData(Qt::UserRole, text);
    it->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void SimpleSheet::setNumber(int row, int column, double value) {
    QTableWidgetItem* it = cell(row, column);
    it->setData(Qt::DisplayRole, numberText(value));
    it->setData(Qt::UserRole, value);
    it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void SimpleSheet::clearRange(int row1, int column1, int row2, int column2) {
    // Bounding by the occupied block keeps a large range from visiting every one of the default
    // 10000 by 256 cells. takeItem hands ownership back, so delete frees the item and the cell
    // reads as empty.
    const int lastRow = std::min(row2, lastUsedRow());
    const int lastColumn = std::min(column2, lastUsedColumn());
    for (int r = row1; r <= lastRow; ++r)
        for (int c = column1; c <= lastColumn; ++c)
            delete takeItem(r - 1, c - 1);
}

QVariant SimpleSheet::cellValue(int row, int column) const {
    const QTableWidgetItem* it = item(row - 1, column - 1);
    return it ? it->data(Qt::UserRole) : QVariant();
}

QString SimpleSheet::cellText(int row, int column) const {
    const QTableWidgetItem* it = item(row - 1, column - 1);
    return it ? it->text() : QString();
}

// Scans from the bottom row up and returns at the first item it finds, so an empty sheet costs a
// full scan and gives 0.
int SimpleSheet::lastUsedRow() const {
    for (int r = rowCount(); r >= 1; --r)
        for (int c = 1; c <= columnCount(); ++c)
            if (item(r - 1, c - 1))
                return r;
    return 0;
}

int SimpleSheet::lastUsedColumn() const {
    int last = 0;
    const int rows = lastUsedRow();
    for (int r = 1; r <= rows; ++r)
        for (int c = columnCount(); c > last; --c)
            if (item(r - 1, c - 1)) {
                last = c;
                break;
            }
    return last;
}

bool SimpleSheet::saveXlsx(const QString& path, QString* error) const {
    auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    QTemporaryDir work;
    if (!work.isValid())
        return fail(QStringLiteral("无法创建临时文件夹：%1").arg(work.errorString()));
    const QString built = work.filePath(QStringLiteral("sheet.xlsx"));
    // libxlsxwriter builds the workbook at its own path in the temporary folder. It is then copied
    // to `path` through QSaveFile, so an existing target is replaced only after the whole workbook
    // is built.
    lxw_workbook* book = workbook_new(QFile::encodeName(built).constData());
    if (!book)
        return fail(QStringLiteral("无法创建工作簿"));
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    lxw_error result = LXW_NO_ERROR;
    const int rows = lastUsedRow();
    const int columns = lastUsedColumn();
    // The loops stop at the first write error. Double values are written as numbers, other
    // non-empty values as UTF-8 strings, and empty cells are skipped.
    for (int r = 1; r <= rows && result == LXW_NO_ERROR; ++r)
        for (int c = 1; c <= columns && result == LXW_NO_ERROR; ++c) {
            const QVariant v = cellValue(r, c);
            if (v.metaType().id() == QMetaType::Double)
                result =
                    worksheet_write_number(sheet, lxw_row_t(r - 1), lxw_col_t(c - 1), v.toDouble(), nullptr);
            else if (!v.toString().isEmpty())
                result = worksheet_write_string(sheet, lxw_row_t(r - 1), lxw_col_t(c - 1),
                                                v.toString().toUtf8().constData(), nullptr);
        }
    // workbook_close runs even after a write error because it frees the workbook. A write error is
    // reported ahead of a close error.
    const lxw_error closed = workbook_close(book);
    if (result != LXW_NO_ERROR)
        return fail(QString::fromUtf8(lxw_strerror(result)));
    if (closed != LXW_NO_ERROR)
        return fail(QString::fromUtf8(lxw_strerror(closed)));
    QFile file(built);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    QSaveFile target(path);
    if (!target.open(QIODevice::WriteOnly))
        return fail(target.errorString());
    const QByteArray bytes = file.readAll();
    if (target.write(bytes) != bytes.size() || !target.commit())
        return fail(target.errorString());
    return true;
}

void SimpleSheet::printPreview(const QString& title, FileDialogs* fileDialogs, Messages* messages) {
    GridSnapshot snapshot;
    snapshot.alternatingColours = false;
    const int rows = lastUsedRow();
    const int columns = lastUsedColumn();
    for (int c = 1; c <= columns; ++c) {
        GridSnapshot::Column column;
        // Row 1 supplies the titles, every column gets 8 characters of width, and the data rows
        // start at row 2.
        column.title = cellText(1, c);
        column.widthChars = 8;
        snapshot.columns << column;
    }
    for (int r = 2; r <= rows; ++r) {
        QStringList texts;
        for (int c = 1; c <= columns; ++c)
            texts << cellText(r, c);
        snapshot.rows << texts;
    }
    GridPrintOptions options;
    options.heading = title;
    options.orientation = QPageLayout::Landscape;
    showGridPrintPreview(this, snapshot, options, title, fileDialogs, messages);
}
