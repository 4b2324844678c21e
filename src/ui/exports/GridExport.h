#pragma once

#include "GridSnapshot.h"
#include "TextMeasure.h" // displayWidth

#include <QString>

#include <functional>

class Messages;
class Shell;

// Grid exports: what a grid shows, written as a spreadsheet, a web page or a
// tab-delimited text file. Every file is written under a temporary name and
// moved into place when complete, so a failed export never leaves half a file
// and never damages an earlier export of the same name.
//
// The writers return false and set *error (when given) to a short reason.

// An .xlsx workbook with one sheet: the title in row 1 (bold, larger, merged
// across the columns), the column titles (bold, shaded, bordered), the rows,
// then the footer row (bold). Cells of numeric columns whose text reads as a
// number are written as numbers with as many decimals as the text shows; all
// other cells as text. Column widths fit the content (the larger of the grid
// width and the widest text, Chinese characters counting two, plus two; at
// most 100), rows carry the grid's alternating band and per-row colours, and
// the panes are frozen under the column titles. The sheet prints on A4, one
// page wide, with the column titles on every page. An empty title leaves out
// the title row.
//
// `progress`, when given, hears of the rows written (every thousand and at
// the end) and stops the export by answering false: nothing is written then,
// the result is false and `error` is left empty.
using ExportProgress = std::function<bool(qsizetype done, qsizetype total)>;
bool writeGridXlsx(const GridSnapshot& grid, const QString& title, const QString& path,
                   QString* error = nullptr, const ExportProgress& progress = {});

// A UTF-8 HTML page: the title as a centred heading (left out when empty), then
// a table of the column titles, the rows and the footer row, with the grid's
// alternating band and row colours; numeric columns are right-aligned.
bool writeGridHtml(const GridSnapshot& grid, const QString& title, const QString& path,
                   QString* error = nullptr);

// Tab-delimited UTF-8 text with a byte-order mark and CR LF line ends: the
// column titles, then the rows, then the footer row. The mark lets spreadsheet
// programs and editors on Chinese systems recognise UTF-8 instead of guessing
// the local code page. Tabs and line breaks inside a value become spaces, so
// values need no quotes and read cleanly in an editor as well; only a value
// that itself begins with a double quote is quoted (the quotes inside doubled),
// so that importers do not take its quote for a field delimiter.
bool writeGridText(const GridSnapshot& grid, const QString& path, QString* error = nullptr);

// The sheet name for a title: the characters []:*?/\ removed, apostrophes at
// either end removed, cut to 31 characters; "Sheet1" when nothing is left.
QString xlsxSheetName(const QString& title);

// The window-level exports. Each writes its file into the process's current
// folder, replacing an earlier export of the same name, and opens it with the
// program the desktop associates with it. When the file cannot be written the
// reason is shown through Messages and the result is false. When it was
// written but nothing could open it, a warning names the file and the result
// is true. There is no message on success.
//
// ExportGridExcel writes baseName + ".xlsx" (characters not allowed in file
// names become "_") with the title on top of the sheet.
bool ExportGridExcel(const GridSnapshot& grid, const QString& title, const QString& baseName, Shell& shell,
                     Messages& messages);
// Writes "wwexporttest.html"; the title, when given, heads the page.
bool ExportGridHtml(const GridSnapshot& grid, Shell& shell, Messages& messages, const QString& title = {});
// Writes "wwexporttest.txt".
bool ExportGridText(const GridSnapshot& grid, Shell& shell, Messages& messages);
