/*
 * Tests the grid printer by printing snapshots to PDF and reading the text back, page by page,
 * through pdfPages, with pdfinfo for the page size. The checks cover how rows, the footer and an
 * optional picture are split over pages, and the texts repeated on every page. They also cover
 * orientation, printing only a page range, mapping heading fonts to faces with Chinese glyphs, and
 * preview saving. One test covers the PDF text layer, which rewrites radical code points to
 * ideographs in ToUnicode maps so extracted text matches what was printed. Page capacity is never
 * hard-coded: tests measure rows per page from a long print and derive their boundary cases from
 * it.
 */
#include "GridPrinter.h"
#include "GridTestData.h"
#include "PdfTextLayer.h"

#include "FakeFileDialogs.h"
#include "FakeMessages.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFontDatabase>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>

namespace {

// One set of options shared by most tests: a heading plus left and right texts for the page header
// and footer.
GridPrintOptions employeeListOptions() {
    GridPrintOptions options;
    options.heading = QStringLiteral("员工列表");
    options.headerLeft = QStringLiteral("杭州华星服装有限公司 裁剪车间");
    options.headerRight = QStringLiteral("单位:人");
    options.footerLeft = QStringLiteral("制表人:张三");
    options.footerRight = QStringLiteral("制表日期:20240315");
    return options;
}

// Must match the printed page number text exactly, including the full-width comma.
QString pageNumberText(int page, int pages) {
    return QStringLiteral("第 %1 页，共 %2 页").arg(page).arg(pages);
}

// How often each employee number occurs on each page.
QList<QStringList> employeeNumbersByPage(const QStringList& pages) {
    static const QRegularExpression number(QStringLiteral(R"(ZG\d{4})"));
    QList<QStringList> out;
    for (const QString& page : pages) {
        QStringList found;
        for (auto it = number.globalMatch(page); it.hasNext();)
            found << it.next().captured();
        out << found;
    }
    return out;
}

// Reads the first page's size in points from pdfinfo's "Page size" line. An empty QSizeF comes
// back if that line is missing.
QSizeF pdfPageSize(const QString& path) {
    const ToolOutput info = runTool(QStringLiteral("pdfinfo"), {path});
    static const QRegularExpression size(QStringLiteral(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)"));
    const QRegularExpressionMatch m = size.match(QString::fromUtf8(info.out));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

class GridPrintTest : public ::testing::Test {
protected:
    TempFolder folder;
};

// 120 rows need more than one page. The heading must appear on page 1 only, and the footer total
// on the last page only. The corner texts, the "page N of M" line and every column title must
// appear on every page.
TEST_F(GridPrintTest, LongListPrintsOnSeveralPagesWithHeadingHeadersTitlesAndFooter) {
    const GridSnapshot grid = employeeSnapshot(120);
    const GridPrintOptions options = employeeListOptions();
    const QString path = folder.file(QStringLiteral("员工列表.pdf"));
    QString error;
    ASSERT_TRUE(printGridToPdf(grid, options, path, &error)) << error.toStdString();

    const QStringList pages = pdfPages(path);
    ASSERT_GT(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("员工列表")));
    for (qsizetype p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE(p + 1);
        const QString& page = pages[p];
        EXPECT_EQ(page.contains(QStringLiteral("员工列表")), p == 0);
        for (const QString& text : {options.headerLeft, options.headerRight, options.footerLeft,
                                    options.footerRight, pageNumberText(int(p) + 1, int(pages.size()))})
            EXPECT_TRUE(page.contains(text)) << text.toStdString();
        // Every column title, the rightmost included, whole on every page.
        for (const auto& column : grid.columns)
            EXPECT_TRUE(page.contains(column.title)) << column.title.toStdString();
        EXPECT_EQ(page.contains(QStringLiteral("合计")), p == pages.size() - 1);
    }
    // Every row once, in order, the last one on the last page.
    QStringList all;
    // Joining the pages' employee numbers and comparing them with 0..119 proves each row printed
    // exactly once and in order.
    for (const QStringList& numbers : employeeNumbersByPage(pages))
        all << numbers;
    QStringList expected;
    for (int i = 0; i < 120; ++i)
        expected << employeeNumber(i);
    EXPECT_EQ(all, expected);
    EXPECT_TRUE(pages.last().contains(employeeNumber(119)));
    // The last column's cells are whole too.
    EXPECT_TRUE(pages.last().contains(QStringLiteral("浙江杭州")));
}

TEST_F(GridPrintTest, PdfTextReadsAsTheIdeographsPrinted) {
    GridSnapshot grid = employeeSnapshot(3);
    GridPrintOptions options = employeeListOptions();
    options.heading = QStringLiteral("加工车间设置");
    const QString path = folder.file(QStringLiteral("车间.pdf"));
    ASSERT_TRUE(printGridToPdf(grid, options, path));
    const QString text = pdfPages(path).join(QString());
    EXPECT_TRUE(text.contains(QStringLiteral("加工车间设置")));
    // Code points 0x2E80 to 0x2FDF hold the radical forms. Any of them in the extracted text means
    // a glyph read back as a look-alike radical instead of the ideograph printed.
    for (const QChar c : text)
        EXPECT_FALSE(c.unicode() >= 0x2E80 && c.unicode() <= 0x2FDF) << QString(c).toStdString();
}

// IdeographForRadical gives the ideograph for a radical code and 0 for anything else.
// WithIdeographsForRadicals rewrites only the destination values inside bfchar and bfrange
// sections. Source glyph codes and text outside those sections are left alone.
TEST(PdfTextLayer, OnlyDestinationRadicalsOfToUnicodeMapsChange) {
    EXPECT_EQ(IdeographForRadical(0x2F2F), char32_t(0x5DE5)); // 工, a Kangxi radical
    EXPECT_EQ(IdeographForRadical(0x2ECB), char32_t(0x8F66)); // 车, a supplementary radical
    EXPECT_EQ(IdeographForRadical(0x2F3E), char32_t(0x6237)); // 户 as the simplified face draws it
    EXPECT_EQ(IdeographForRadical(0x5DE5), char32_t(0));
    struct Case {
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        // Glyph arrays and single glyphs: destinations change, glyph codes never.
        {"2 beginbfrange\n<0000> <0000> <0000>\n<0001> <0003> [<52A0> <2F2F> <2ECB>]\nendbfrange",
         "2 beginbfrange\n<0000> <0000> <0000>\n<0001> <0003> [<52A0> <5DE5> <8F66>]\nendbfrange"},
        {"1 beginbfchar\n<2F2F> <2F2F>\nendbfchar", "1 beginbfchar\n<2F2F> <5DE5>\nendbfchar"},
        {"1 beginbfrange\n<2F2F> <2F2F> <2ECB>\nendbfrange",
         "1 beginbfrange\n<2F2F> <2F2F> <8F66>\nendbfrange"},
        // A run mapped from one start would move as a whole: it stays.
        {"1 beginbfrange\n<0005> <0006> <2F2F>\nendbfrange",
         "1 beginbfrange\n<0005> <0006> <2F2F>\nendbfrange"},
        // Outside the maps nothing is touched.
        {"<2F2F> Tj", "<2F2F> Tj"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WithIdeographsForRadicals(c.before), QByteArray(c.after)) << c.before;
    }
}

TEST_F(GridPrintTest, RowsAndFooterAreSplitOverPagesWithoutLossAndTheFooterNeverStandsAlone) {
    // How many rows the first two pages hold, from a long print.
    const QString longPath = folder.file(QStringLiteral("long.pdf"));
    ASSERT_TRUE(printGridToPdf(employeeSnapshot(300), employeeListOptions(), longPath));
    const QList<QStringList> longPages = employeeNumbersByPage(pdfPages(longPath));
    ASSERT_GE(longPages.size(), 3);
    const int first = int(longPages[0].size());
    const int second = int(longPages[1].size());
    ASSERT_GT(first, 2);
    ASSERT_GE(second, first); // later pages have no heading

    // For example, with first = 25 and second = 28, the counts are 0, 1, 24, 25, 26, 52 and 53.
    // These sit on each side of the first and second page boundaries.
    const int counts[] = {0, 1, first - 1, first, first + 1, first + second - 1, first + second};
    for (int count : counts) {
        SCOPED_TRACE(count);
        const QString path = folder.file(QStringLiteral("rows%1.pdf").arg(count));
        ASSERT_TRUE(printGridToPdf(employeeSnapshot(count), employeeListOptions(), path));
        const QStringList pages = pdfPages(path);
        ASSERT_FALSE(pages.isEmpty());
        const QList<QStringList> numbers = employeeNumbersByPage(pages);
        QStringList all;
        for (const QStringList& n : numbers)
            all << n;
        EXPECT_EQ(all.size(), count);
        EXPECT_EQ(all.removeDuplicates(), 0);
        // The footer total prints exactly once, on the last page, even when there are no rows at
        // all.
        EXPECT_EQ(pages.join(QString()).count(QStringLiteral("合计")), 1);
        EXPECT_TRUE(pages.last().contains(QStringLiteral("合计")));
        if (count > 0) {
            EXPECT_TRUE(numbers.last().contains(employeeNumber(count - 1)));
        }
        for (const QStringList& n : numbers)
            EXPECT_TRUE(count == 0 || !n.isEmpty()) << "a page without rows";
        // A full first page of rows pushes onto a second page, because the footer must keep at
        // least one row with it. For example, with first = 25, 24 rows give one page, 25 give two,
        // and 53 give three.
        const int expectedPages = count < first ? 1 : count < first + second ? 2 : 3;
        EXPECT_EQ(pages.size(), expectedPages);
    }
}

// A picture of the options prints under the table on its last page: a
// short table and the picture share one page; a long table keeps at least
// one row and the footer with the picture, and no row is lost or repeated.
// The picture's box lies under the table, across the page width.
TEST_F(GridPrintTest, APicturePrintsUnderTheTableOnItsLastPage) {
    const QString longPath = folder.file(QStringLiteral("plain.pdf"));
    ASSERT_TRUE(printGridToPdf(employeeSnapshot(300), employeeListOptions(), longPath));
    // value(0) gives an empty list if there are no pages, so the ASSERT below fails instead of
    // indexing out of range.
    const int first = int(employeeNumbersByPage(pdfPages(longPath)).value(0).size());
    ASSERT_GT(first, 10);

    // Cases: no rows, a few rows, just under a full page, just over one page, and many pages.
    for (int count : {0, 5, first - 1, first + 3, 200}) {
        SCOPED_TRACE(count);
        GridPrintOptions options = employeeListOptions();
        QList<QRectF> boxes;
        // The callback records each box it is given, so the test can check it was called exactly
        // once and inspect where the picture was placed.
        options.picture = [&boxes](QPainter& p, const QRectF& box) {
            boxes << box;
            p.drawRect(box);
            p.drawText(box, Qt::AlignCenter, QStringLiteral("图表区域"));
        };
        const QString path = folder.file(QStringLiteral("picture%1.pdf").arg(count));
        ASSERT_TRUE(printGridToPdf(employeeSnapshot(count), options, path));
        const QStringList pages = pdfPages(path);
        ASSERT_FALSE(pages.isEmpty());
        EXPECT_EQ(pages.join(QString()).count(QStringLiteral("图表区域")), 1);
        EXPECT_TRUE(pages.last().contains(QStringLiteral("图表区域")));
        EXPECT_TRUE(pages.last().contains(QStringLiteral("合计")));
        const QList<QStringList> numbers = employeeNumbersByPage(pages);
        QStringList all;
        for (const QStringList& n : numbers)
            all << n;
        EXPECT_EQ(all.size(), count);
        EXPECT_EQ(all.removeDuplicates(), 0);
        if (count > 0) {
            EXPECT_TRUE(numbers.last().contains(employeeNumber(count - 1)));
        }
        if (count <= 5) {
            EXPECT_EQ(pages.size(), 1);
        }
        ASSERT_EQ(boxes.size(), 1);
        // A top above 0 shows the box sits below the page's top edge rather than replacing the
        // table.
        EXPECT_GT(boxes[0].top(), 0);
        EXPECT_NEAR(boxes[0].height() / boxes[0].width(), 90.0 / 180.0, 0.01); // 90 mm on A4 within margins
    }
}

// A4's long side is about 841.9 points whatever the orientation. Only which side is longer
// changes.
TEST_F(GridPrintTest, PaperFollowsTheOrientation) {
    const struct {
        QPageLayout::Orientation orientation;
        bool wide;
    } cases[] = {{QPageLayout::Portrait, false}, {QPageLayout::Landscape, true}};
    for (const auto& c : cases) {
        GridPrintOptions options = employeeListOptions();
        options.orientation = c.orientation;
        const QString path = folder.file(QStringLiteral("o%1.pdf").arg(int(c.orientation)));
        ASSERT_TRUE(printGridToPdf(employeeSnapshot(30), options, path));
        const QSizeF size = pdfPageSize(path);
        EXPECT_NEAR(std::max(size.width(), size.height()), 841.9, 1); // A4
        EXPECT_EQ(size.width() > size.height(), c.wide);
        // A column title must still appear on the first page in either orientation.
        EXPECT_TRUE(pdfPages(path).value(0).contains(QStringLiteral("籍贯")));
    }
}

TEST_F(GridPrintTest, OnlyThePagesInTheDevicesRangesArePainted) {
    const QString path = folder.file(QStringLiteral("range.pdf"));
    int pages = 0;
    {
        // A printer printing to a PDF file, as the print dialog sets it up.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setPageLayout(GridPrinter::defaultPageLayout(QPageLayout::Portrait));
        QPageRanges ranges;
        // Only page 2 is requested. print() still returns the full page count, so the single page
        // painted must read "page 2 of N".
        ranges.addPage(2);
        printer.setPageRanges(ranges);
        pages = GridPrinter(employeeSnapshot(300), employeeListOptions()).print(&printer);
    }
    ASSERT_GT(pages, 2);
    const QStringList printed = pdfPages(path);
    ASSERT_EQ(printed.size(), 1);
    EXPECT_TRUE(printed[0].contains(pageNumberText(2, pages)));
}

// Each mapped font must list at least one family supporting Simplified Chinese, and must keep its
// point size. Only the 黑体 case comes back bold. A font is left unchanged only when its family
// already has the glyphs (the Noto case).
TEST(GridPrintFonts, HeadingFontsAreMappedToFacesWithChineseGlyphs) {
    const struct {
        QFont font;
        bool bold;
        bool sameFamily;
    } cases[] = {
        {QFont(QStringLiteral("黑体"), 20), true, false},
        {QFont(QStringLiteral("宋体"), 16), false, false},
        {QFont(QStringLiteral("DejaVu Sans"), 16), false, false},
        {QFont(QStringLiteral("Noto Serif CJK SC"), 16), false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.font.family().toStdString());
        const QFont mapped = GridPrinter::chineseFont(c.font);
        const QStringList families = mapped.families();
        EXPECT_TRUE(std::any_of(families.begin(), families.end(), [](const QString& f) {
            return QFontDatabase::writingSystems(f).contains(QFontDatabase::SimplifiedChinese);
        })) << families.join(u',').toStdString();
        EXPECT_EQ(mapped.bold(), c.bold);
        EXPECT_EQ(mapped.pointSize(), c.font.pointSize());
        EXPECT_EQ(mapped == c.font, c.sameFamily);
    }
}

TEST_F(GridPrintTest, PreviewShowsItsTitleAndSavesThePagesAsPdf) {
    const struct {
        QString windowTitle;
        QString shownTitle;
    } cases[] = {{QString(), QStringLiteral("打印预览")},
                 {QStringLiteral("员工列表打印"), QStringLiteral("员工列表打印")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shownTitle.toStdString());
        FakeFileDialogs dialogs;
        const QString answer =
            folder.file(QStringLiteral("预览_%1").arg(c.windowTitle.size())); // ".pdf" is added
        dialogs.scriptAnswer(answer);
        FakeMessages messages;
        QString seenTitle;
        bool saved = false;
        // The zero-delay timer fires once the preview's modal event loop is running. It records
        // the title, triggers the save-to-PDF action if one exists, then rejects the dialog so
        // showGridPrintPreview returns.
        QTimer::singleShot(0, [&] {
            auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
            if (!preview)
                return;
            seenTitle = preview->windowTitle();
            if (auto* save = preview->findChild<QAction*>(QStringLiteral("savePdfAction"))) {
                save->trigger();
                saved = true;
            }
            preview->reject();
        });
        showGridPrintPreview(nullptr, employeeSnapshot(40), employeeListOptions(), c.windowTitle, &dialogs,
                             &messages);

        EXPECT_EQ(seenTitle, c.shownTitle);
        EXPECT_TRUE(saved);
        ASSERT_EQ(dialogs.proposals().size(), 1);
        // The file name proposed in the save dialog ends with the options' heading plus ".pdf",
        // not with the window title.
        EXPECT_TRUE(dialogs.proposals().last().endsWith(QStringLiteral("员工列表.pdf")));
        EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(u'\n').toStdString();
        const QStringList pages = pdfPages(answer + QStringLiteral(".pdf"));
        ASSERT_FALSE(pages.isEmpty());
        EXPECT_TRUE(pages.first().contains(QStringLiteral("员工列表")));
        // The saved PDF holds every page: the last one carries the 40th row.
        EXPECT_TRUE(pages.last().contains(employeeNumber(39)));
    }
}

} // namespace
