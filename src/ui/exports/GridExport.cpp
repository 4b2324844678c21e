/*
 * Writes a GridSnapshot of column titles, text rows, an optional footer and row colours to an
 * Excel workbook, a web page or tab-separated text. The Export functions pick a file name in the
 * current directory and hand a writer to writeAndOpen. That helper reports failures through
 * Messages and opens the written file with Shell. The workbook is built by libxlsxwriter in
 * constant-memory mode inside a temporary folder, with cell formats shared through XlsxFormats.
 * Numeric columns are written as numbers where their text parses. A progress callback can stop the
 * export; the result is then false with an empty error, which writeAndOpen passes over silently.
 */
#include "GridExport.h"

#include "Messages.h"
#include "ProgressDialog.h"
#include "Shell.h"
#include "WholeFile.h"
#include "WidgetMessages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QStringBuilder>
#include <QTemporaryDir>
#include <QTextStream>

#include <memory>

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <tuple>

namespace {

// From this many rows on, an export to Excel shows its progress.
constexpr qsizetype kRowsWithProgress = 5000;

// Colours shared by the spreadsheet and the web page.
constexpr QRgb kTitleRowShade = 0xD9D9D9; // column titles
// The same three shades are used as solid fills in the workbook and as CSS backgrounds in the web
// page, so both exports look alike.
constexpr QRgb kFooterShade = 0xEDEDED;   // footer row
constexpr QRgb kBandShade = 0xF2F2F2;     // every other data row
// The cap is in characters, the unit that xlsxColumnWidths works in and worksheet_set_column
// takes.
constexpr int kMaxColumnWidth = 100;      // a long memo should not make a column wider than a screen
// utf8Cell cuts longer texts to this many UTF-16 units before they are written.
constexpr int kMaxCellText = 32767;       // the longest text a spreadsheet cell holds

// A row shorter than the column list reads as empty cells, so ragged rows still fill every column.
QString cell(const QStringList& row, qsizetype column) {
    return column < row.size() ? row.at(column) : QString();
}

// An invalid QColor means the row has no colour of its own.
QColor rowColour(const GridSnapshot& grid, qsizetype row) {
    return row < grid.rowColours.size() ? grid.rowColours.at(row) : QColor();
}

// A numeric column's text as a number: plain or with thousands separators,
// optionally signed, with a decimal point. Texts that would lose something as a
// number stay text: codes with leading zeros and more than 15 digits.
struct ParsedNumber {
    double value = 0;
    // Count of digits after the point, used to keep trailing zeros in the cell's number format.
    int decimals = 0;
    // True when the whole part used thousands separators; the number format then shows them too.
    bool grouped = false;
};

// Example: "1,234.50" gives sign "", whole "1,234" and fraction "50". The comma is removed, giving
// 1234; the significant digits "123450" are 6; value 1234.5, decimals 2, grouped. "+" alone or ""
// has neither part and is rejected.
std::optional<ParsedNumber> parseNumber(const QString& text) {
    static const QRegularExpression pattern(
        QStringLiteral(R"(^([-+]?)(\d{1,3}(?:,\d{3})+|\d+)?(?:\.(\d+))?$)"));
    const QRegularExpressionMatch m = pattern.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    QString whole = m.captured(2);
    const QString fraction = m.captured(3);
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    ParsedNumber n;
    n.grouped = whole.contains(u',');
    whole.remove(u',');
    // The leading-zero test runs after the commas are removed, so "0,123" is refused like "0123".
    // A lone "0" passes.
    if (whole.size() > 1 && whole.front() == u'0')
        return std::nullopt;
    QString significant = whole + fraction;
    // Leading zeros are not significant, so "0.000123" counts 3 digits. More than 15 cannot all be
    // held exactly by a double.
    while (significant.startsWith(u'0'))
        significant.remove(0, 1);
    if (significant.size() > 15)
        return std::nullopt;
    bool ok = false;
    // A canonical "sign whole.fraction" text is parsed in the C locale, so a missing part becomes
    // 0 and user locale settings cannot change the reading: "-.5" is read as "-0.5".
    n.value = QLocale::c().toDouble(m.captured(1) + (whole.isEmpty() ? QStringLiteral("0") : whole) + u'.' +
                                        (fraction.isEmpty() ? QStringLiteral("0") : fraction),
                                    &ok);
    if (!ok)
        return std::nullopt;
    n.decimals = int(fraction.size());
    return n;
}

// Example: grouped with 2 decimals gives "#,##0.00", so "1,234.50" still shows its separator and
// trailing zero. Ungrouped with no decimals gives "0".
QString numberFormat(const ParsedNumber& n) {
    QString format = n.grouped ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (n.decimals > 0)
        format += u'.' + QString(n.decimals, u'0');
    return format;
}

// Spreadsheet column widths: the larger of the grid's width in characters and
// the widest text of the column (its title included), plus a margin.
QList<int> xlsxColumnWidths(const GridSnapshot& grid) {
    // Example: widthChars 10, title width 4 and widest cell 20 give max 20, plus 2, so 22. Any
    // column reaching 98 or more is capped at 100.
    QList<int> widths;
    for (qsizetype c = 0; c < grid.columns.size(); ++c) {
        int w = std::max(grid.columns.at(c).widthChars, displayWidth(grid.columns.at(c).title));
        for (const QStringList& row : grid.rows)
            w = std::max(w, displayWidth(cell(row, c)));
        w = std::max(w, displayWidth(cell(grid.footer, c)));
        widths.append(std::min(w + 2, kMaxColumnWidth));
    }
    return widths;
}

// The formats of one workbook, made on first use. A cell's format follows from
// its part of the sheet, its alignment, its number format and its background.
class XlsxFormats {
public:
    enum class Part { Title, ColumnTitle, Body, Footer };

