#include "PaySlipPrinter.h"

#include "GridPrinter.h"
#include "PaySlips.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QLineF>
#include <QPageRanges>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QRawFont>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr double kBodyPoints = 9;
constexpr double kSmallestScale = 0.8; // of the body type, before the table wraps
const QColor kTitleShade(0xE8, 0xE8, 0xE8);
const QColor kCutLine(0x70, 0x70, 0x70);

// Texts in one font on one device, drawn without laying every text out
// anew: a slip run prints the same titles and the same few characters
// (digits, the capital figures) thousands of times. Each character's glyph
// and advance are looked up once in the first of the font's faces that has
// it; a run of characters from one face is drawn as one glyph run. Texts
// with a character none of the faces has, or that needs a face the font
// only imitates (a bold made up from the regular face), go through the
// painter's own text layout.
class GlyphTexts {
public:
    GlyphTexts(const QFont& font, QPaintDevice* device) : m_font(font), m_metrics(font, device) {
        const double pixels = font.pointSizeF() * device->logicalDpiY() / 72.0;
        for (const QString& family :
             font.families().isEmpty() ? QStringList{font.family()} : font.families()) {
            QFont single = font;
            single.setFamilies({family});
            QRawFont face = QRawFont::fromFont(single);
            if (!face.isValid() || face.familyName().compare(family, Qt::CaseInsensitive) != 0)
                continue;
            // A made-up bold has no face of its own to draw glyphs from.
            if (font.bold() && face.weight() < QFont::DemiBold) {
                m_faces.clear();
                break;
            }
            face.setPixelSize(pixels);
            m_faces.append(face);
        }
    }

    const QFont& font() const { return m_font; }
    double ascent() const { return m_metrics.ascent(); }
    double descent() const { return m_metrics.descent(); }
    double height() const { return m_metrics.height(); }

    double width(const QString& text) const {
        double width = 0;
        int length = 1;
        for (qsizetype i = 0; i < text.size(); i += length) {
            const Glyph* g = glyph(text, i, &length);
            if (g == nullptr)
                return m_metrics.horizontalAdvance(text);
            width += g->advance;
        }
        return width;
    }

    // Draws `text` with the start of its baseline at `origin`, in the
    // painter's pen.
    void draw(QPainter& p, const QPointF& origin, const QString& text) const {
        int length = 1;
        for (qsizetype i = 0; i < text.size(); i += length) {
            if (glyph(text, i, &length) == nullptr) {
                p.setFont(m_font);
                p.drawText(origin, text);
                return;
            }
        }
        double x = 0;
        qsizetype i = 0;
        while (i < text.size()) {
            const int face = glyph(text, i, &length)->face;
            m_indexes.clear();
            m_positions.clear();
            for (; i < text.size(); i += length) {
                const Glyph* g = glyph(text, i, &length);
                if (g->face != face)
                    break;
                m_indexes.append(g->index);
                m_positions.append(QPointF(x, 0));
                x += g->advance;
            }
            QGlyphRun run;
            run.setRawFont(m_faces.at(face));
            run.setGlyphIndexes(m_indexes);
            run.setPositions(m_positions);
            p.drawGlyphRun(origin, run);
        }
    }

private:
    struct Glyph {
        int face = -1; // none of the faces has the character
        quint32 index = 0;
        double advance = 0;
    };

    // The glyph of the character at i, which takes *length code units; null
    // when the faces cannot show it.
    const Glyph* glyph(const QString& text, qsizetype i, int* length) const {
        char32_t c = text.at(i).unicode();
        *length = 1;
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            *length = 2;
        }
        auto it = m_glyphs.constFind(c);
        if (it == m_glyphs.cend())
            it = m_glyphs.insert(c, lookUp(c));
        return it->face < 0 ? nullptr : &*it;
    }

    Glyph lookUp(char32_t c) const {
        Glyph g;
        if (c < 0x20 || (c >= 0x7F && c < 0xA0))
            return g;
        const QString text = QString::fromUcs4(&c, 1);
        for (int f = 0; f < m_faces.size(); ++f) {
            const QRawFont& face = m_faces.at(f);
            if (!face.supportsCharacter(c))
                continue;
            const QList<quint32> indexes = face.glyphIndexesForString(text);
            if (indexes.size() != 1 || indexes.first() == 0)
                continue;
            g.face = f;
            g.index = indexes.first();
            g.advance = face.advancesForGlyphIndexes(indexes, QRawFont::UseDesignMetrics).value(0).x();
            return g;
        }
        return g;
    }

    QFont m_font;
    QFontMetricsF m_metrics;
    QList<QRawFont> m_faces;
    mutable QHash<char32_t, Glyph> m_glyphs;
    mutable QList<quint32> m_indexes;
    mutable QList<QPointF> m_positions;
};

