#include "EmployeePhoto.h"

#include "PicturePane.h"

#include <QBuffer>
#include <QImage>

namespace EmployeePhoto {

namespace {

QByteArray jpeg(const QImage& image, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", quality);
    return bytes;
}

} // namespace

std::optional<QByteArray> prepare(const QByteArray& content) {
    if (content.size() <= kMaxBytes && IsPictureOfKind(content, int(PictureKind::Jpeg)))
        return content;
    QImage image;
    if (content.isEmpty() || !image.loadFromData(content))
        return std::nullopt;
    // A passport photo needs no more than this; a camera's picture is
    // scaled down to it, and further if it still does not fit.
    int side = 1600;
    QImage scaled = image.width() > side || image.height() > side
                        ? image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                        : image;
    QByteArray bytes = jpeg(scaled, 85);
    while (bytes.size() > kMaxBytes && side > 100) {
        side /= 2;
        scaled = image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        bytes = jpeg(scaled, 85);
    }
    if (bytes.isEmpty())
        return std::nullopt;
    return bytes;
}

} // namespace EmployeePhoto
