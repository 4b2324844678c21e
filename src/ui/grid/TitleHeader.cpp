#include "TitleHeader.h"

#include <QPainter>
#include <QPainterPath>

TitleHeader::TitleHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setSectionsClickable(true);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignCenter);
}

void TitleHeader::setTitleImage(int section, int image) {
    m_section = section;
    m_image = section < 0 ? -1 : image;
    viewport()->update();
}

void TitleHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    // The style may leave the painter clipped to nothing once it has drawn
    // the title, so the mark is drawn with the painter as it came.
    painter->save();
    QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();
    if (logicalIndex != m_section || m_image < 0)
        return;
    painter->save();
    painter->setClipRect(rect);
    painter->setRenderHint(QPainter::Antialiasing);
    const int s = 7;
    const QPointF c(rect.right() - s / 2.0 - 4, rect.center().y());
    QPainterPath mark;
    if (m_image == 0) { // descending: a triangle pointing down
        mark.moveTo(c.x() - s / 2.0, c.y() - s / 3.0);
        mark.lineTo(c.x() + s / 2.0, c.y() - s / 3.0);
        mark.lineTo(c.x(), c.y() + s / 2.0);
    } else {
        mark.moveTo(c.x() - s / 2.0, c.y() + s / 3.0);
        mark.lineTo(c.x() + s / 2.0, c.y() + s / 3.0);
        mark.lineTo(c.x(), c.y() - s / 2.0);
    }
    mark.closeSubpath();
    painter->fillPath(mark, markColour());
    painter->restore();
}

QSize TitleHeader::sectionSizeFromContents(int logicalIndex) const {
    QSize s = QHeaderView::sectionSizeFromContents(logicalIndex);
    s.rwidth() += 12;
    return s;
}
