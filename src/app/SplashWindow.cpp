/*
 * Builds the splash from an SVG resource rendered at 520×300, turns off the stay-on-top flag so it
 * does not stay above other windows, and ignores clicks.
 */
#include "SplashWindow.h"

#include <QIcon>
#include <QMouseEvent>

SplashWindow::SplashWindow() : QSplashScreen(picture()) {
    setObjectName(QStringLiteral("SplashWindow"));
    setWindowFlag(Qt::WindowStaysOnTopHint, false);
}

void SplashWindow::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

QPixmap SplashWindow::picture() {
    return QIcon(QStringLiteral(":/images/splash.svg")).pixmap(QSize(520, 300));
}
