/*
 * Renders the SVG resource onto a black image at its default size and encodes it as JPEG in
 * memory; any failure yields an empty array.
 */
#include "Logo.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QSvgRenderer>

namespace Setup {

QByteArray demoLogoJpeg() {
    QSvgRenderer svg(QStringLiteral(":/images/demo-logo.svg"));
    if (!svg.isValid())
        return {};
    QImage image(svg.defaultSize(), QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        svg.render(&painter);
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
