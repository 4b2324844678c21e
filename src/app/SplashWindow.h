#pragma once

#include <QSplashScreen>

// The borderless, screen-centred start picture shown while the program starts.
class SplashWindow : public QSplashScreen {
    Q_OBJECT
public:
    SplashWindow();
    static QPixmap picture();
};
