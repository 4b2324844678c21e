/*
 * Lays a grid snapshot out on printer pages and paints it, writes any painted document to a PDF
 * file, and shows one in a print preview that can also save a PDF. GridPrinter::print builds a
 * PrintJob. Its constructor measures the page bands, column widths and picture against the device,
 * then splits the rows into one slice per page; paintPage draws one slice. printToPdf and
 * showPrintPreview accept any PagePainter, and the grid functions only wrap a GridPrinter in one.
 * Both send PDF output through the text correction. The font helpers choose installed Chinese
 * faces once per process and put a Latin face in front of them.
 */
#include "GridPrinter.h"

#include "FileDialogs.h"
#include "Messages.h"
#include "PdfTextLayer.h"
#include "WidgetMessages.h"
#include "WindowCatalogue.h"

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageRanges>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QToolBar>

#include <algorithm>
#include <cmath>

namespace {

// Fills for the column-title row, the alternating band and the footer row, and the colours of the
// inner grid lines and the outer frame.
const QColor kTitleShade(0xE4, 0xE4, 0xE4);
const QColor kBandShade(0xF3, 0xF3, 0xF3);
const QColor kFooterShade(0xEC, 0xEC, 0xEC);
const QColor kInnerLine(0x60, 0x60, 0x60);
const QColor kOuterLine(0x00, 0x00, 0x00);

constexpr double kBodyPoints = 9;     // grid text
constexpr double kPageTextPoints = 9; // page header and footer
constexpr int kLongTextChars = 40;    // longer cell texts may be shortened rather than widen their column

// ---- Fonts ---------------------------------------------------------------

bool hasChinese(const QString& family) {
    return QFontDatabase::writingSystems(family).contains(QFontDatabase::SimplifiedChinese);
}

// The installed families by name; a family offered by several foundries is
// listed as "Name [foundry]".
QStringList installedFamilies() {
    QStringList names;
    for (const QString& family : QFontDatabase::families()) {
        // A name such as "Arial [Monotype]" is cut at " [" so candidates match by plain name; a
        // name beginning with " [" (index 0) is kept whole.
        const qsizetype foundry = family.indexOf(QStringLiteral(" ["));
        names << (foundry > 0 ? family.left(foundry) : family);
    }
    return names;
}

// The first candidate that is installed and has Chinese glyphs, else empty.
QString firstChineseFamily(const QStringList& candidates) {
    const QStringList installed = installedFamilies();
    for (const QString& name : candidates) {
        // The name must be installed, compared case-insensitively, and must also report Simplified
        // Chinese, so an installed Latin-only face with a matching name is passed over.
        if (installed.contains(name, Qt::CaseInsensitive) && hasChinese(name))
            return name;
    }
    return {};
}

QString sansFamily() {
    // Worked out on the first call and kept for the process: the named candidates in order, else
    // the first family the database lists for Simplified Chinese, else the application font's
    // family.
    static const QString family = [] {
        const QString found =
            firstChineseFamily({QStringLiteral("SimHei"), QStringLiteral("黑体"),
                                QStringLiteral("Microsoft YaHei"), QStringLiteral("微软雅黑"),
                                QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Source Han Sans SC"),
                                QStringLiteral("Source Han Sans CN"), QStringLiteral("WenQuanYi Micro Hei"),
                                QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("Droid Sans Fallback")});
        if (!found.isEmpty())
            return found;
        const QStringList any = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
        return any.isEmpty() ? QGuiApplication::font().family() : any.first();
    }();
    return family;
}

QString serifFamily() {
    static const QString family = [] {
        const QString found =
            firstChineseFamily({QStringLiteral("SimSun"), QStringLiteral("宋体"), QStringLiteral("NSimSun"),
                                QStringLiteral("新宋体"), QStringLiteral("Noto Serif CJK SC"),
                                QStringLiteral("Source Han Serif SC"), QStringLiteral("Source Han Serif CN"),
                                QStringLiteral("AR PL UMing CN")});
        // Falling back to the sans choice means the grid still gets a face with Chinese glyphs
        // when no serif candidate is installed.
        return found.isEmpty() ? sansFamily() : found;
    }();
    return family;
}

QString firstInstalled(const QStringList& candidates) {
    const QStringList installed = installedFamilies();
    for (const QString& name : candidates) {
        if (installed.contains(name, Qt::CaseInsensitive))
            return name;
    }
    return {};
}

// Letters and digits print in a Latin face placed before the Chinese one, as
// Chinese office documents do (宋体 with Times New Roman). It also keeps PDF
// text searchable: the OpenType Chinese faces swap digits after Latin letters
// for alternate glyphs that the PDF writer cannot map back to characters.
QStringList withLatinFace(const QString& chinese, bool sans) {
    // Both lookups run once and stay cached; either is empty when no candidate is installed, and
    // then only the Chinese face is used.
    static const QString latinSerif =
        firstInstalled({QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"),
                        QStringLiteral("Nimbus Roman"), QStringLiteral("DejaVu Serif")});
    static const QString latinSans =
        firstInstalled({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                        QStringLiteral("Nimbus Sans"), QStringLiteral("DejaVu Sans")});
    const QString& latin = sans ? latinSans : latinSerif;
    // Order matters: Qt takes each glyph from the first listed family that has it, so letters and
    // digits come from the Latin face and Chinese characters from the second family.
    return latin.isEmpty() ? QStringList{chinese} : QStringList{latin, chinese};
}

bool isSansName(const QString& family) {
    static const QStringList sans{QStringLiteral("黑体"),     QStringLiteral("SimHei"),
                                  QStringLiteral("微软雅黑"), QStringLiteral("Microsoft YaHei"),
                                  QStringLiteral("幼圆"),     QStringLiteral("YouYuan")};
    // Matches the listed names or any family containing "Sans" or "Hei", so "Noto Sans CJK SC" and
    // "WenQuanYi Micro Hei" both count as sans.
    return sans.contains(family, Qt::CaseInsensitive) ||
           family.contains(QStringLiteral("Sans"), Qt::CaseInsensitive) ||
           family.contains(QStringLiteral("Hei"), Qt::CaseInsensitive);
}

bool isHeiti(const QString& family) {
    return family == QStringLiteral("黑体") ||
           family.compare(QStringLiteral("SimHei"), Qt::CaseInsensitive) == 0;
}

bool canShowChinese(const QFont& font) {
    // A font set only through family() has an empty families() list, so its single family is
    // checked instead.
    const QStringList families = font.families().isEmpty() ? QStringList{font.family()} : font.families();
    return std::any_of(families.begin(), families.end(), [](const QString& f) { return hasChinese(f); });
}

// ---- Texts ---------------------------------------------------------------

QString oneLine(QString text) {
    // Tabs and line breaks become spaces so every cell paints and elides on a single line.
    for (QChar& ch : text) {
        if (ch == u'\t' || ch == u'\r' || ch == u'\n')
            ch = u' ';
    }
    return text;
}

QString withPageNumbers(QString text, int page, int pages) {
    // Callers pass a 1-based page number; on page 2 of 3 the default footer centre becomes "第 2
    // 页，共 3 页".
    text.replace(QStringLiteral("&[Pages]"), QString::number(pages));
    text.replace(QStringLiteral("&[Page]"), QString::number(page));
    return text;
}

QString cellText(const QStringList& row, qsizetype column) {
    // A row shorter than the column list yields empty cells instead of reading past its end.
    return column < row.size() ? oneLine(row.at(column)) : QString();
}

// ---- Layout and painting ------------------------------------------------

// One page's share of the grid: a run of rows and possibly the footer row
// and the picture under the table.
struct Slice {
    // first indexes grid.rows and count is the number of rows on the page, the footer row not
    // included.
    qsizetype first = 0;
    qsizetype count = 0;
    bool footer = false;
    bool picture = false;
};

// Lays the grid out for one device and paints its pages. Page positions are in
// device pixels; the table is laid out in pixels at full size ("table units")
// and painted under a scale that fits it to the page width.
class PrintJob {
public:
    PrintJob(const GridSnapshot& grid, const GridPrintOptions& options, QPaintDevice* device)
        : m_grid(grid), m_options(options), m_dpi(device->logicalDpiY()), m_pageWidth(device->width()),
          m_pageHeight(device->height()) {
        // The grid font is the Chinese serif face behind a Latin serif face. The bold and
        // page-text fonts are copied from it; the heading goes through chineseFont.
        m_body.setFamilies(withLatinFace(serifFamily(), false));
        m_body.setPointSizeF(kBodyPoints);
        m_bold = m_body;
        m_bold.setBold(true);
        m_pageText = m_body;
        m_pageText.setPointSizeF(kPageTextPoints);
        m_heading = GridPrinter::chineseFont(options.headingFont);

        // The order matters. tableRoom needs the band heights, measurePicture and paginate need
        // m_scale, and paginate chooses its mode from m_pictureHeight.
        measurePage(device);
        measureTable(device);
        measurePicture();
        paginate();
    }