    explicit XlsxFormats(lxw_workbook* book) : m_book(book) {}

    // The key uses -1 as the background when hasBackground is false, so unshaded cells share one
    // format whatever background value is passed. The alpha byte is masked off, so colours
    // differing only in alpha also share one.
    lxw_format* get(Part part, bool right = false, const QString& numFormat = {}, QRgb background = 0,
                    bool hasBackground = false) {
        const auto key =
            std::make_tuple(int(part), right, numFormat, hasBackground ? int(background & 0xFFFFFF) : -1);
        auto found = m_formats.find(key);
        if (found != m_formats.end())
            return found->second;

        // A new format is added to the workbook only on the first request for a key; every later
        // request returns the same pointer.
        lxw_format* f = workbook_add_format(m_book);
        format_set_font_name(f, "宋体");
        format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
        switch (part) {
        case Part::Title:
            format_set_bold(f);
            format_set_font_size(f, 16);
            format_set_align(f, LXW_ALIGN_CENTER);
            break;
        case Part::ColumnTitle:
            format_set_bold(f);
            format_set_align(f, LXW_ALIGN_CENTER);
            break;
        case Part::Body:
            break;
        case Part::Footer:
            format_set_bold(f);
            break;
        }
        // The sheet title gets neither border nor right alignment and keeps its 16-point size.
        if (part != Part::Title) {
            format_set_font_size(f, 11);
            format_set_border(f, LXW_BORDER_THIN);
            format_set_border_color(f, 0x808080);
            if (right)
                format_set_align(f, LXW_ALIGN_RIGHT);
        }
        if (!numFormat.isEmpty())
            format_set_num_format(f, numFormat.toUtf8().constData());
        if (hasBackground) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, background & 0xFFFFFF);
        }
        m_formats.emplace(key, f);
        return f;
    }

private:
    lxw_workbook* m_book;
    std::map<std::tuple<int, bool, QString, int>, lxw_format*> m_formats;
};

QByteArray utf8Cell(const QString& text) {
    return text.left(kMaxCellText).toUtf8();
}

