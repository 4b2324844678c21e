#pragma once

#include <QSplashScreen>

// The borderless, screen-centred start picture shown while the program starts.
class SplashWindow : public QSplashScreen {
    Q_OBJECT
public:
    SplashWindow();
    static QPixmap picture();

protected:
    // Stays up until the sign-in is done: a click does not hide it.
    void mousePressEvent(QMouseEvent* event) override;
};