    int pageCount() const { return int(m_slices.size()); }

    void paintPage(QPainter& p, int index) const {
        const int pages = pageCount();
        p.save();
        p.setPen(Qt::black);
        double y = 0;
        // The heading appears on the first page only. These offsets must equal tableTop(), which
        // paginate used to size each slice.
        if (index == 0 && m_headingHeight > 0) {
            p.setFont(m_heading);
            p.drawText(QRectF(0, 0, m_pageWidth, m_headingHeight),
                       Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, m_options.heading);
            y += m_headingHeight + mm(3);
        }
        if (m_headerHeight > 0) {
            const QRectF band(0, y, m_pageWidth, m_headerHeight);
            p.setFont(m_pageText);
            drawBandTexts(p, band, m_options.headerLeft, m_options.headerCentre, m_options.headerRight,
                          index + 1, pages, Qt::AlignBottom);
            y += m_headerHeight + mm(1.5);
        }
        const Slice& slice = m_slices.at(index);
        if (!m_grid.columns.isEmpty()) {
            p.save();
            p.translate(0, y);
            // Translating and then scaling maps table units onto device pixels from the current y;
            // paintTable divides its pen widths by the same scale.
            p.scale(m_scale, m_scale);
            paintTable(p, slice);
            p.restore();
            // The table height is converted to device pixels through the scale; the picture gap is
            // already in device pixels.
            y += tableHeight(slice) * m_scale + kPictureGapMm * m_dpi / 25.4;
        }
        if (slice.picture) {
            p.save();
            // Saving and restoring the painter keeps any state the callback changes from affecting
            // the page footer drawn next.
            m_options.picture(p, QRectF(0, y, m_pageWidth, m_pictureHeight));
            p.restore();
        }
        if (m_footerHeight > 0) {
            // The footer band is anchored to the bottom of the page, however little the page
            // holds.
            const QRectF band(0, m_pageHeight - m_footerHeight, m_pageWidth, m_footerHeight);
            p.setFont(m_pageText);
            drawBandTexts(p, band, m_options.footerLeft, m_options.footerCentre, m_options.footerRight,
                          index + 1, pages, Qt::AlignTop);
        }
        p.restore();
    }

private:
    static constexpr double kPictureGapMm = 4;