// Writes one cell: numbers where the column is numeric and the text reads as
// one, otherwise text; an empty text gets a formatted blank so that borders
// and shading stay continuous.
lxw_error writeCell(lxw_worksheet* sheet, XlsxFormats& formats, XlsxFormats::Part part, lxw_row_t r,
                    lxw_col_t c, const QString& text, bool numeric, QRgb background, bool hasBackground) {
    // Text that parseNumber accepts is written with a format that keeps its separators and
    // decimals.
    if (numeric) {
        if (const auto n = parseNumber(text))
            return worksheet_write_number(
                sheet, r, c, n->value, formats.get(part, true, numberFormat(*n), background, hasBackground));
        // A fraction the engine computed (0.1+0.2, 1/3, 1e-05) is still a
        // number, written in the general format; codes with leading zeros
        // and long digit strings stay text.
        static const QRegularExpression computed(
            QStringLiteral(R"(^[-+]?(0|[1-9]\d*)?(\.\d+)?([eE][-+]?\d+)?$)"));
        // Examples: "1e-05" fails parseNumber but matches here and has an 'e', so it is written as
        // a number. "0123" fails the pattern and stays text. "12345678901234567890" matches but
        // has no point or exponent, so it stays text.
        const QString trimmed = text.trimmed();
        if (computed.match(trimmed).hasMatch() &&
            (trimmed.contains(u'.') || trimmed.contains(u'e', Qt::CaseInsensitive))) {
            bool ok = false;
            const double value = QLocale::c().toDouble(trimmed, &ok);
            if (ok && std::isfinite(value))
                return worksheet_write_number(sheet, r, c, value,
                                              formats.get(part, true, {}, background, hasBackground));
        }
    }
    // numeric doubles as the right-alignment flag, so unparsed text in a numeric column still
    // lines up to the right.
    lxw_format* f = formats.get(part, numeric, {}, background, hasBackground);
    if (text.isEmpty())
        return worksheet_write_blank(sheet, r, c, f);
    return worksheet_write_string(sheet, r, c, utf8Cell(text).constData(), f);
}

bool buildXlsx(const GridSnapshot& grid, const QString& title, const QByteArray& file, QString* error,
               const ExportProgress& progress) {
    // The lambda stores the reason only when the caller gave somewhere to put it.
    auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    // Rows are written in order and streamed to a temporary file as they
    // come, so a list of many rows needs no more memory than one row: the
    // cells' texts are stored inline instead of in a shared table.
    const QByteArray temporary = QFile::encodeName(QDir::tempPath());
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    // temporary lives until this function returns, which is after every workbook_close here, so
    // the folder name stays valid for the library.
    options.tmpdir = const_cast<char*>(temporary.constData());
    lxw_workbook* book = workbook_new_opt(file.constData(), &options);
    if (!book)
        return fail(QStringLiteral("无法创建工作簿"));

    // The sheet name comes from xlsxSheetName, so it has no forbidden characters and is never
    // empty.
    const QByteArray sheetName = xlsxSheetName(title).toUtf8();
    lxw_worksheet* sheet = workbook_add_worksheet(book, sheetName.constData());
    if (!sheet) {
        workbook_close(book);
        return fail(QStringLiteral("无法创建工作表"));
    }
    XlsxFormats formats(book);
    const auto columnCount = lxw_col_t(grid.columns.size());
    lxw_error result = LXW_NO_ERROR;
    // Writing continues after a failed call; only the first error is kept and reported once the
    // workbook is closed.
    auto keep = [&result](lxw_error e) {
        if (result == LXW_NO_ERROR)
            result = e;
    };

    lxw_row_t r = 0;
    // With more than one column the title is merged across all of them so it centres over the
    // table. It is written before anything else because constant-memory mode needs rows in order.
    if (!title.isEmpty()) {
        const QByteArray text = utf8Cell(title);
        lxw_format* f = formats.get(XlsxFormats::Part::Title);
        if (columnCount > 1)
            keep(worksheet_merge_range(sheet, 0, 0, 0, columnCount - 1, text.constData(), f));
        else
            keep(worksheet_write_string(sheet, 0, 0, text.constData(), f));
        keep(worksheet_set_row(sheet, 0, 27, nullptr));
        ++r;
    }
    // titleRow is 0 without a title and 1 with one; the freeze and the print titles below both
    // depend on it.
    const lxw_row_t titleRow = r;
    for (lxw_col_t c = 0; c < columnCount; ++c)
        keep(worksheet_write_string(
            sheet, r, c, utf8Cell(grid.columns.at(c).title).constData(),
            formats.get(XlsxFormats::Part::ColumnTitle, false, {}, kTitleRowShade, true)));
    keep(worksheet_set_row(sheet, r, 18, nullptr));
    ++r;

    for (qsizetype i = 0; i < grid.rows.size(); ++i, ++r) {
        // Progress is checked every 1000 rows, never at row 0. Stopping closes the workbook and
        // clears the error, so the caller shows no message.
        if (progress && i % 1000 == 0 && i > 0 && !progress(i, grid.rows.size())) {
            workbook_close(book);
            if (error)
                error->clear();
            return false;
        }
        // A row's own colour wins over banding; with neither, shaded is false and the background
        // value is ignored by the format lookup.
        const QColor own = rowColour(grid, i);
        const bool banded = grid.alternatingColours && i % 2 == 1;
        const bool shaded = own.isValid() || banded;
        const QRgb background = own.isValid() ? own.rgb() : kBandShade;
        for (lxw_col_t c = 0; c < columnCount; ++c)
            keep(writeCell(sheet, formats, XlsxFormats::Part::Body, r, c, cell(grid.rows.at(i), c),
                           grid.columns.at(c).numeric, background, shaded));
    }
    if (!grid.footer.isEmpty()) {
        for (lxw_col_t c = 0; c < columnCount; ++c)
            keep(writeCell(sheet, formats, XlsxFormats::Part::Footer, r, c, cell(grid.footer, c),
                           grid.columns.at(c).numeric, kFooterShade, true));
        ++r;
    }

    // Widths are set from all texts, so a long memo can widen its column up to the cap.
    const QList<int> widths = xlsxColumnWidths(grid);
    int totalWidth = 0;
    for (lxw_col_t c = 0; c < columnCount; ++c) {
        keep(worksheet_set_column(sheet, c, c, widths.at(c), nullptr));
        totalWidth += widths.at(c);
    }
    // Everything up to the column titles stays in view while scrolling.
    worksheet_freeze_panes(sheet, titleRow + 1, 0);

    // Printing from the spreadsheet program: A4, one page wide, the column
    // titles on every page, page numbers at the foot.
    worksheet_set_paper(sheet, 9);
    // When the summed character widths exceed 110 the page is turned to landscape; the fit below
    // still shrinks the sheet to one page wide.
    if (totalWidth > 110)
        worksheet_set_landscape(sheet);
    // A height of 0 leaves the number of pages down unlimited.
    worksheet_fit_to_pages(sheet, 1, 0);
    keep(worksheet_repeat_rows(sheet, titleRow, titleRow));
    keep(worksheet_set_footer(sheet, "&C第 &P 页，共 &N 页"));

    // The properties struct takes a non-const char pointer, hence the mutable copy.
    QByteArray titleUtf8 = title.toUtf8();
    lxw_doc_properties properties{};
    properties.title = titleUtf8.data();
    keep(workbook_set_properties(book, &properties));

    // The workbook is closed even after an error. An error from writing is reported before one
    // from closing.
    const lxw_error closed = workbook_close(book);
    if (result != LXW_NO_ERROR)
        return fail(QString::fromUtf8(lxw_strerror(result)));
    if (closed != LXW_NO_ERROR)
        return fail(QString::fromUtf8(lxw_strerror(closed)));
    return true;
}

