#include "MainIcons.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QtMath>

namespace MainIcons {

namespace {

// Every image is drawn on a 32 x 32 grid and scaled to the size asked for.
const QColor kBlue(0x2a, 0x62, 0xb0);
const QColor kLightBlue(0x7e, 0xb2, 0xea);
const QColor kGreen(0x2e, 0x8b, 0x3a);
const QColor kLightGreen(0x8c, 0xcf, 0x6e);
const QColor kRed(0xc0, 0x39, 0x2b);
const QColor kOrange(0xe6, 0x7e, 0x22);
const QColor kGold(0xf1, 0xb7, 0x2f);
const QColor kBrown(0x9a, 0x62, 0x2f);
const QColor kPurple(0x7d, 0x4f, 0xb5);
const QColor kTeal(0x16, 0x8f, 0x8f);
const QColor kGrey(0x55, 0x5f, 0x6b);
const QColor kPaper(0xfd, 0xfd, 0xf8);
const QColor kOutline(0x3b, 0x44, 0x52);

QLinearGradient shade(const QRectF& r, const QColor& colour) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0.0, colour.lighter(135));
    g.setColorAt(1.0, colour);
    return g;
}

void box(QPainter& p, const QRectF& r, const QColor& fill, qreal radius = 2, const QColor& line = kOutline) {
    p.setPen(QPen(line, 1.2));
    p.setBrush(shade(r, fill));
    p.drawRoundedRect(r, radius, radius);
}

void line(QPainter& p, const QColor& colour, qreal width, QPointF a, QPointF b) {
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(a, b);
}

void pencil(QPainter& p, QPointF tip, qreal length = 16) {
    p.save();
    p.translate(tip);
    p.rotate(-45);
    QPainterPath body;
    body.addRect(QRectF(5, -2.6, length - 5, 5.2));
    p.setPen(QPen(kOutline, 1));
    p.setBrush(kGold);
    p.drawPath(body);
    p.setBrush(QColor(0xe8, 0x9a, 0x9a));
    p.drawRect(QRectF(length - 3, -2.6, 3, 5.2));
    QPainterPath point;
    point.moveTo(0, 0);
    point.lineTo(5, -2.6);
    point.lineTo(5, 2.6);
    point.closeSubpath();
    p.setBrush(QColor(0xf3, 0xd9, 0xb1));
    p.drawPath(point);
    p.restore();
}