    // Converts through the vertical logical DPI for both axes. At 1200 dpi, mm(3) = 3 × 1200 /
    // 25.4 ≈ 141.7 pixels.
    double mm(double millimetres) const { return millimetres * m_dpi / 25.4; }

    static double textHeight(const QFontMetricsF& fm, const QString& text, double width, int flags) {
        if (text.isEmpty())
            return 0;
        // The width bounds the wrapping and a height of 1e7 leaves it effectively unbounded, so
        // the full wrapped height is reported. An empty text gives 0, which drops its band and gap
        // through the > 0 checks.
        return fm.boundingRect(QRectF(0, 0, width, 1e7), flags, text).height();
    }

    void measurePage(QPaintDevice* device) {
        // The heading wraps within the page width, so a long heading takes several lines and
        // pushes the first page's table further down.
        if (!m_options.heading.isEmpty())
            m_headingHeight = textHeight(QFontMetricsF(m_heading, device), m_options.heading, m_pageWidth,
                                         Qt::AlignHCenter | Qt::TextWordWrap);
        const QFontMetricsF fm(m_pageText, device);
        // Page numbers are measured at their widest, "&[Pages]" standing in for both.
        auto bandHeight = [&](const QString& left, const QString& centre, const QString& right) {
            double h = 0;
            // A band is as tall as the tallest of its three texts; without word wrap, only "\n"
            // splits a text into lines.
            for (const QString& text : {left, centre, right})
                h = std::max(h, textHeight(fm, text, m_pageWidth, Qt::AlignLeft));
            return h;
        };
        m_headerHeight = bandHeight(m_options.headerLeft, m_options.headerCentre, m_options.headerRight);
        m_footerHeight = bandHeight(m_options.footerLeft, m_options.footerCentre, m_options.footerRight);
    }

