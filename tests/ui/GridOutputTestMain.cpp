#include <gtest/gtest.h>

#include <QApplication>

// Printing and print previews need a GUI application (fonts, widgets); this
// main replaces the console one of the test support library.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