// Example: kTitleRowShade gives "#d9d9d9"; the alpha byte is masked off and the hex is padded to
// six digits.
QString htmlColour(QRgb rgb) {
    return QStringLiteral("#%1").arg(rgb & 0xFFFFFF, 6, 16, QChar(u'0'));
}

// CRLF becomes a single space first, so it does not turn into two. Tabs and line breaks would
// split a field or a record. A field starting with a quote is quoted and its quotes doubled: "a"b
// becomes """a""b".
QString cleanTextField(QString value) {
    value.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (QChar& ch : value) {
        if (ch == u'\t' || ch == u'\r' || ch == u'\n')
            ch = u' ';
    }
    if (value.startsWith(u'"'))
        value = u'"' + value.replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
    return value;
}

// Every line gets exactly columnCount fields, short rows padded with empty ones, so columns stay
// aligned.
QString textLine(const QStringList& fields, qsizetype columnCount) {
    QStringList out;
    out.reserve(columnCount);
    for (qsizetype c = 0; c < columnCount; ++c)
        out << cleanTextField(cell(fields, c));
    return out.join(u'\t');
}

// Example: "a/b." becomes "a_b": the slash is replaced and the trailing dot dropped. A name left
// empty falls back to "导出".
QString fileBaseName(QString name) {
    static const QRegularExpression unsafe(QStringLiteral(R"([\\/:*?"<>|\x00-\x1f])"));
    name.replace(unsafe, QStringLiteral("_"));
    name = name.trimmed();
    while (name.endsWith(u'.'))
        name.chop(1);
    return name.isEmpty() ? QStringLiteral("导出") : name;
}