    void measureTable(QPaintDevice* device) {
        const QFontMetricsF body(m_body, device);
        const QFontMetricsF bold(m_bold, device);
        m_padX = mm(1.2);
        // Each body row gets 0.9 mm of padding above and below; the bold title row gets 1.2 mm.
        m_rowHeight = body.height() + 2 * mm(0.9);
        m_titleHeight = bold.height() + 2 * mm(1.2);

        const double digit = body.horizontalAdvance(u'0');
        double natural = 0;
        for (qsizetype c = 0; c < m_grid.columns.size(); ++c) {
            const GridSnapshot::Column& column = m_grid.columns.at(c);
            // With widthChars 10 and a 6 px digit, cap = max(10, 40) × 6 = 240. A 400 px cell text
            // counts as 240 and is elided when painted. Titles and the widthChars width are never
            // capped.
            const double cap = std::max(column.widthChars, kLongTextChars) * digit;
            double w = std::max(column.widthChars * digit, bold.horizontalAdvance(oneLine(column.title)));
            for (const QStringList& row : m_grid.rows)
                w = std::max(w, std::min(cap, body.horizontalAdvance(cellText(row, c))));
            w = std::max(w, std::min(cap, bold.horizontalAdvance(cellText(m_grid.footer, c))));
            // Padding goes on both sides, plus 0.3 mm for the grid line.
            m_widths.append(w + 2 * m_padX + mm(0.3));
            natural += m_widths.last();
        }
        // With no columns the width list stays empty and m_scale stays 1.
        if (natural <= 0)
            return;
        // Narrower than the page: the columns share out the rest. Wider: the
        // table, text and all, is scaled down to the page width.
        if (natural <= m_pageWidth) {
            // Example: a natural width of 800 on a 1000 px page multiplies every column by 1.25.
            // At 2000 the columns keep their widths and m_scale becomes 0.5.
            for (double& w : m_widths)
                w *= m_pageWidth / natural;
        } else {
            m_scale = m_pageWidth / natural;
        }
    }

    // The picture's height: as asked, but leaving room on a first page for
    // the column titles, a row and the footer row; none when there is no
    // room at all.
    void measurePicture() {
        if (!m_options.picture)
            return;
        // Works in device pixels: tableRoom is in table units, so it is multiplied back by the
        // scale. A result under 10 mm becomes 0, which sends paginate to the plain mode.
        const double tableRows = m_grid.columns.isEmpty() ? 0 : (m_titleHeight + 2 * m_rowHeight) * m_scale;
        const double most = tableRoom(0) * m_scale - tableRows - mm(kPictureGapMm);
        m_pictureHeight = std::min(mm(m_options.pictureHeightMm), most);
        if (m_pictureHeight < mm(10))
            m_pictureHeight = 0;
    }

    // The painted height of a page's share of the table, in table units.
    double tableHeight(const Slice& slice) const {
        return m_titleHeight + (slice.count + (slice.footer ? 1 : 0)) * m_rowHeight;
    }

    // Must mirror the vertical steps of paintPage, or the slices would not fit the space actually
    // left on each page.
    double tableTop(int page) const {
        double top = 0;
        if (page == 0 && m_headingHeight > 0)
            top += m_headingHeight + mm(3);
        if (m_headerHeight > 0)
            top += m_headerHeight + mm(1.5);
        return top;
    }

    // Leaves room for the footer band plus 2 mm, then divides by the scale to get table units:
    // 1000 px of room at scale 0.5 gives 2000 units.
    double tableRoom(int page) const {
        const double bottom = m_footerHeight > 0 ? m_footerHeight + mm(2) : 0;
        return (m_pageHeight - tableTop(page) - bottom) / m_scale;
    }