void tick(QPainter& p, QPointF at, qreal size, const QColor& colour = kGreen) {
    QPainterPath t;
    t.moveTo(at.x(), at.y());
    t.lineTo(at.x() + size * 0.35, at.y() + size * 0.35);
    t.lineTo(at.x() + size, at.y() - size * 0.45);
    p.setPen(QPen(colour, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(t);
}

void gear(QPainter& p, QPointF c, qreal outer, const QColor& colour) {
    QPainterPath g;
    const int teeth = 8;
    const qreal inner = outer * 0.74;
    for (int i = 0; i < teeth * 4; ++i) {
        const qreal angle = (i * 2 * M_PI) / (teeth * 4);
        const qreal r = (i % 4 == 0 || i % 4 == 1) ? outer : inner;
        const QPointF pt(c.x() + r * std::cos(angle), c.y() + r * std::sin(angle));
        if (i == 0)
            g.moveTo(pt);
        else
            g.lineTo(pt);
    }
    g.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(c, outer * 0.32, outer * 0.32);
    p.setPen(QPen(colour.darker(150), 1));
    p.setBrush(shade(g.boundingRect(), colour));
    p.drawPath(g.subtracted(hole));
}

void person(QPainter& p, QPointF head, qreal scale, const QColor& colour) {
    p.setPen(QPen(colour.darker(140), 1));
    p.setBrush(shade(QRectF(head.x() - 5 * scale, head.y() - 5 * scale, 10 * scale, 10 * scale), colour.lighter(110)));
    p.drawEllipse(head, 4.6 * scale, 4.6 * scale);
    QPainterPath body;
    const qreal top = head.y() + 5.5 * scale;
    body.moveTo(head.x() - 8 * scale, top + 10 * scale);
    body.cubicTo(head.x() - 8 * scale, top, head.x() + 8 * scale, top, head.x() + 8 * scale, top + 10 * scale);
    body.closeSubpath();
    p.setBrush(shade(body.boundingRect(), colour));
    p.drawPath(body);
}

void paper(QPainter& p, const QRectF& r, int lines) {
    box(p, r, kPaper, 1.5);
    for (int i = 0; i < lines; ++i) {
        const qreal y = r.top() + 5 + i * 4;
        line(p, kLightBlue.darker(115), 1.4, QPointF(r.left() + 3.5, y), QPointF(r.right() - 3.5, y));
    }
}

void disk(QPainter& p, const QRectF& r, const QColor& colour) {
    box(p, r, colour, 2.5);
    p.setPen(QPen(kOutline, 1));
    p.setBrush(QColor(0xe8, 0xec, 0xf2));
    p.drawRect(QRectF(r.left() + r.width() * 0.22, r.top() + 1, r.width() * 0.56, r.height() * 0.34));
    p.setBrush(kGrey);
    p.drawRect(QRectF(r.left() + r.width() * 0.56, r.top() + 3, r.width() * 0.12, r.height() * 0.2));
    p.setBrush(kPaper);
    p.drawRect(QRectF(r.left() + r.width() * 0.16, r.top() + r.height() * 0.56, r.width() * 0.68,
                      r.height() * 0.36));
}

void turningArrow(QPainter& p, QPointF c, qreal r, const QColor& colour, qreal startDeg, qreal spanDeg) {
    p.setPen(QPen(colour, 2.6, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    const QRectF arc(c.x() - r, c.y() - r, 2 * r, 2 * r);
    p.drawArc(arc, int(startDeg * 16), int(spanDeg * 16));
    const qreal end = qDegreesToRadians(startDeg + spanDeg);
    const QPointF tip(c.x() + r * std::cos(end), c.y() - r * std::sin(end));
    // The head points along the arc's direction at its end.
    const qreal dir = spanDeg > 0 ? 1 : -1;
    const QPointF along(-std::sin(end) * dir, -std::cos(end) * dir);
    const QPointF across(std::cos(end), -std::sin(end));
    QPainterPath head;
    head.moveTo(tip + along * 4.5);
    head.lineTo(tip + across * 3.8);
    head.lineTo(tip - across * 3.8);
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(head);
}

void coin(QPainter& p, QPointF c, qreal r, const QColor& colour) {
    p.setPen(QPen(colour.darker(150), 1.2));
    QRadialGradient g(c - QPointF(r / 3, r / 3), r * 1.4);
    g.setColorAt(0, colour.lighter(150));
    g.setColorAt(1, colour);
    p.setBrush(g);
    p.drawEllipse(c, r, r);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, r * 0.72, r * 0.72);
}

void yuan(QPainter& p, QPointF c, qreal s, const QColor& colour) {
    p.setPen(QPen(colour, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(c.x() - s, c.y() - s), c);
    p.drawLine(QPointF(c.x() + s, c.y() - s), c);
    p.drawLine(c, QPointF(c.x(), c.y() + s * 1.2));
    p.drawLine(QPointF(c.x() - s * 0.7, c.y() + s * 0.05), QPointF(c.x() + s * 0.7, c.y() + s * 0.05));
    p.drawLine(QPointF(c.x() - s * 0.7, c.y() + s * 0.6), QPointF(c.x() + s * 0.7, c.y() + s * 0.6));
}

void calendar(QPainter& p) {
    box(p, QRectF(4, 6, 24, 22), kPaper, 2.5);
    p.setPen(QPen(kOutline, 1.2));
    p.setBrush(shade(QRectF(4, 6, 24, 7), kRed));
    p.drawRoundedRect(QRectF(4, 6, 24, 7), 2.5, 2.5);
    for (qreal x : {10.0, 22.0})
        line(p, kGrey, 2.2, QPointF(x, 3.5), QPointF(x, 8.5));
}

void draw(QPainter& p, Kind kind) {
    switch (kind) {
    case Kind::PieceWork:
        box(p, QRectF(5, 5, 20, 25), kBrown, 2.5);
        paper(p, QRectF(8, 9, 14, 18), 4);
        box(p, QRectF(10, 3, 10, 5), kGrey, 1.5);
        pencil(p, QPointF(17, 26));
        break;
    case Kind::TimeWork: {
        const QPointF c(16, 16);
        p.setPen(QPen(kGreen.darker(130), 1.5));
        QRadialGradient g(c, 14);
        g.setColorAt(0, kPaper);
        g.setColorAt(0.82, kPaper);
        g.setColorAt(1, kLightGreen);
        p.setBrush(g);
        p.drawEllipse(c, 13.5, 13.5);
        for (int i = 0; i < 12; ++i) {
            const qreal a = i * M_PI / 6;
            const qreal inner = i % 3 == 0 ? 8.5 : 10;
            line(p, kOutline, i % 3 == 0 ? 1.8 : 1.1, c + QPointF(inner * std::cos(a), inner * std::sin(a)),
                 c + QPointF(11.5 * std::cos(a), 11.5 * std::sin(a)));
        }
        line(p, kOutline, 2.4, c, QPointF(16, 8));
        line(p, kRed, 1.8, c, QPointF(22, 19));
        p.setBrush(kOutline);
        p.drawEllipse(c, 1.6, 1.6);
        break;
    }
    case Kind::Deduction:
        coin(p, QPointF(12, 19), 9.5, kGold);
        coin(p, QPointF(20, 13), 9.5, kGold.lighter(105));
        line(p, kGreen, 2.6, QPointF(16, 13), QPointF(24, 13));
        line(p, kGreen, 2.6, QPointF(20, 9), QPointF(20, 17));
        line(p, kRed, 2.6, QPointF(7, 25.5), QPointF(14, 25.5));
        break;
    case Kind::Employee:
        box(p, QRectF(2, 6, 28, 21), QColor(0xe9, 0xee, 0xf8), 3);
        person(p, QPointF(10.5, 12), 0.85, kPurple);
        for (int i = 0; i < 3; ++i)
            line(p, kGrey, 1.6, QPointF(19, 12 + i * 4.5), QPointF(27, 12 + i * 4.5));
        break;
    case Kind::Budget:
        box(p, QRectF(6, 2, 20, 28), kTeal, 3);
        box(p, QRectF(9, 5, 14, 7), QColor(0xd8, 0xf0, 0xe0), 1);
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                box(p, QRectF(9 + col * 5, 14.5 + row * 5, 4, 3.6), col == 2 && row == 2 ? kOrange : kPaper, 1);
        break;
    case Kind::Exit: {
        box(p, QRectF(5, 3, 15, 26), kBrown, 1.5);
        QPainterPath leaf;
        leaf.moveTo(7, 5);
        leaf.lineTo(15, 8);
        leaf.lineTo(15, 30);
        leaf.lineTo(7, 27);
        leaf.closeSubpath();
        p.setPen(QPen(kOutline, 1));
        p.setBrush(shade(leaf.boundingRect(), kOrange));
        p.drawPath(leaf);
        p.setBrush(kGold);
        p.drawEllipse(QPointF(13, 18), 1.2, 1.2);
        line(p, kRed, 3, QPointF(17, 16), QPointF(27, 16));
        QPainterPath head;
        head.moveTo(30, 16);
        head.lineTo(24.5, 10.5);
        head.lineTo(24.5, 21.5);
        head.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(kRed);
        p.drawPath(head);
        break;
    }
    case Kind::Settings:
        gear(p, QPointF(16, 16), 13, kGrey.lighter(130));
        break;
    case Kind::Workshop: {
        QPainterPath roof;
        roof.moveTo(3, 28);
        roof.lineTo(3, 14);
        roof.lineTo(10, 9);
        roof.lineTo(10, 14);
        roof.lineTo(17, 9);
        roof.lineTo(17, 14);
        roof.lineTo(24, 9);
        roof.lineTo(24, 28);
        roof.closeSubpath();
        p.setPen(QPen(kOutline, 1.2));
        p.setBrush(shade(roof.boundingRect(), kLightBlue));
        p.drawPath(roof);
        box(p, QRectF(24, 3, 5, 25), kRed, 1);
        for (int i = 0; i < 3; ++i)
            box(p, QRectF(5.5 + i * 6, 18, 4, 4), kGold, 0.5);
        break;
    }
    case Kind::Process: {
        p.save();
        p.translate(16, 16);
        p.rotate(45);
        QPainterPath wrench;
        wrench.addRoundedRect(QRectF(-2.6, -4, 5.2, 17), 2, 2);
        QPainterPath jaw;
        jaw.addEllipse(QPointF(0, -8), 7, 7);
        QPainterPath mouth;
        mouth.addRect(QRectF(-2.6, -16, 5.2, 9));
        p.setPen(QPen(kOutline, 1.1));
        p.setBrush(shade(QRectF(-7, -15, 14, 28), kGrey.lighter(160)));
        p.drawPath(wrench.united(jaw).subtracted(mouth));
        p.restore();
        break;
    }
    case Kind::Product: {
        QPainterPath top;
        top.moveTo(16, 3);
        top.lineTo(29, 9);
        top.lineTo(16, 15);
        top.lineTo(3, 9);
        top.closeSubpath();
        QPainterPath left;
        left.moveTo(3, 9);
        left.lineTo(16, 15);
        left.lineTo(16, 30);
        left.lineTo(3, 24);
        left.closeSubpath();
        QPainterPath right;
        right.moveTo(29, 9);
        right.lineTo(16, 15);
        right.lineTo(16, 30);
        right.lineTo(29, 24);
        right.closeSubpath();
        p.setPen(QPen(kOutline, 1.1));
        p.setBrush(QColor(0xe8, 0xc0, 0x8a));
        p.drawPath(top);
        p.setBrush(QColor(0xd0, 0x9c, 0x5c));
        p.drawPath(left);
        p.setBrush(QColor(0xb8, 0x84, 0x48));
        p.drawPath(right);
        line(p, QColor(0xf7, 0xe6, 0xc4), 2.2, QPointF(9.5, 6), QPointF(22.5, 12));
        break;
    }
    case Kind::Bank: {
        QPainterPath pediment;
        pediment.moveTo(2, 11);
        pediment.lineTo(16, 3);
        pediment.lineTo(30, 11);
        pediment.closeSubpath();
        p.setPen(QPen(kOutline, 1.1));
        p.setBrush(shade(pediment.boundingRect(), kGold));
        p.drawPath(pediment);
        for (int i = 0; i < 4; ++i)
            box(p, QRectF(5 + i * 6.2, 12.5, 3.6, 12), kPaper, 0.5);
        box(p, QRectF(2, 25, 28, 4), kGrey.lighter(150), 0.5);
        break;
    }
    case Kind::Job:
        box(p, QRectF(3, 10, 26, 18), kBrown, 3);
        p.setPen(QPen(kOutline, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(11, 5, 10, 6), 2, 2);
        line(p, kBrown.darker(140), 1.4, QPointF(3, 17), QPointF(29, 17));
        box(p, QRectF(14, 15, 4, 4), kGold, 0.8);
        break;
    case Kind::Place: {
        QPainterPath pin;
        pin.moveTo(16, 30);
        pin.cubicTo(9, 20, 6, 16, 6, 12);
        pin.cubicTo(6, 6, 10.5, 2, 16, 2);
        pin.cubicTo(21.5, 2, 26, 6, 26, 12);
        pin.cubicTo(26, 16, 23, 20, 16, 30);
        p.setPen(QPen(kRed.darker(130), 1.2));
        p.setBrush(shade(pin.boundingRect(), kRed.lighter(115)));
        p.drawPath(pin);
        p.setBrush(kPaper);
        p.drawEllipse(QPointF(16, 12), 4, 4);
        break;
    }
    case Kind::Department:
        person(p, QPointF(9, 10), 0.75, kTeal);
        person(p, QPointF(23, 10), 0.75, kOrange);
        person(p, QPointF(16, 14), 0.95, kBlue);
        break;
    case Kind::Operator:
        box(p, QRectF(14, 4, 16, 12), kGrey, 1.5);
        box(p, QRectF(16, 6, 12, 8), kLightBlue, 0.5);
        line(p, kGrey, 2, QPointF(22, 16), QPointF(22, 19));
        person(p, QPointF(10, 13), 0.9, kBlue);
        break;
    case Kind::Key: {
        p.setPen(QPen(kOutline, 1.1));
        QPainterPath bow;
        bow.addEllipse(QPointF(10, 12), 7.5, 7.5);
        QPainterPath hole;
        hole.addEllipse(QPointF(8.5, 10.5), 2.4, 2.4);
        p.setBrush(shade(bow.boundingRect(), kGold));
        p.drawPath(bow.subtracted(hole));
        QPainterPath blade;
        blade.moveTo(14.5, 16);
        blade.lineTo(27, 28.5);
        blade.lineTo(29.5, 26);
        blade.lineTo(27.5, 24);
        blade.lineTo(25.5, 26);
        blade.lineTo(23.5, 24);
        blade.lineTo(25.5, 22);
        blade.lineTo(17, 13.5);
        blade.closeSubpath();
        p.drawPath(blade);
        break;
    }
    case Kind::Backup:
        disk(p, QRectF(4, 4, 24, 24), kBlue);
        break;
    case Kind::Restore:
        disk(p, QRectF(2, 2, 20, 20), kBlue);
        turningArrow(p, QPointF(22, 22), 7, kGreen, 90, 270);
        break;
    case Kind::BackupSetup:
        disk(p, QRectF(2, 2, 20, 20), kBlue);
        gear(p, QPointF(23, 23), 8, kGrey.lighter(140));
        break;
    case Kind::Company:
        box(p, QRectF(8, 3, 16, 26), kLightBlue, 1);
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 3; ++col)
                box(p, QRectF(10.5 + col * 4.2, 6 + row * 4, 2.6, 2.6), kPaper, 0.3, kBlue);
        box(p, QRectF(14, 25, 4, 4), kBrown, 0.3);
        box(p, QRectF(3, 15, 5, 14), kGrey.lighter(160), 0.5);
        box(p, QRectF(24, 12, 5, 17), kGrey.lighter(160), 0.5);
        break;
    case Kind::Attendance:
        calendar(p);
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 4; ++col)
                box(p, QRectF(7 + col * 5, 15.5 + row * 4, 3, 2.5), row == 1 && col == 2 ? kRed : kLightBlue, 0.3,
                    Qt::transparent);
        break;
    case Kind::Plan:
        calendar(p);
        tick(p, QPointF(9, 21), 14);
        break;
    case Kind::Entry:
        paper(p, QRectF(5, 3, 19, 26), 5);
        pencil(p, QPointF(17, 28));
        break;
    case Kind::Audit:
        paper(p, QRectF(5, 3, 19, 26), 5);
        tick(p, QPointF(15, 24), 13);
        break;
    case Kind::Print:
        paper(p, QRectF(9, 2, 14, 12), 2);
        box(p, QRectF(3, 11, 26, 12), kGrey.lighter(150), 3);
        box(p, QRectF(8, 19, 16, 10), kPaper, 1);
        p.setPen(Qt::NoPen);
        p.setBrush(kGreen);
        p.drawEllipse(QPointF(25, 15), 1.3, 1.3);
        break;
    case Kind::Recalculate:
        turningArrow(p, QPointF(16, 16), 11, kBlue, 20, 150);
        turningArrow(p, QPointF(16, 16), 11, kGreen, 200, 150);
        break;
    case Kind::Wage:
        coin(p, QPointF(16, 16), 13, kGold);
        yuan(p, QPointF(16, 15), 5, kBrown.darker(120));
        break;
    case Kind::WageTable:
        box(p, QRectF(3, 4, 26, 24), kPaper, 1.5);
        p.setPen(Qt::NoPen);
        p.setBrush(kGreen);
        p.drawRect(QRectF(3.6, 4.6, 24.8, 5));
        for (int i = 1; i < 4; ++i)
            line(p, kGreen.lighter(140), 1, QPointF(3.5, 9.5 + i * 4.6), QPointF(28.5, 9.5 + i * 4.6));
        for (qreal x : {11.0, 20.0})
            line(p, kGreen.lighter(140), 1, QPointF(x, 9.5), QPointF(x, 27.5));
        break;
    case Kind::Query: {
        p.setPen(QPen(kOutline, 1.3));
        QRadialGradient glass(QPointF(11, 11), 10);
        glass.setColorAt(0, QColor(0xff, 0xff, 0xff, 230));
        glass.setColorAt(1, kLightBlue);
        p.setBrush(glass);
        p.drawEllipse(QPointF(13, 13), 9, 9);
        line(p, kBrown, 4.5, QPointF(20, 20), QPointF(28, 28));
        break;
    }
    case Kind::Statistics: {
        line(p, kOutline, 1.5, QPointF(3, 29), QPointF(30, 29));
        const QColor colours[] = {kBlue, kGreen, kOrange, kRed};
        const qreal heights[] = {10, 17, 13, 23};
        for (int i = 0; i < 4; ++i)
            box(p, QRectF(5 + i * 6.3, 28 - heights[i], 4.6, heights[i]), colours[i], 0.8);
        break;
    }
    case Kind::Help:
    case Kind::About: {
        const QColor colour = kind == Kind::Help ? kBlue : kTeal;
        QRadialGradient g(QPointF(12, 10), 18);
        g.setColorAt(0, colour.lighter(150));
        g.setColorAt(1, colour);
        p.setPen(QPen(colour.darker(140), 1));
        p.setBrush(g);
        p.drawEllipse(QPointF(16, 16), 13.5, 13.5);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(19);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRectF(2, 2, 28, 29), Qt::AlignCenter,
                   kind == Kind::Help ? QStringLiteral("?") : QStringLiteral("i"));
        break;
    }
    case Kind::Web: {
        p.setPen(QPen(kBlue.darker(130), 1.2));
        QRadialGradient g(QPointF(12, 10), 18);
        g.setColorAt(0, QColor(0xd9, 0xee, 0xff));
        g.setColorAt(1, kLightBlue);
        p.setBrush(g);
        p.drawEllipse(QPointF(16, 16), 13, 13);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(16, 16), 6, 13);
        p.drawLine(QPointF(3, 16), QPointF(29, 16));
        p.drawLine(QPointF(16, 3), QPointF(16, 29));
        p.drawLine(QPointF(5, 10), QPointF(27, 10));
        p.drawLine(QPointF(5, 22), QPointF(27, 22));
        break;
    }
    }
}

} // namespace

QPixmap pixmap(Kind kind, int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(size / 32.0, size / 32.0);
    draw(p, kind);
    return pm;
}

QIcon icon(Kind kind) {
    QIcon result;
    for (int size : {16, 20, 24, 32, 48})
        result.addPixmap(pixmap(kind, size));
    return result;
}

} // namespace MainIcons