// One pair of table rows (titles over figures): a run of columns.
struct Band {
    qsizetype first = 0;
    qsizetype count = 0;
};

// The slips laid out for one device, in device pixels. Every strip has the
// same height and the same columns; only the texts differ.
class SlipLayout {
public:
    SlipLayout(const MonthlySheet::Sheet& sheet, const QString& company, QPaintDevice* device)
        : m_device(device), m_dpi(device->logicalDpiY()), m_pageWidth(device->width()),
          m_pageHeight(device->height()), m_heading(PaySlips::heading(company, sheet.month)),
          m_titles(PaySlips::columnTitles(sheet)),
          m_headingText(GridPrinter::chineseFont(QFont(QStringLiteral("黑体"), 10.5)), device),
          m_cutText(GridPrinter::chineseFont(QFont(QStringLiteral("宋体"), 7.5)), device),
          m_pageFont(GridPrinter::chineseFont(QFont(QStringLiteral("宋体"), 9))) {
        m_rows.reserve(sheet.rows.size());
        for (const MonthlySheet::Row& row : sheet.rows)
            m_rows.append({PaySlips::values(row), PaySlips::totalLine(row)});
        layOutTable();
        measureStrip();
    }

    int pageCount() const {
        const qsizetype rows = m_rows.size();
        return std::max(1, int((rows + m_perPage - 1) / m_perPage));
    }

    void paintPage(QPainter& p, int page) const {
        const qsizetype first = qsizetype(page) * m_perPage;
        const qsizetype last = std::min(m_rows.size(), first + m_perPage);
        // Strips are painted at their place on the page rather than under a
        // moved origin, which the PDF writer would restate for every item.
        for (qsizetype i = first; i < last; ++i)
            paintStrip(p, m_rows.at(i), double(i - first) * m_stripHeight);
        p.setFont(m_pageFont);
        p.setPen(Qt::black);
        p.drawText(QRectF(0, m_pageHeight - m_footerHeight, m_pageWidth, m_footerHeight),
                   Qt::AlignHCenter | Qt::AlignBottom,
                   QStringLiteral("第 %1 页，共 %2 页").arg(page + 1).arg(pageCount()));
    }

private:
    struct Slip {
        QStringList values;
        QString total;
    };

    double mm(double millimetres) const { return millimetres * m_dpi / 25.4; }

    // The body type of this size and its bold.
    void setBodySize(double points) {
        QFont body = GridPrinter::chineseFont(QFont(QStringLiteral("宋体")));
        body.setPointSizeF(points);
        QFont bold = body;
        bold.setBold(true);
        m_body = std::make_unique<GlyphTexts>(body, m_device);
        m_bold = std::make_unique<GlyphTexts>(bold, m_device);
    }

    // The natural width of each column at the body type of this size: the
    // wider of its title and its widest value, with the cell padding.
    QList<double> naturalWidths(double points) {
        setBodySize(points);
        QList<double> widths;
        for (qsizetype c = 0; c < m_titles.size(); ++c) {
            double w = m_bold->width(m_titles.at(c));
            for (const Slip& slip : std::as_const(m_rows))
                w = std::max(w, m_body->width(slip.values.at(c)));
            widths.append(w + 2 * m_padX + mm(0.5));
        }
        return widths;
    }

    static double sum(const QList<double>& widths) {
        double total = 0;
        for (double w : widths)
            total += w;
        return total;
    }

