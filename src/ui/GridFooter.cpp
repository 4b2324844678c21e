/*
 * Draws a footer row under a table view, with one bordered cell per visible column lined up with
 * the view's horizontal header and texts keyed by logical column. The constructor repaints
 * whenever a header section is resized or moved, the header geometry changes, or the view scrolls
 * horizontally, so the cells keep following their columns.
 */
#include "GridFooter.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>

GridFooter::GridFooter(QTableView* view, QWidget* parent) : QWidget(parent), m_view(view) {
    setObjectName(QStringLiteral("GridFooter"));
    auto repaint = [this] { update(); };
    connect(view->horizontalHeader(), &QHeaderView::sectionResized, this, repaint);
    connect(view->horizontalHeader(), &QHeaderView::sectionMoved, this, repaint);
    connect(view->horizontalHeader(), &QHeaderView::geometriesChanged, this, repaint);
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
}

void GridFooter::setTexts(const QHash<int, QString>& texts) {
    m_texts = texts;
    update();
}

QSize GridFooter::sizeHint() const {
    // The height is one line of the font plus 8 pixels of padding.
    return {100, fontMetrics().height() + 8};
}

void GridFooter::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Button));
    const QHeaderView* header = m_view->horizontalHeader();
    // Cells start where the viewport starts, after the frame and any visible vertical header; for
    // example, a frame of 1 and a header of 30 put column 0 at x 31.
    const int left = m_view->frameWidth() +
                     (m_view->verticalHeader()->isVisible() ? m_view->verticalHeader()->width() : 0);
    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    p.setPen(palette().color(QPalette::Mid));
    // Walking visual order draws moved columns where they appear, and the logical index keeps each
    // text with its column.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (header->isSectionHidden(logical))
            continue;
        const QRect cell(left + header->sectionViewportPosition(logical), 0, header->sectionSize(logical),
                         height() - 1);
        // Cells scrolled fully outside the footer are skipped.
        if (cell.right() < left || cell.left() > width())
            continue;
        p.setPen(palette().color(QPalette::Mid));
        p.drawRect(cell);
        const QString text = m_texts.value(logical);
        if (text.isEmpty())
            continue;
        p.setPen(palette().color(QPalette::ButtonText));
        bool number = false;
        // Texts that parse as numbers are right-aligned like figures, so "1234.50" goes right and
        // "Total" goes left.
        text.toDouble(&number);
        p.drawText(cell.adjusted(4, 0, -4, 0), (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                   text);
    }
}
