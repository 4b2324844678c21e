#pragma once

#include "GridSnapshot.h"

#include <QFont>
#include <QPageLayout>
#include <QRectF>
#include <QString>

#include <functional>

class FileDialogs;
class Messages;
class QPagedPaintDevice;
class QPainter;
class QWidget;

// What goes around a printed grid. Header and footer texts may hold the
// placeholders "&[Page]" (this page's number) and "&[Pages]" (the number of
// pages); by default the footer's centre reads "第 1 页，共 3 页". Texts may
// span several lines ("\n").
struct GridPrintOptions {
    QString heading;                                       // centred above the grid on the first page
    QFont headingFont = QFont(QStringLiteral("黑体"), 20); // 黑体 stands for a bold sans-serif Chinese face
    QString headerLeft, headerCentre, headerRight;         // every page, above the grid
    QString footerLeft, footerRight;                       // every page, at the foot
    QString footerCentre = QStringLiteral("第 &[Page] 页，共 &[Pages] 页");
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    // A picture printed under the table on its last page (a chart of the
    // figures): `picture` paints it into the box it is given, as wide as the
    // page and pictureHeightMm high (less on a page too short for it). The
    // last page keeps at least one row of the table with the picture. None
    // when empty.
    std::function<void(QPainter& painter, const QRectF& box)> picture;
    double pictureHeightMm = 90;
};

// Paints a grid onto printer pages: the heading on the first page, the page
// header, the column titles repeated on every page, the rows with grid lines,
// the footer row after the last row, and the page footer. Every column is
// shown: the columns get their natural widths (the wider of their width in
// characters and their widest text; very long texts are shortened with "…")
// and share out any room left on the page; when they are wider than the page,
// the whole table is scaled down to the page width. A picture of the options
// follows the table on its last page.
//
// Fonts: the grid prints in a Chinese serif face (宋体 where installed, else
// Noto Serif CJK SC, else any face with Chinese glyphs) with a Latin serif face
// for letters and digits; a heading font whose families have no Chinese glyphs
// (e.g. "黑体" on a system without it) is mapped to a matching face that has
// them.
class GridPrinter {
public:
    GridPrinter(const GridSnapshot& grid, const GridPrintOptions& options);

    // Paints onto a device whose page layout is already set. Only the pages in
    // the device's page ranges are painted when it has any. Returns the number
    // of pages of the document, 0 when painting could not start.
    int print(QPagedPaintDevice* device) const;

    // A4 in the given orientation with 15 mm margins.
    static QPageLayout defaultPageLayout(QPageLayout::Orientation orientation);

    // A font that can show Chinese: the font itself when its family can,
    // otherwise the same size and weight in an installed Chinese face of the
    // same kind (黑体 and other sans faces to a bold sans face, others to serif).
    static QFont chineseFont(const QFont& font);

private:
    GridSnapshot m_grid;
    GridPrintOptions m_options;
};

// Writes the printout as a PDF file (A4 in the options' orientation).
bool printGridToPdf(const GridSnapshot& grid, const GridPrintOptions& options, const QString& pdfPath,
                    QString* error = nullptr);

// Shows the printout in a modal print preview window titled windowTitle
// ("打印预览" when empty). From its tool bar the user can turn the page, print,
// or save the pages as a PDF file (asked through fileDialogs; failures shown
// through messages; the desktop services are used when these are null).
void showGridPrintPreview(QWidget* parent, const GridSnapshot& grid, const GridPrintOptions& options,
                          const QString& windowTitle, FileDialogs* fileDialogs = nullptr,
                          Messages* messages = nullptr);

// A document painted onto printer pages: paints onto a device whose page
// layout is already set (only the pages in the device's page ranges when it
// has any) and returns the number of pages of the document, 0 when painting
// could not start. GridPrinter::print is one.
using PagePainter = std::function<int(QPagedPaintDevice*)>;

// Writes a painted document as a PDF file with the given page layout and
// document title. The file is replaced only when complete.
bool printToPdf(const PagePainter& paint, const QPageLayout& layout, const QString& title,
                const QString& pdfPath, QString* error = nullptr);

// Shows a painted document in the modal print preview window, as
// showGridPrintPreview does; `documentName` names the print job and the PDF
// file proposed (the window title when empty).
void showPrintPreview(QWidget* parent, const PagePainter& paint, const QPageLayout& layout,
                      const QString& documentName, const QString& windowTitle,
                      FileDialogs* fileDialogs = nullptr, Messages* messages = nullptr);