    // Fills pages with rows; the footer row follows the last row and never
    // stands alone on a page when the last row can keep it company.
    void paginate() {
        // Without columns there is a single page holding the picture, or nothing but the page
        // bands.
        if (m_grid.columns.isEmpty()) {
            m_slices.append(Slice{0, 0, false, m_pictureHeight > 0});
            return;
        }
        if (m_pictureHeight > 0) {
            paginateWithPicture();
            return;
        }
        const qsizetype rows = m_grid.rows.size();
        bool footerPlaced = m_grid.footer.isEmpty();
        qsizetype next = 0;
        for (int page = 0;; ++page) {
            const double room = tableRoom(page) - m_titleHeight;
            // The 1e-9 lets an exact fit survive rounding. At least one row goes on each page,
            // even one too short for it, so the loop always advances.
            const qsizetype fit = std::max<qsizetype>(1, qsizetype(std::floor(room / m_rowHeight + 1e-9)));
            const qsizetype remaining = rows - next;
            Slice slice{next, std::min(remaining, fit), false};
            // Trace with 10 rows, fit 4 and a footer: 4, 4, then 2 rows plus the footer. With 8
            // rows the second page has exactly 4 left, so it takes 3 and the last row goes on with
            // the footer.
            if (remaining <= fit && !footerPlaced) {
                if (remaining < fit) {
                    slice.footer = true;
                    footerPlaced = true;
                } else if (remaining > 1) {
                    slice.count = remaining - 1;
                }
            }
            next += slice.count;
            m_slices.append(slice);
            // With no rows and a footer, the first page has 0 < fit and gets the footer alone.
            // With no rows and no footer, one page shows only the column titles.
            if (next >= rows && footerPlaced)
                break;
        }
    }

    // As paginate(), the last page also holding the picture: rows move on to
    // a further page until what is left of them, the footer row and the
    // picture fit on one page together, at least one row with the picture.
    void paginateWithPicture() {
        const qsizetype rows = m_grid.rows.size();
        const qsizetype footerRows = m_grid.footer.isEmpty() ? 0 : 1;
        const double pictureRoom = (m_pictureHeight + mm(kPictureGapMm)) / m_scale;
        qsizetype next = 0;
        for (int page = 0;; ++page) {
            const double room = tableRoom(page) - m_titleHeight;
            const qsizetype fit = std::max<qsizetype>(1, qsizetype(std::floor(room / m_rowHeight + 1e-9)));
            // Can be zero or negative; this page then cannot hold the picture, and the rows
            // continue on a further page.
            const qsizetype fitWithPicture = qsizetype(std::floor((room - pictureRoom) / m_rowHeight + 1e-9));
            const qsizetype remaining = rows - next;
            if (remaining + footerRows <= fitWithPicture) {
                m_slices.append(Slice{next, remaining, footerRows > 0, true});
                break;
            }
            // Holds back at least one row for the picture page. Trace with 10 rows, fit 6 and
            // fitWithPicture 2: 6 rows, then 3, then 1 row with the picture.
            const qsizetype count = std::min(fit, std::max<qsizetype>(remaining - 1, 1));
            m_slices.append(Slice{next, std::min(count, remaining), false, false});
            next += std::min(count, remaining);
        }
    }

    void drawBandTexts(QPainter& p, const QRectF& band, const QString& left, const QString& centre,
                       const QString& right, int page, int pages, Qt::Alignment vertical) const {
        // Each text is drawn across the full band with its own horizontal alignment, after its
        // page placeholders are filled.
        p.drawText(band, Qt::AlignLeft | vertical, withPageNumbers(left, page, pages));
        p.drawText(band, Qt::AlignHCenter | vertical, withPageNumbers(centre, page, pages));
        p.drawText(band, Qt::AlignRight | vertical, withPageNumbers(right, page, pages));
    }