    // Columns in one band when they fit, in a smaller type when that makes
    // them fit, else in as many bands as they need at the usual size. The
    // bands are then widened alike so that the widest fills the page.
    void layOutTable() {
        m_padX = mm(1.2);
        QList<double> widths = naturalWidths(kBodyPoints);
        double natural = sum(widths);
        if (natural > m_pageWidth && natural * kSmallestScale <= m_pageWidth) {
            widths = naturalWidths(kBodyPoints * m_pageWidth / natural * 0.99);
            natural = sum(widths);
            if (natural > m_pageWidth) // the type did not shrink as the figures foretold
                widths = naturalWidths(kBodyPoints);
        }
        if (sum(widths) <= m_pageWidth) {
            m_bands.append({0, widths.size()});
        } else {
            Band band;
            double used = 0;
            for (qsizetype c = 0; c < widths.size(); ++c) {
                if (band.count > 0 && used + widths.at(c) > m_pageWidth) {
                    m_bands.append(band);
                    band = {c, 0};
                    used = 0;
                }
                ++band.count;
                used += widths.at(c);
            }
            m_bands.append(band);
        }
        double widest = 0;
        for (const Band& band : std::as_const(m_bands))
            widest = std::max(widest, sum(widths.mid(band.first, band.count)));
        const double stretch = widest > 0 ? m_pageWidth / widest : 1;
        for (double& w : widths)
            w *= stretch;
        m_widths = widths;

        for (const QString& title : std::as_const(m_titles))
            m_titleWidths.append(m_bold->width(title));
        m_titleRowHeight = m_bold->height() + 2 * mm(1);
        m_rowHeight = m_body->height() + 2 * mm(1);

        // The shading and grid lines of one strip's table, from its top.
        double y = 0;
        for (const Band& band : std::as_const(m_bands)) {
            double x = 0;
            for (qsizetype c = band.first; c < band.first + band.count; ++c) {
                if (c > band.first)
                    m_innerLines.append(QLineF(x, y, x, y + m_titleRowHeight + m_rowHeight));
                x += m_widths.at(c);
            }
            m_shades.append(QRectF(0, y, x, m_titleRowHeight));
            m_innerLines.append(QLineF(0, y + m_titleRowHeight, x, y + m_titleRowHeight));
            m_frames.append(QRectF(0, y, x, m_titleRowHeight + m_rowHeight));
            y += bandHeight();
        }
        m_tableHeight = y - mm(1);
    }

    double bandHeight() const { return m_titleRowHeight + m_rowHeight + mm(1); }

    void measureStrip() {
        m_tableTop = m_headingText.height() + mm(1.5);
        m_totalBaseline = m_tableTop + m_tableHeight + mm(1.5) + m_body->ascent();
        m_cutY = m_totalBaseline + m_body->descent() + mm(4);
        m_cutLabel = QStringLiteral("沿此线剪开");
        m_cutLabelWidth = m_cutText.width(m_cutLabel);
        m_stripHeight = m_cutY + mm(4);
        m_footerHeight = QFontMetricsF(m_pageFont, m_device).height();
        const double room = m_pageHeight - m_footerHeight - mm(2);
        m_perPage = std::max<qsizetype>(1, qsizetype(std::floor((room + mm(4)) / m_stripHeight)));
    }

