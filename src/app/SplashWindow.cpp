#include "SplashWindow.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

SplashWindow::SplashWindow() : QSplashScreen(picture()) {
    setObjectName(QStringLiteral("SplashWindow"));
    setWindowFlag(Qt::WindowStaysOnTopHint, false);
}

void SplashWindow::mousePressEvent(QMouseEvent* event) { event->accept(); }

QPixmap SplashWindow::picture() {
    const QSize size(520, 300);
    QPixmap pm(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(0x14, 0x3d, 0x7a));
    sky.setColorAt(1, QColor(0x2f, 0x79, 0xc2));
    p.fillRect(pm.rect(), sky);

    // A band of cloth with a stitched seam, the trade the books are kept for.
    QPainterPath band;
    band.moveTo(0, 210);
    band.cubicTo(150, 170, 330, 260, 520, 200);
    band.lineTo(520, 300);
    band.lineTo(0, 300);
    band.closeSubpath();
    p.fillPath(band, QColor(0xf2, 0xb1, 0x3c));
    QPen seam(QColor(255, 255, 255, 200), 2, Qt::DashLine);
    p.setPen(seam);
    QPainterPath stitch;
    stitch.moveTo(0, 226);
    stitch.cubicTo(150, 186, 330, 276, 520, 216);
    p.drawPath(stitch);

    QFont title(QStringLiteral("Noto Sans CJK SC"));
    title.setPixelSize(32);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 70, size.width(), 50), Qt::AlignCenter, QStringLiteral("Pelora计件工资管理系统"));
    QFont slogan(QStringLiteral("Noto Sans CJK SC"));
    slogan.setPixelSize(18);
    p.setFont(slogan);
    p.setPen(QColor(0xdd, 0xe8, 0xf6));
    p.drawText(QRect(0, 125, size.width(), 30), Qt::AlignCenter, QStringLiteral("科技创造自由"));
    QFont small(QStringLiteral("Noto Sans CJK SC"));
    small.setPixelSize(12);
    p.setFont(small);
    p.setPen(QColor(0x3a, 0x2a, 0x10));
    p.drawText(QRect(0, 262, size.width() - 16, 24), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("正在启动，请稍候…"));
    return pm;
}
