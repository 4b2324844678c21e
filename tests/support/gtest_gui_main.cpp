#include "ModalWatchdog.h"

#include <gtest/gtest.h>

#include <QApplication>

// Tests of windows, printing and pictures need a GUI application; this main
// takes the place of the console one (the tests run on the offscreen platform).
// A dialog left open with no one answering it fails its test within seconds
// instead of hanging the test program. Listing the tests needs no application.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    QApplication app(argc, argv);
    ModalWatchdog watchdog(ModalWatchdog::defaultLimit());
    return RUN_ALL_TESTS();
}