// The file name is resolved against the current directory. The writer reports failure through
// reason; an empty reason means the user stopped it.
bool writeAndOpen(const QString& fileName, Shell& shell, Messages& messages,
                  const std::function<bool(const QString&, QString*)>& write) {
    const QString path = QDir::current().absoluteFilePath(fileName);
    QString reason;
    if (!write(path, &reason)) {
        // Stopped by the user: nothing to say.
        if (!reason.isEmpty())
            messages.error(QStringLiteral("无法写入文件 %1：%2").arg(QDir::toNativeSeparators(path), reason));
        return false;
    }
    // The export still counts as done when no program opens the file; the user only gets a warning
    // with its path.
    if (!shell.openFile(path))
        messages.warning(QStringLiteral("文件已保存为 %1，但没有找到可以打开它的程序。")
                             .arg(QDir::toNativeSeparators(path)));
    return true;
}

} // namespace

// Brackets, colon, star, question mark and slashes are removed, and apostrophes are stripped from
// both ends. The name is cut to 31 UTF-16 units without splitting a surrogate pair. A name left
// blank becomes "Sheet1".
QString xlsxSheetName(const QString& title) {
    QString name = title;
    static const QRegularExpression forbidden(QStringLiteral(R"([\[\]:*?/\\])"));
    name.remove(forbidden);
    while (name.startsWith(u'\''))
        name.remove(0, 1);
    while (name.endsWith(u'\''))
        name.chop(1);
    if (name.size() > 31) {
        name.truncate(31);
        if (name.back().isHighSurrogate())
            name.chop(1);
        while (name.endsWith(u'\''))
            name.chop(1);
    }
    return name.trimmed().isEmpty() ? QStringLiteral("Sheet1") : name;
}

bool writeGridXlsx(const GridSnapshot& grid, const QString& title, const QString& path, QString* error,
                   const ExportProgress& progress) {
    // The library writes straight to a named file, so the workbook is built in
    // a private folder and then moved into place whole.
    QTemporaryDir work;
    if (!work.isValid()) {
        if (error)
            *error = QStringLiteral("无法创建临时文件夹：%1").arg(work.errorString());
        return false;
    }
    const QString built = work.filePath(QStringLiteral("grid.xlsx"));
    if (!buildXlsx(grid, title, QFile::encodeName(built), error, progress))
        return false;
    // A last call with the full count lets the progress dialog reach its end and gives a final
    // chance to stop before the file is written.
    if (progress && !progress(grid.rows.size(), grid.rows.size())) {
        if (error)
            error->clear();
        return false;
    }
    QFile file(built);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // The built bytes are read back and written to the target in one call; QTemporaryDir removes
    // the work folder on return.
    return writeWholeFile(path, file.readAll(), error);
}

