/*
 * Paints the record navigator's button icons on a transparent 32 by 32 pixmap with antialiasing,
 * using filled triangles, rectangles and paths as well as round-capped pen strokes. icon() draws
 * each button's icon once and afterwards returns it from a shared cache. Button values the switch
 * does not handle give a fully transparent icon. Every coordinate assumes the 32-pixel canvas, so
 * changing its size means scaling all of them.
 */
#include "NavigatorIcons.h"

#include "RecordNavigator.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace NavigatorIcons {

namespace {

// The triangle fills the box x, y, w, h and points right or left; for example, triangle(9, 8, 14,
// 16, true) has corners (9, 8), (23, 16) and (9, 24).
QPainterPath triangle(qreal x, qreal y, qreal w, qreal h, bool right) {
    QPainterPath p;
    if (right) {
        p.moveTo(x, y);
        p.lineTo(x + w, y + h / 2);
        p.lineTo(x, y + h);
    } else {
        p.moveTo(x + w, y);
        p.lineTo(x, y + h / 2);
        p.lineTo(x + w, y + h);
    }
    p.closeSubpath();
    return p;
}

} // namespace

static QIcon drawIcon(int button) {
    // All coordinates below lie in this 32-pixel square, and QIcon scales it to the button's size.
    const int s = 32;
    QPixmap pm(s, s);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor blue(0x2a, 0x62, 0xb0), green(0x2e, 0x8b, 0x3a), red(0xc0, 0x39, 0x2b), grey(0x55, 0x5f, 0x6b);
    // One shared pen with round caps and joins is used by the stroked icons, and each case sets
    // its own colour and width.
    QPen pen(blue, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    switch (button) {
    case RecordNavigator::First:
        p.fillRect(QRectF(6, 8, 4, 16), blue);
        // First draws a bar at x 6 to 10 followed by a left triangle from x 11 to 25.
        p.fillPath(triangle(11, 8, 14, 16, false), blue);
        break;
    case RecordNavigator::PriorPage:
        // The two left triangles cover x 3 to 16 and 15 to 28, overlapping by one pixel.
        p.fillPath(triangle(3, 8, 13, 16, false), blue);
        p.fillPath(triangle(15, 8, 13, 16, false), blue);
        break;
    case RecordNavigator::Prior:
        p.fillPath(triangle(9, 8, 14, 16, false), blue);
        break;
    case RecordNavigator::Next:
        p.fillPath(triangle(9, 8, 14, 16, true), blue);
        break;
    case RecordNavigator::NextPage:
        p.fillPath(triangle(4, 8, 13, 16, true), blue);
        p.fillPath(triangle(16, 8, 13, 16, true), blue);
        break;
    case RecordNavigator::Last:
        p.fillPath(triangle(7, 8, 14, 16, true), blue);
        p.fillRect(QRectF(22, 8, 4, 16), blue);
        break;
    case RecordNavigator::Insert:
        pen.setColor(green);
        pen.setWidth(5);
        p.setPen(pen);
        // The plus is two 18-pixel strokes crossing at the centre (16, 16).
        p.drawLine(16, 7, 16, 25);
        p.drawLine(7, 16, 25, 16);
        break;
    case RecordNavigator::Delete:
        pen.setColor(red);
        pen.setWidth(5);
        p.setPen(pen);
        p.drawLine(7, 16, 25, 16);
        break;
    case RecordNavigator::Edit: {
        QPainterPath pencil;
        pencil.moveTo(8, 24);
        pencil.lineTo(10, 17);
        pencil.lineTo(21, 6);
        pencil.lineTo(26, 11);
        pencil.lineTo(15, 22);
        pencil.closeSubpath();
        p.fillPath(pencil, QColor(0xe0, 0x9b, 0x2d));
        p.setPen(QPen(grey, 1.5));
        p.drawPath(pencil);
        break;
    }
    case RecordNavigator::Post:
        pen.setColor(green);
        p.setPen(pen);
        // The check mark is a short stroke down to (13, 23) followed by a long one up to (25, 9).
        p.drawPolyline(QPolygonF({QPointF(7, 17), QPointF(13, 23), QPointF(25, 9)}));
        break;
    case RecordNavigator::Cancel:
        pen.setColor(red);
        p.setPen(pen);
        p.drawLine(9, 9, 23, 23);
        p.drawLine(23, 9, 9, 23);
        break;
    case RecordNavigator::Refresh:
        pen.setWidth(3);
        p.setPen(pen);
        // Angles are in sixteenths of a degree, so the arc starts at 60° and sweeps 280°, leaving
        // a gap at the upper right where the arrowhead is drawn.
        p.drawArc(QRectF(7, 7, 18, 18), 60 * 16, 280 * 16);
        p.fillPath(triangle(19, 3, 8, 9, true), blue);
        break;
    case RecordNavigator::SetBookmark:
    // Both bookmark buttons use the same ribbon, red to set a bookmark and green to go to one.
    case RecordNavigator::GotoBookmark: {
        QPainterPath mark;
        mark.moveTo(10, 5);
        mark.lineTo(22, 5);
        mark.lineTo(22, 27);
        mark.lineTo(16, 21);
        mark.lineTo(10, 27);
        mark.closeSubpath();
        p.fillPath(mark, button == RecordNavigator::SetBookmark ? red : green);
        break;
    }
    case RecordNavigator::Filter: {
        QPainterPath funnel;
        funnel.moveTo(5, 7);
        funnel.lineTo(27, 7);
        funnel.lineTo(18, 17);
        funnel.lineTo(18, 26);
        funnel.lineTo(14, 23);
        funnel.lineTo(14, 17);
        funnel.closeSubpath();
        p.fillPath(funnel, blue);
        break;
    }
    case RecordNavigator::RecordView:
        p.setPen(QPen(grey, 2));
        p.drawRect(QRectF(6, 5, 20, 22));
        p.drawLine(10, 11, 22, 11);
        p.drawLine(10, 16, 22, 16);
        p.drawLine(10, 21, 18, 21);
        break;
    case RecordNavigator::Locate:
    case RecordNavigator::Search:
        // Locate and Search share the magnifier shape and differ only in colour.
        pen.setColor(button == RecordNavigator::Locate ? blue : grey);
        pen.setWidth(3);
        p.setPen(pen);
        p.drawEllipse(QRectF(6, 6, 14, 14));
        // The handle is wider than the lens ring so that it stands out.
        pen.setWidth(5);
        p.setPen(pen);
        p.drawLine(19, 19, 26, 26);
        break;
    // Unknown buttons get the transparent pixmap unchanged.
    default:
        break;
    }
    return QIcon(pm);
}

QIcon icon(int button) {
    // Drawn once per program run; every navigator shares them.
    static QHash<int, QIcon> cache;
    auto it = cache.find(button);
    // insert returns an iterator to the new entry, so the lookup is not repeated.
    if (it == cache.end())
        it = cache.insert(button, drawIcon(button));
    return it.value();
}

} // namespace NavigatorIcons
