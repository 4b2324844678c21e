#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

// Runs `body` on the modal dialog the next action opens, as soon as it runs.
inline void onNextModal(std::function<void(QWidget*)> body) {
    QTimer::singleShot(0, [body] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) {
            ADD_FAILURE() << "no modal window opened";
            return;
        }
        body(modal);
    });
}
