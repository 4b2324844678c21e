/*
 * Shows picture bytes in a framed label, scaled to fit its contents area. Also checks and loads
 * picture blobs of a given kind from field values.
 */
#include "PicturePane.h"

#include "TableModel.h"

#include <QImage>
#include <QResizeEvent>

PicturePane::PicturePane(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignCenter);
    setMinimumSize(80, 60);
    setFrameShape(QFrame::StyledPanel);
}

bool PicturePane::setImageData(const QByteArray& data) {
    QPixmap pixmap;
    if (data.isEmpty() || !pixmap.loadFromData(data)) {
        clearPicture();
        return false;
    }
    // The full-size pixmap is kept so that each resize scales from the original rather than from
    // an already shrunken copy.
    m_picture = pixmap;
    rescale();
    return true;
}

void PicturePane::clearPicture() {
    m_picture = QPixmap();
    clear();
}

void PicturePane::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    rescale();
}

void PicturePane::rescale() {
    if (m_picture.isNull())
        return;
    // The contents rectangle excludes the frame, so the picture never covers the border.
    setPixmap(m_picture.scaled(contentsRect().size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

bool IsPictureOfKind(const QByteArray& data, int kind) {
    // Any kind other than bitmap or JPEG leaves the format null, so the check fails without
    // decoding.
    const char* format = kind == int(PictureKind::Bitmap) ? "BMP"
                         : kind == int(PictureKind::Jpeg) ? "JPEG"
                                                          : nullptr;
    QImage image;
    // Decoding is forced to that one format, so JPEG bytes in a bitmap field do not pass.
    return format && !data.isEmpty() && image.loadFromData(data, format);
}

void LoadPictureFromField(PicturePane* pane, const QVariant& blob, int kind) {
    // Clearing first means null or unsuitable data leaves the pane empty rather than showing the
    // previous picture.
    pane->clearPicture();
    if (blob.isNull())
        return;
    const QByteArray data = blob.toByteArray();
    if (IsPictureOfKind(data, kind))
        pane->setImageData(data);
}

void LoadPictureFromField(PicturePane* pane, const TableModel& table, int kind, const QString& field) {
    LoadPictureFromField(pane, table.value(field), kind);
}
