/*
 * Paints a bold footer row under a QTableView, one text per model column, with each cell placed
 * from the view's horizontal header so it lines up with its column. The constructor repaints the
 * footer whenever header sections are resized or moved, the header's geometry changes or the view
 * scrolls sideways. setTexts stores the texts, widens interactive columns that are too narrow for
 * them, and repaints. paintEvent walks the columns in visual order and right-aligns any text that
 * reads as a number.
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

QFont GridFooter::textFont() const {
    QFont bold = font();
    bold.setBold(true);
    return bold;
}

void GridFooter::setTexts(const QHash<int, QString>& texts) {
    m_texts = texts;
    // A total is never shown cut: a column too narrow for its footer text is
    // widened to hold it.
    QHeaderView* header = m_view->horizontalHeader();
    const QFontMetrics metrics(textFont());
    for (auto it = m_texts.cbegin(); it != m_texts.cend(); ++it) {
        const int logical = it.key();
        if (logical < 0 || logical >= header->count() || it.value().isEmpty())
            continue;
        // Room for the bold text, the padding on both sides and a pixel for each border line: a
        // text 50 pixels wide needs 50 + 8 + 2 = 60.
        const int needed = metrics.horizontalAdvance(it.value()) + 2 * kPadding + 2;
        // Only interactive sections are widened; a stretched or fixed column keeps its size and
        // shows its text elided instead.
        if (header->sectionSize(logical) < needed &&
            header->sectionResizeMode(logical) == QHeaderView::Interactive)
            header->resizeSection(logical, needed);
    }
    update();
}

QSize GridFooter::sizeHint() const {
    return {100, fontMetrics().height() + 8};
}

void GridFooter::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Button));
    const QHeaderView* header = m_view->horizontalHeader();
    // Section positions count from the viewport, so the frame and a visible row header are added
    // to line the cells up with the grid's cells.
    const int left = m_view->frameWidth() +
                     (m_view->verticalHeader()->isVisible() ? m_view->verticalHeader()->width() : 0);
    p.setFont(textFont());
    p.setPen(palette().color(QPalette::Mid));
    for (int visual = 0; visual < header->count(); ++visual) {
        // Walking visual positions and mapping them to logical columns draws the cells in their
        // on-screen order after columns are moved.
        const int logical = header->logicalIndex(visual);
        if (header->isSectionHidden(logical))
            continue;
        const QRect cell(left + header->sectionViewportPosition(logical), 0, header->sectionSize(logical),
                         height() - 1);
        // A cell scrolled wholly out of sight is skipped.
        if (cell.right() < left || cell.left() > width())
            continue;
        p.setPen(palette().color(QPalette::Mid));
        p.drawRect(cell);
        const QString text = m_texts.value(logical);
        if (text.isEmpty())
            continue;
        p.setPen(palette().color(QPalette::ButtonText));
        bool number = false;
        // Only the success flag is used: "12.5" is drawn right-aligned like a number column, while
        // "Total" is drawn on the left.
        text.toDouble(&number);
        // A column the user has made narrower than its text shows the text
        // shortened with "…", never a cut-off number.
        const QRect inner = cell.adjusted(kPadding, 0, -kPadding, 0);
        p.drawText(inner, (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(text, Qt::ElideRight, inner.width()));
    }
}
