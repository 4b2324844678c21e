#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

// The child of `w` named `name`; the test fails when there is none.
template <typename T> T* child(QWidget* w, const char* name) {
    T* found = w->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Types into a box and leaves it as the clerk does, with Enter.
inline void typeAndLeave(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->clear();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
    QApplication::processEvents();
}