    void drawRow(QPainter& p, const QStringList& texts, double y, double height, const QFont& font,
                 bool titles) const {
        p.setFont(font);
        const QFontMetricsF fm(font, p.device());
        double x = 0;
        for (qsizetype c = 0; c < m_widths.size(); ++c) {
            const double w = m_widths.at(c);
            const QRectF box(x + m_padX, y, w - 2 * m_padX, height);
            // Texts wider than the padded box are cut with an ellipsis in the row's own font; this
            // is where cap-limited columns shorten long texts.
            const QString text = fm.elidedText(cellText(texts, c), Qt::ElideRight, box.width());
            Qt::Alignment align = Qt::AlignVCenter;
            if (titles)
                align |= Qt::AlignHCenter;
            else
                align |= m_grid.columns.at(c).numeric ? Qt::AlignRight : Qt::AlignLeft;
            p.drawText(box, align, text);
            x += w;
        }
    }

    void paintTable(QPainter& p, const Slice& slice) const {
        double tableWidth = 0;
        for (double w : m_widths)
            tableWidth += w;

        QStringList titles;
        for (const auto& column : m_grid.columns)
            titles << column.title;
        // The title row is shaded across the table's full width before its texts are drawn.
        p.fillRect(QRectF(0, 0, tableWidth, m_titleHeight), kTitleShade);
        drawRow(p, titles, 0, m_titleHeight, m_bold, true);

        double y = m_titleHeight;
        QList<double> rules{y};
        for (qsizetype i = slice.first; i < slice.first + slice.count; ++i) {
            // A valid row colour takes precedence over banding. The band follows odd indices of
            // the whole grid, so it continues unbroken across pages.
            const QColor own = i < m_grid.rowColours.size() ? m_grid.rowColours.at(i) : QColor();
            if (own.isValid())
                p.fillRect(QRectF(0, y, tableWidth, m_rowHeight), own);
            else if (m_grid.alternatingColours && i % 2 == 1)
                p.fillRect(QRectF(0, y, tableWidth, m_rowHeight), kBandShade);
            drawRow(p, m_grid.rows.at(i), y, m_rowHeight, m_body, false);
            y += m_rowHeight;
            rules.append(y);
        }
        const double footerTop = y;
        if (slice.footer) {
            p.fillRect(QRectF(0, y, tableWidth, m_rowHeight), kFooterShade);
            drawRow(p, m_grid.footer, y, m_rowHeight, m_bold, false);
            y += m_rowHeight;
        }

        // Grid lines keep their printed thickness whatever the table's scale.
        p.setBrush(Qt::NoBrush);
        // Dividing by the scale keeps the printed width at 0.12 mm: at scale 0.5 the pen is 0.24
        // table units.
        p.setPen(QPen(kInnerLine, mm(0.12) / m_scale));
        for (double rule : rules)
            p.drawLine(QPointF(0, rule), QPointF(tableWidth, rule));
        double x = 0;
        // Only the lines between columns are drawn here; the outer edges come from the frame.
        for (qsizetype c = 0; c + 1 < m_widths.size(); ++c) {
            x += m_widths.at(c);
            p.drawLine(QPointF(x, 0), QPointF(x, y));
        }
        p.setPen(QPen(kOuterLine, mm(0.25) / m_scale));
        p.drawLine(QPointF(0, m_titleHeight), QPointF(tableWidth, m_titleHeight));
        if (slice.footer)
            p.drawLine(QPointF(0, footerTop), QPointF(tableWidth, footerTop));
        // The frame is the thickest line; square caps and miter joins close its corners.
        p.setPen(QPen(kOuterLine, mm(0.35) / m_scale, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.drawRect(QRectF(0, 0, tableWidth, y));
    }

    const GridSnapshot& m_grid;
    const GridPrintOptions& m_options;
    double m_dpi;
    double m_pageWidth;
    double m_pageHeight;
    QFont m_body, m_bold, m_pageText, m_heading;

    double m_headingHeight = 0;
    double m_headerHeight = 0;
    double m_footerHeight = 0;

    QList<double> m_widths; // table units
    double m_scale = 1;
    double m_padX = 0;
    double m_rowHeight = 0;
    double m_titleHeight = 0;
    double m_pictureHeight = 0; // device pixels; 0: no picture
    QList<Slice> m_slices;
};

QString pdfFileBase(const QString& name) {
    // Backslash, slash, colon, the characters *?"<>| and control characters are each replaced by
    // "_".
    static const QRegularExpression unsafe(QStringLiteral(R"([\\/:*?"<>|\x00-\x1f])"));
    QString base = oneLine(name);
    base.replace(unsafe, QStringLiteral("_"));
    base = base.trimmed();
    // A name with nothing left after trimming gets the default file base.
    return base.isEmpty() ? QStringLiteral("打印") : base;
}

} // namespace

bool printToPdf(const PagePainter& paint, const QPageLayout& layout, const QString& title,
                const QString& pdfPath, QString* error) {
    // QSaveFile writes to a temporary file that commit() moves into place, so a failure leaves any
    // earlier file untouched. Opening it first makes an unwritable path fail before any painting.
    QSaveFile file(pdfPath);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    int pages = 0;
    // The PDF is painted into memory so its bytes can be rewritten before they reach the file.
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        // The writer lives only inside this block, so it is gone before the buffer is read.
        QPdfWriter writer(&pdf);
        writer.setPageLayout(layout);
        writer.setTitle(title);
        writer.setCreator(kApplicationTitle);
        pages = paint(&writer);
    }
    // Zero pages cancels the temporary file; an existing file at pdfPath is left as it was.
    if (pages == 0) {
        file.cancelWriting();
        if (error)
            *error = QStringLiteral("无法生成PDF页面");
        return false;
    }
    // Search and copy in a viewer must find 工 and 车, not the radicals that
    // share their glyphs.
    const QByteArray text = WithIdeographsForRadicals(pdf.data());
    // A short write or a failed commit reports the file's error string.
    if (file.write(text) != text.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

GridPrinter::GridPrinter(const GridSnapshot& grid, const GridPrintOptions& options)
    : m_grid(grid), m_options(options) {}

int GridPrinter::print(QPagedPaintDevice* device) const {
    // The job is laid out from the device's size and DPI before painting begins.
    const PrintJob job(m_grid, m_options, device);
    QPainter painter;
    if (!painter.begin(device))
        return 0;
    painter.setRenderHint(QPainter::Antialiasing);
    // Page ranges are 1-based; an empty range list means every page.
    const QPageRanges ranges = device->pageRanges();
    bool first = true;
    for (int page = 0; page < job.pageCount(); ++page) {
        if (!ranges.isEmpty() && !ranges.contains(page + 1))
            continue;
        // newPage only between painted pages, so no blank page precedes the first.
        if (!first)
            device->newPage();
        first = false;
        job.paintPage(painter, page);
    }
    // Ending the painter completes the output file, which the text correction below then rewrites
    // in place.
    painter.end();
    // Printed to a PDF file: the same text layer as "保存为PDF" gives.
    if (auto* printer = dynamic_cast<QPrinter*>(device);
        printer && printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty())
        CorrectPdfFileText(printer->outputFileName());
    // Returns the document's full page count even when the page ranges limited what was painted.
    return job.pageCount();
}

QPageLayout GridPrinter::defaultPageLayout(QPageLayout::Orientation orientation) {
    return QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF(15, 15, 15, 15),
                       QPageLayout::Millimeter);
}

QFont GridPrinter::chineseFont(const QFont& font) {
    // Returned unchanged when any of its families has Chinese glyphs.
    if (canShowChinese(font))
        return font;
    QFont chinese = font;
    // The kind is decided from the font's primary family: "黑体" maps to the sans face with the
    // Latin sans face in front.
    const bool sans = isSansName(font.family());
    chinese.setFamilies(withLatinFace(sans ? sansFamily() : serifFamily(), sans));
    // 黑体 is a heavy face; the faces standing in for it need the bold weight.
    if (isHeiti(font.family()) && chinese.weight() < QFont::Bold)
        chinese.setWeight(QFont::Bold);
    return chinese;
}

bool printGridToPdf(const GridSnapshot& grid, const GridPrintOptions& options, const QString& pdfPath,
                    QString* error) {
    // The heading also becomes the PDF's document title.
    const GridPrinter printer(grid, options);
    return printToPdf([&printer](QPagedPaintDevice* device) { return printer.print(device); },
                      GridPrinter::defaultPageLayout(options.orientation), options.heading, pdfPath, error);
}

void showPrintPreview(QWidget* parent, const PagePainter& paint, const QPageLayout& layout,
                      const QString& documentName, const QString& windowTitle, FileDialogs* fileDialogs,
                      Messages* messages) {
    WidgetFileDialogs desktopDialogs;
    WidgetMessages desktopMessages;
    // The local desktop services are used when none are given; they outlive the dialog because
    // exec() blocks until it closes.
    FileDialogs& dialogs = fileDialogs ? *fileDialogs : desktopDialogs;
    Messages& say = messages ? *messages : desktopMessages;

    const QString title = windowTitle.isEmpty() ? QStringLiteral("打印预览") : windowTitle;
    // Document name falls back from documentName (made one line) to windowTitle, and then below to
    // the window title used.
    const QString name = documentName.isEmpty() ? windowTitle : oneLine(documentName);
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(layout);
    printer.setDocName(name.isEmpty() ? title : name);

    QPrintPreviewDialog preview(&printer, parent);
    preview.setWindowTitle(title);
    // Most of the main window, over it: pages want room, not the whole screen.
    if (parent != nullptr)
        preview.resize(parent->window()->size() * 0.85);
    placeOverOwner(&preview, parent);
    // Runs whenever the preview needs its pages and when the user prints. `paint` is captured by
    // reference, which stays valid because exec() returns only after the dialog closes.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&paint](QPrinter* target) {
        paint(target);
        // Printed to a PDF file through the print dialog: the same text layer
        // as "保存为PDF" gives, whatever the painter (a file already corrected
        // is left as it is).
        if (target->outputFormat() == QPrinter::PdfFormat && !target->outputFileName().isEmpty())
            CorrectPdfFileText(target->outputFileName());
    });