    void paintStrip(QPainter& p, const Slip& slip, double top) const {
        p.setPen(Qt::black);
        m_headingText.draw(p, QPointF(0, top + m_headingText.ascent()), m_heading);

        // The table: shaded titles over the figures, then the grid lines.
        const double tableTop = top + m_tableTop;
        for (const QRectF& shade : m_shades)
            p.fillRect(shade.translated(0, tableTop), kTitleShade);
        double y = tableTop;
        const double titleBaseline = (m_titleRowHeight + m_bold->ascent() - m_bold->descent()) / 2;
        const double figureBaseline =
            m_titleRowHeight + (m_rowHeight + m_body->ascent() - m_body->descent()) / 2;
        for (const Band& band : m_bands) {
            double x = 0;
            for (qsizetype c = band.first; c < band.first + band.count; ++c) {
                const double w = m_widths.at(c);
                m_bold->draw(p, QPointF(x + (w - m_titleWidths.at(c)) / 2, y + titleBaseline),
                             m_titles.at(c));
                // Number and name to the left, amounts to the right.
                const QString& text = slip.values.at(c);
                const double left = c < 2 ? x + m_padX : x + w - m_padX - m_body->width(text);
                m_body->draw(p, QPointF(left, y + figureBaseline), text);
                x += w;
            }
            y += bandHeight();
        }
        m_lines.clear();
        for (const QLineF& line : m_innerLines)
            m_lines.append(line.translated(0, tableTop));
        p.setPen(QPen(Qt::black, mm(0.12)));
        p.drawLines(m_lines);
        m_rects.clear();
        for (const QRectF& frame : m_frames)
            m_rects.append(frame.translated(0, tableTop));
        p.setPen(QPen(Qt::black, mm(0.3), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.setBrush(Qt::NoBrush);
        p.drawRects(m_rects);

        p.setPen(Qt::black);
        m_body->draw(p, QPointF(0, top + m_totalBaseline), slip.total);

        // The line to cut along, broken for its label in the middle.
        const double cutY = top + m_cutY;
        const double labelLeft = (m_pageWidth - m_cutLabelWidth) / 2;
        p.setPen(QPen(kCutLine, mm(0.2), Qt::DashLine));
        p.drawLine(QPointF(0, cutY), QPointF(labelLeft - mm(2), cutY));
        p.drawLine(QPointF(labelLeft + m_cutLabelWidth + mm(2), cutY), QPointF(m_pageWidth, cutY));
        m_cutText.draw(p, QPointF(labelLeft, cutY + (m_cutText.ascent() - m_cutText.descent()) / 2),
                       m_cutLabel);
    }

    QPaintDevice* m_device;
    double m_dpi;
    double m_pageWidth;
    double m_pageHeight;
    QString m_heading;
    QStringList m_titles;
    QList<Slip> m_rows;

    GlyphTexts m_headingText;
    GlyphTexts m_cutText;
    QFont m_pageFont;
    std::unique_ptr<GlyphTexts> m_body;
    std::unique_ptr<GlyphTexts> m_bold;

    double m_padX = 0;
    QList<double> m_widths; // by column, device pixels
    QList<double> m_titleWidths;
    QList<Band> m_bands;
    QList<QRectF> m_shades;
    QList<QLineF> m_innerLines;
    QList<QRectF> m_frames;
    mutable QList<QLineF> m_lines; // scratch: those of the strip being painted
    mutable QList<QRectF> m_rects;
    double m_titleRowHeight = 0;
    double m_rowHeight = 0;
    double m_tableHeight = 0;

    double m_tableTop = 0;
    double m_totalBaseline = 0;
    double m_cutY = 0;
    QString m_cutLabel;
    double m_cutLabelWidth = 0;
    double m_stripHeight = 0;
    double m_footerHeight = 0;
    qsizetype m_perPage = 1;
};

} // namespace

PaySlipPrinter::PaySlipPrinter(const MonthlySheet::Sheet& sheet, const QString& company)
    : m_sheet(sheet), m_company(company) {}

int PaySlipPrinter::print(QPagedPaintDevice* device) const {
    const SlipLayout layout(m_sheet, m_company, device);
    QPainter painter;
    if (!painter.begin(device))
        return 0;
    const QPageRanges ranges = device->pageRanges();
    bool first = true;
    for (int page = 0; page < layout.pageCount(); ++page) {
        if (!ranges.isEmpty() && !ranges.contains(page + 1))
            continue;
        if (!first)
            device->newPage();
        first = false;
        layout.paintPage(painter, page);
    }
    painter.end();
    return layout.pageCount();
}

QPageLayout PaySlipPrinter::pageLayout() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(12, 12, 12, 12),
                       QPageLayout::Millimeter);
}

bool printPaySlipsToPdf(const MonthlySheet::Sheet& sheet, const QString& company, const QString& path,
                        QString* error) {
    const PaySlipPrinter printer(sheet, company);
    return printToPdf([&printer](QPagedPaintDevice* device) { return printer.print(device); },
                      PaySlipPrinter::pageLayout(), PaySlips::heading(company, sheet.month), path, error);
}
