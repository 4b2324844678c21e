/*
 * Checks that installing Qt's Chinese translations on the running application turns the standard
 * dialog buttons' texts Chinese, then removes and deletes the translator so later tests see Qt's
 * default texts again.
 */
#include "ApplicationSetup.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTranslator>

#include <gtest/gtest.h>

// Qt's own buttons and dialogs speak Chinese once the program has started.
TEST(ApplicationSetup, QtsOwnTextsAreChinese) {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    QTranslator* translator = InstallChineseQtTranslations(*app);
    ASSERT_NE(translator, nullptr) << "Qt's Chinese translations are not installed";
    QDialogButtonBox box(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
    EXPECT_EQ(box.button(QDialogButtonBox::Save)->text(), QStringLiteral("保存"));
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
    QApplication::removeTranslator(translator);
    delete translator;
}