    // The preview's tool bar is found by type; without one, no save action is added.
    if (auto* toolBar = preview.findChild<QToolBar*>()) {
        toolBar->addSeparator();
        QAction* savePdf = toolBar->addAction(QStringLiteral("保存为PDF"));
        savePdf->setObjectName(QStringLiteral("savePdfAction"));
        savePdf->setToolTip(QStringLiteral("把打印的内容保存为PDF文件"));
        QObject::connect(savePdf, &QAction::triggered, &preview, [&] {
            // Proposes a file named after the document in the process's current folder.
            const QString proposed =
                QDir::current().absoluteFilePath(pdfFileBase(name) + QStringLiteral(".pdf"));
            QString path =
                dialogs.saveFile(&preview, QStringLiteral("保存为PDF"), proposed, FileFilters::kPdfFiles);
            if (path.isEmpty())
                return;
            // Appends ".pdf" unless the suffix already reads pdf in any letter case, so
            // "report.PDF" is kept as it is.
            if (QFileInfo(path).suffix().compare(QStringLiteral("pdf"), Qt::CaseInsensitive) != 0)
                path += QStringLiteral(".pdf");
            // Asks before replacing an existing file; declining abandons the save.
            if (QFileInfo::exists(path) &&
                !say.ask(
                    QStringLiteral("文件 %1 已经存在，要替换它吗？").arg(QDir::toNativeSeparators(path))))
                return;
            // The pages as previewed: the user may have turned the paper or changed its size.
            QString error;
            // Uses the printer's current layout, so the PDF follows any orientation or paper size
            // chosen in the preview.
            if (!printToPdf(paint, printer.pageLayout(), name, path, &error))
                say.error(QStringLiteral("无法写入文件 %1：%2").arg(QDir::toNativeSeparators(path), error));
        });
    }
    if (parent)
        preview.resize(std::max(900, parent->window()->width()), std::max(700, parent->window()->height()));
    else
        preview.resize(1000, 760);
    preview.exec();
}

void showGridPrintPreview(QWidget* parent, const GridSnapshot& grid, const GridPrintOptions& options,
                          const QString& windowTitle, FileDialogs* fileDialogs, Messages* messages) {
    // The printer stays alive on this stack frame for the whole modal preview, which calls back
    // into it.
    const GridPrinter printer(grid, options);
    showPrintPreview(
        parent, [&printer](QPagedPaintDevice* device) { return printer.print(device); },
        GridPrinter::defaultPageLayout(options.orientation), options.heading, windowTitle, fileDialogs,
        messages);
}
