#include "Logo.h"
#include "MainIcons.h"
#include "NavigatorIcons.h"
#include "RecordNavigator.h"
#include "SplashWindow.h"

#include <QDirIterator>
#include <QImage>
#include <QPixmap>
#include <QSvgRenderer>

#include <gtest/gtest.h>

// The program's pictures are SVG files compiled in as resources and drawn
// through Qt's SVG icon engine: a misspelt name, a file left out of the build,
// a broken file or a missing engine all show up here as an empty picture.

namespace {

// The share of the picture's pixels that are not fully transparent.
double coverage(const QPixmap& pixmap) {
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    qsizetype seen = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            seen += qAlpha(image.pixel(x, y)) > 0;
    return image.isNull() ? 0 : double(seen) / (image.width() * image.height());
}

void expectDrawn(const QPixmap& pixmap, QSize size) {
    ASSERT_FALSE(pixmap.isNull());
    EXPECT_EQ(pixmap.deviceIndependentSize().toSize(), size);
    EXPECT_GT(coverage(pixmap), 0.05);
}

using Kind = MainIcons::Kind;
const Kind kAllKinds[] = {
    Kind::PieceWork,   Kind::TimeWork,    Kind::Deduction,  Kind::Employee,  Kind::Budget, Kind::Exit,
    Kind::Settings,    Kind::Workshop,    Kind::Process,    Kind::Product,   Kind::Bank,   Kind::Job,
    Kind::Place,       Kind::Department,  Kind::Operator,   Kind::Key,       Kind::Backup, Kind::Restore,
    Kind::BackupSetup, Kind::Company,     Kind::Attendance, Kind::Plan,      Kind::Entry,  Kind::Audit,
    Kind::Print,       Kind::Recalculate, Kind::Wage,       Kind::WageTable, Kind::Query,  Kind::Statistics,
    Kind::Help,        Kind::About,       Kind::Web,
};

} // namespace

TEST(Pictures, EveryMainWindowImageDrawsAtMenuToolBarAndAboutBoxSizes) {
    for (Kind kind : kAllKinds) {
        SCOPED_TRACE(int(kind));
        const QIcon icon = MainIcons::icon(kind);
        ASSERT_FALSE(icon.isNull());
        expectDrawn(icon.pixmap(16, 16), QSize(16, 16));
        expectDrawn(icon.pixmap(22, 22), QSize(22, 22));
        expectDrawn(MainIcons::pixmap(kind, 72), QSize(72, 72));
    }
}

TEST(Pictures, EveryNavigatorButtonHasItsImage) {
    const QList<RecordNavigator::Button> buttons = RecordNavigator::allButtons();
    ASSERT_EQ(buttons.size(), 18);
    for (RecordNavigator::Button button : buttons) {
        SCOPED_TRACE(int(button));
        const QIcon icon = NavigatorIcons::icon(button);
        ASSERT_FALSE(icon.isNull());
        expectDrawn(icon.pixmap(20, 20), QSize(20, 20));
    }
}

TEST(Pictures, SplashSignInPadlockAndDemoLogoAreDrawn) {
    const QPixmap splash = SplashWindow::picture();
    expectDrawn(splash, QSize(520, 300));
    EXPECT_DOUBLE_EQ(coverage(splash), 1.0); // a full picture, no transparent corners

    // The path the sign-in window's banner paints its padlock from.
    expectDrawn(QIcon(QStringLiteral(":/images/padlock.svg")).pixmap(34, 43), QSize(34, 43));

    const QImage logo = QImage::fromData(Setup::demoLogoJpeg(), "JPEG");
    ASSERT_FALSE(logo.isNull());
    EXPECT_EQ(logo.size(), QSize(640, 400));
    // The star in the middle is bright yellow, the sky above it dark blue.
    const QColor star = logo.pixelColor(320, 175);
    const QColor sky = logo.pixelColor(40, 20);
    EXPECT_GT(star.red(), 200);
    EXPECT_GT(star.green(), 180);
    EXPECT_LT(sky.red(), 60);
    EXPECT_GT(sky.blue(), sky.red());
}

TEST(Pictures, EveryCompiledInPictureIsAValidSvgOfItsDeclaredSize) {
    int count = 0;
    QDirIterator it(QStringLiteral(":/images"), {QStringLiteral("*.svg")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        SCOPED_TRACE(path.toStdString());
        QSvgRenderer svg(path);
        EXPECT_TRUE(svg.isValid());
        EXPECT_FALSE(svg.defaultSize().isEmpty());
        const bool pictogram = path.startsWith(QStringLiteral(":/images/main/")) ||
                               path.startsWith(QStringLiteral(":/images/navigator/"));
        if (pictogram) {
            EXPECT_EQ(svg.viewBox(), QRect(0, 0, 24, 24));
        }
        ++count;
    }
    // 33 main-window images, 18 navigator images, splash, padlock and logo.
    EXPECT_EQ(count, 33 + 18 + 3);
}
