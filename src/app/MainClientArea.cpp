/*
 * Paints the main window's background and places three labels over it. Behind any docked windows
 * it draws a vertical gradient ground and then a centred picture: the logo, or a blue gradient
 * backdrop when there is none. The picture gets a rounded frame, a drop shadow and darkening
 * bands. pictureRect is the only source of the picture's geometry: paintEvent draws there, and
 * placeLabels positions the labels from it. placeLabels runs on every resize and every logo
 * change, so the labels stay on the picture.
 */
#include "MainClientArea.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// The size the picture takes when there is no logo, and the margin kept
// around it in the client area.
constexpr QSize kBackdropSize(640, 400);
constexpr double kFill = 0.9;

// Labels ignore the mouse so clicks reach the area beneath them, and their transparent background
// lets the picture show through around the shadowed white text.
QLabel* makeLabel(QWidget* parent, const char* name, int pixelSize, bool bold) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    auto* shadow = new QGraphicsDropShadowEffect(label);
    shadow->setOffset(1.5, 1.5);
    shadow->setBlurRadius(6);
    shadow->setColor(QColor(0, 0, 0, 200));
    label->setGraphicsEffect(shadow);
    return label;
}

} // namespace

MainClientArea::MainClientArea(QWidget* parent) : QMdiArea(parent) {
    setObjectName(QStringLiteral("ClientArea"));
    QLinearGradient ground(0, 0, 0, 1);
    // In object mode the 0 to 1 coordinates span whatever rectangle is filled, so the gradient
    // runs from top to bottom at any viewport size.
    ground.setCoordinateMode(QGradient::ObjectMode);
    ground.setColorAt(0.0, QColor(0xe4, 0xea, 0xf4));
    ground.setColorAt(1.0, QColor(0xc4, 0xd0, 0xe4));
    setBackground(ground);

    m_label1 = makeLabel(viewport(), "Label1", 34, true);
    m_label2 = makeLabel(viewport(), "Label2", 22, true);
    m_label3 = makeLabel(viewport(), "Label3", 15, false);
    m_label1->setText(QStringLiteral("计件工资管理系统"));
    m_label3->setText(QStringLiteral("多账套免费使用，可定制开发，提供远程技术支持。"));
    // Lowering puts the labels at the bottom of the viewport's children, so docked windows, which
    // are also viewport children, cover them.
    for (QLabel* label : {m_label1, m_label2, m_label3})
        label->lower();
}

void MainClientArea::setLogo(const QPixmap& logo) {
    m_logo = logo;
    placeLabels();
    viewport()->update();
}

QRect MainClientArea::pictureRect() const {
    const QSize area = viewport()->size();
    const QSize source = m_logo.isNull() ? kBackdropSize : m_logo.size();
    // An empty viewport or a zero-sized logo yields an empty rectangle, so paintEvent draws no
    // picture and placeLabels leaves the labels where they are.
    if (area.isEmpty() || source.isEmpty())
        return {};
    // Example: a 1000×600 viewport without a logo gives 900×540 of room, and 640×400 scaled to fit
    // keeps its 1.6 ratio as 864×540, placed at (68, 30).
    const QSize room(int(area.width() * kFill), int(area.height() * kFill));
    const QSize size = source.scaled(room, Qt::KeepAspectRatio);
    return QRect(QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2), size);
}

void MainClientArea::paintEvent(QPaintEvent* event) {
    // The base class paints the gradient ground first; the picture is drawn over it.
    QMdiArea::paintEvent(event);
    const QRect picture = pictureRect();
    if (picture.isEmpty())
        return;
    QPainter p(viewport());
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // A soft shadow under the picture lifts it off the ground.
    for (int i = 1; i <= 6; ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(20, 30, 60, 14));
        p.drawRoundedRect(picture.adjusted(-i, -i + 3, i, i + 3), 6 + i, 6 + i);
    }
    QPainterPath frame;
    frame.addRoundedRect(picture, 6, 6);
    // Clipping to the rounded frame also rounds the corners of the logo and of both bands.
    p.setClipPath(frame);
    if (m_logo.isNull()) {
        QLinearGradient sky(picture.topLeft(), picture.bottomLeft());
        sky.setColorAt(0.0, QColor(0x1d, 0x3f, 0x7a));
        sky.setColorAt(1.0, QColor(0x3d, 0x7c, 0xbf));
        p.fillRect(picture, sky);
    } else {
        // The pixmap is stretched into the rectangle, which pictureRect already sized to the
        // logo's aspect ratio, so it is not distorted.
        p.drawPixmap(picture, m_logo);
    }
    // Bands behind the labels keep them legible on light pictures.
    QLinearGradient top(picture.topLeft(), QPointF(picture.left(), picture.top() + picture.height() * 0.45));
    top.setColorAt(0.0, QColor(0, 0, 0, 110));
    top.setColorAt(1.0, QColor(0, 0, 0, 0));
    p.fillRect(QRectF(picture.left(), picture.top(), picture.width(), picture.height() * 0.45), top);
    QLinearGradient bottom(QPointF(picture.left(), picture.bottom() - picture.height() * 0.22),
                           picture.bottomLeft());
    bottom.setColorAt(0.0, QColor(0, 0, 0, 0));
    bottom.setColorAt(1.0, QColor(0, 0, 0, 120));
    // QRect::bottom() is top + height − 1, so the extra pixel makes the band reach the picture's
    // last row.
    p.fillRect(QRectF(picture.left(), picture.bottom() - picture.height() * 0.22, picture.width(),
                      picture.height() * 0.22 + 1),
               bottom);
}

void MainClientArea::resizeEvent(QResizeEvent* event) {
    QMdiArea::resizeEvent(event);
    placeLabels();
}

void MainClientArea::placeLabels() {
    const QRect picture = pictureRect();
    if (picture.isEmpty())
        return;
    // Every label takes the picture's left edge and width.
    const int scale = std::max(1, picture.height());
    auto place = [&](QLabel* label, double top, int minHeight) {
        const int height = std::max(minHeight, label->sizeHint().height());
        label->setGeometry(picture.left(), picture.top() + int(scale * top), picture.width(), height);
    };
    place(m_label1, 0.08, 44);
    // Label2's top always lands 52 pixels below label1's, whatever the height: at a height of 540,
    // label1 sits at int(43.2) = 43 and label2 at int(43.2 + 52) = 95, both offset from the
    // picture's top.
    place(m_label2, 0.08 + 52.0 / scale, 32);
    // Label3 wraps its text, so its height comes from heightForWidth at the picture's width. It
    // sits against the picture's bottom, one 24th of the height above it, for example 22 pixels at
    // a height of 540.
    const int height3 = std::max(24, m_label3->heightForWidth(picture.width()));
    m_label3->setGeometry(picture.left(), picture.bottom() - height3 - picture.height() / 24, picture.width(),
                          height3);
}
