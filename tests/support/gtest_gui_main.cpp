#include <gtest/gtest.h>

#include <QApplication>

// Tests of windows, printing and pictures need a GUI application; this main
// takes the place of the console one (the tests run on the offscreen platform).
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