// The whole page is built in memory and then written as UTF-8. Titles and cells are HTML-escaped,
// and line breaks in cells become <br>.
bool writeGridHtml(const GridSnapshot& grid, const QString& title, const QString& path, QString* error) {
    const qsizetype columnCount = grid.columns.size();
    QString html;
    QTextStream out(&html);
    out << "<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n<meta charset=\"utf-8\">\n<title>"
        << (title.isEmpty() ? QStringLiteral("导出数据") : title.toHtmlEscaped()) << "</title>\n"
        << "<style>\n"
           "body { font-family: \"宋体\", SimSun, \"Noto Serif CJK SC\", serif; font-size: 10.5pt; margin: "
           "16px; }\n"
           "h1 { font-family: \"黑体\", SimHei, \"Noto Sans CJK SC\", sans-serif; font-size: 16pt; "
           "text-align: center; }\n"
           "table { border-collapse: collapse; margin: 0 auto; }\n"
           "th, td { border: 1px solid #808080; padding: 2px 6px; white-space: nowrap; }\n"
           "thead th { background: "
        << htmlColour(kTitleRowShade)
        << "; }\n"
           "tr.band { background: "
        << htmlColour(kBandShade)
        << "; }\n"
           "tfoot td { font-weight: bold; background: "
        << htmlColour(kFooterShade)
        << "; }\n"
           ".num { text-align: right; }\n"
           "</style>\n</head>\n<body>\n";
    if (!title.isEmpty())
        out << "<h1>" << title.toHtmlEscaped() << "</h1>\n";
    out << "<table>\n<thead>\n<tr>";
    for (const auto& column : grid.columns)
        out << "<th>" << column.title.toHtmlEscaped() << "</th>";
    out << "</tr>\n</thead>\n<tbody>\n";

    auto cells = [&](const QStringList& row) {
        for (qsizetype c = 0; c < columnCount; ++c) {
            out << (grid.columns.at(c).numeric ? "<td class=\"num\">" : "<td>");
            out << cell(row, c).toHtmlEscaped().replace(u'\n', QStringLiteral("<br>")) << "</td>";
        }
    };
    for (qsizetype i = 0; i < grid.rows.size(); ++i) {
        const QColor own = rowColour(grid, i);
        out << "<tr";
        if (grid.alternatingColours && i % 2 == 1)
            out << " class=\"band\"";
        // An inline style overrides the band class, matching the workbook, where a row's own
        // colour wins.
        if (own.isValid())
            out << " style=\"background: " << htmlColour(own.rgb()) << "\"";
        out << '>';
        cells(grid.rows.at(i));
        out << "</tr>\n";
    }
    out << "</tbody>\n";
    if (!grid.footer.isEmpty()) {
        out << "<tfoot>\n<tr>";
        cells(grid.footer);
        out << "</tr>\n</tfoot>\n";
    }
    out << "</table>\n</body>\n</html>\n";
    out.flush();
    return writeWholeFile(path, html.toUtf8(), error);
}

// The output is a tab-separated text file: a UTF-8 byte-order mark, the titles line, the data rows
// and the footer if there is one. Every line, the last included, ends in CRLF.
bool writeGridText(const GridSnapshot& grid, const QString& path, QString* error) {
    const qsizetype columnCount = grid.columns.size();
    QStringList titles;
    for (const auto& column : grid.columns)
        titles << column.title;
    QStringList lines;
    lines << textLine(titles, columnCount);
    for (const QStringList& row : grid.rows)
        lines << textLine(row, columnCount);
    if (!grid.footer.isEmpty())
        lines << textLine(grid.footer, columnCount);
    QByteArray bytes("\xEF\xBB\xBF");
    bytes += lines.join(QStringLiteral("\r\n")).toUtf8();
    bytes += "\r\n";
    return writeWholeFile(path, bytes, error);
}

bool ExportGridExcel(const GridSnapshot& grid, const QString& title, const QString& baseName, Shell& shell,
                     Messages& messages) {
    // A long list shows how far the export has come and may be stopped.
    std::unique_ptr<ProgressDialog> dialog;
    ExportProgress progress;
    // Below kRowsWithProgress rows, progress stays empty and buildXlsx skips its checks entirely.
    if (grid.rows.size() >= kRowsWithProgress) {
        dialog =
            std::make_unique<ProgressDialog>(messages, QStringLiteral("导出到Excel"), int(grid.rows.size()),
                                             QStringLiteral("确实要停止导出吗？"), DialogParent());
        dialog->show();
        // The callback captures dialog by reference, which stays alive until this function returns
        // after the write. What advance returns decides whether the export goes on.
        progress = [&dialog](qsizetype done, qsizetype) { return dialog->advance(int(done)); };
    }
    return writeAndOpen(fileBaseName(baseName) + QStringLiteral(".xlsx"), shell, messages,
                        [&](const QString& path, QString* error) {
                            return writeGridXlsx(grid, title, path, error, progress);
                        });
}

// The web page always goes to the same fixed name in the current directory.
bool ExportGridHtml(const GridSnapshot& grid, Shell& shell, Messages& messages, const QString& title) {
    return writeAndOpen(
        QStringLiteral("wwexporttest.html"), shell, messages,
        [&](const QString& path, QString* error) { return writeGridHtml(grid, title, path, error); });
}

// The text export likewise uses one fixed name in the current directory.
bool ExportGridText(const GridSnapshot& grid, Shell& shell, Messages& messages) {
    return writeAndOpen(
        QStringLiteral("wwexporttest.txt"), shell, messages,
        [&](const QString& path, QString* error) { return writeGridText(grid, path, error); });
}
