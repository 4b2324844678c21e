#include "Logo.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

namespace Setup {

namespace {

QPainterPath star(QPointF centre, double outer, double inner, int points) {
    QPainterPath path;
    for (int i = 0; i < points * 2; ++i) {
        const double radius = i % 2 == 0 ? outer : inner;
        const double angle = -M_PI / 2 + i * M_PI / points;
        const QPointF p(centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle));
        if (i == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    path.closeSubpath();
    return path;
}

} // namespace

QByteArray demoLogoJpeg() {
    const int width = 640;
    const int height = 400;
    QImage image(width, height, QImage::Format_RGB32);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);

        QLinearGradient sky(0, 0, 0, height);
        sky.setColorAt(0.0, QColor(18, 42, 92));
        sky.setColorAt(0.65, QColor(34, 96, 150));
        sky.setColorAt(1.0, QColor(236, 170, 92));
        painter.fillRect(image.rect(), sky);

        // Fabric stripes along the bottom.
        for (int i = 0; i < 6; ++i) {
            const QColor colour = i % 2 == 0 ? QColor(255, 255, 255, 36) : QColor(18, 42, 92, 40);
            painter.fillRect(QRectF(0, height - 90 + i * 15, width, 15), colour);
        }

        // The glow and the star.
        const QPointF centre(width * 0.5, height * 0.42);
        QRadialGradient glow(centre, 150);
        glow.setColorAt(0.0, QColor(255, 244, 200, 230));
        glow.setColorAt(1.0, QColor(255, 244, 200, 0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(glow);
        painter.drawEllipse(centre, 150, 150);
        painter.setBrush(QColor(255, 214, 92));
        painter.drawPath(star(centre, 78, 30, 5));
        painter.setBrush(QColor(255, 250, 230));
        painter.drawPath(star(centre, 40, 15, 5));

        // A sweep of thread through a needle's eye.
        QPainterPath thread;
        thread.moveTo(40, height - 120);
        thread.cubicTo(width * 0.3, height - 20, width * 0.55, height * 0.2, width - 60, height * 0.3);
        QPen pen(QColor(255, 255, 255), 6, Qt::SolidLine, Qt::RoundCap);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(thread);

        painter.save();
        painter.translate(width - 60, height * 0.3);
        painter.rotate(-35);
        painter.setPen(QPen(QColor(210, 215, 225), 2));
        painter.setBrush(QColor(230, 233, 240));
        QPainterPath needle;
        needle.moveTo(-6, -70);
        needle.quadTo(0, -80, 6, -70);
        needle.lineTo(3, 70);
        needle.lineTo(0, 90);
        needle.lineTo(-3, 70);
        needle.closeSubpath();
        painter.drawPath(needle);
        painter.setBrush(QColor(34, 96, 150));
        painter.drawEllipse(QPointF(0, -56), 2.5, 8);
        painter.restore();
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(88);
    if (!writer.write(image))
        return {};
    return bytes;
}

} // namespace Setup
