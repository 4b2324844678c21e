// Windows open one another by name through the window context: with the
// presentation of their catalogue entry or one the opener asks for, with the
// arguments the opener hands them, and an unknown name is told to the user.
#include "AppState.h"
#include "FakeFileDialogs.h"
#include "FakeMessages.h"
#include "FakeShell.h"
#include "OnNextModal.h"
#include "TDataModule1.h"
#include "WindowCatalogue.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

class WindowOpener : public ::testing::Test {
protected:
    WindowOpener() {
        // Each window made notes the arguments it was handed in its properties.
        const auto plain = [this](WindowContext&, QWidget* parent, const WindowArguments& arguments) {
            return note(new QWidget(parent), arguments);
        };
        const auto dialog = [this](WindowContext&, QWidget* parent, const WindowArguments& arguments) {
            return note(new QDialog(parent), arguments);
        };
        catalogue.add(
            {QStringLiteral("Docked"), QString(), Presentation::Docked, plain, QStringLiteral("停靠")});
        catalogue.add({QStringLiteral("ModalDialog"), QString(), Presentation::Modal, dialog});
        catalogue.add({QStringLiteral("ModalWindow"), QString(), Presentation::Modal, plain});
        catalogue.add({QStringLiteral("Separate"), QString(), Presentation::Separate, plain});
        // A factory of the context and the parent alone still makes its window.
        catalogue.add({QStringLiteral("NoArguments"), QString(), Presentation::Separate,
                       [](WindowContext&, QWidget* parent) { return new QWidget(parent); }});
        catalogue.add({QStringLiteral("Refused"), QString(), Presentation::Separate,
                       [](WindowContext&, QWidget*) -> QWidget* { return nullptr; }});
        from.show();
    }

    QWidget* note(QWidget* window, const WindowArguments& arguments) {
        for (auto it = arguments.begin(); it != arguments.end(); ++it)
            window->setProperty(it.key().toUtf8().constData(), it.value());
        ++made;
        return window;
    }

    FakeMessages messages;
    FakeFileDialogs fileDialogs;
    FakeShell shell;
    UiServices services{messages, fileDialogs, shell};
    TDataModule1 dm{messages, QString()};
    AppState state;
    WindowCatalogue catalogue;
    WindowContext context{dm, state, services, &catalogue};
    QWidget from;
    int made = 0;
};

TEST_F(WindowOpener, EachPresentationShowsTheWindowAsItSays) {
    // Docked goes to the dock the main window provides, without a parent.
    QList<QWidget*> docked;
    context.dock = [&](QWidget* w) { docked.append(w); };
    QPointer<QWidget> w = context.open(QStringLiteral("Docked"), &from, {{QStringLiteral("code"), 7}});
    ASSERT_TRUE(w);
    EXPECT_EQ(docked, QList<QWidget*>{w.data()});
    EXPECT_EQ(w->parentWidget(), nullptr);
    EXPECT_EQ(w->property("code").toInt(), 7);
    EXPECT_TRUE(w->testAttribute(Qt::WA_DeleteOnClose));
    delete w;

    // Without a dock, a docked window is a window of its own over the opener,
    // as is a separate one; both go when closed.
    context.dock = nullptr;
    for (const char* name : {"Docked", "Separate"}) {
        SCOPED_TRACE(name);
        w = context.open(QString::fromLatin1(name), &from);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->parentWidget(), &from);
        EXPECT_TRUE(w->isWindow());
        EXPECT_TRUE(w->isVisible());
        EXPECT_FALSE(w->isModal());
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(w.isNull());
    }

    // A modal window that is not a dialog takes all input without blocking.
    w = context.open(QStringLiteral("ModalWindow"), &from);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowModality(), Qt::ApplicationModal);
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());

    // A modal dialog has run and been answered when the call returns, and goes
    // afterwards.
    bool ranModally = false;
    onNextModal([&](QWidget* modal) {
        ranModally =
            modal->parentWidget() == &from && modal->property("id").toString() == QStringLiteral("P1");
        static_cast<QDialog*>(modal)->accept();
    });
    w = context.open(QStringLiteral("ModalDialog"), &from, {{QStringLiteral("id"), QStringLiteral("P1")}});
    EXPECT_TRUE(ranModally);
    ASSERT_TRUE(w);
    EXPECT_EQ(static_cast<QDialog*>(w.data())->result(), QDialog::Accepted);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(WindowOpener, TheOpenerMayAskForAnotherPresentation) {
    QPointer<QWidget> w = context.open(QStringLiteral("Docked"), Presentation::Modal, &from);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(w->parentWidget(), &from);
    delete w;

    w = context.open(QStringLiteral("NoArguments"), &from, {{QStringLiteral("ignored"), 1}});
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    delete w;
}

TEST_F(WindowOpener, AnUnknownNameOrAMissingCatalogueIsToldAndOpensNothing) {
    const int before = QApplication::topLevelWidgets().size();
    EXPECT_EQ(context.open(QStringLiteral("TFormNoSuchWindow"), &from), nullptr);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("无法打开所需的窗口，请与软件供应商联系。")});
    messages.clear();

    WindowContext bare{dm, state, services};
    EXPECT_EQ(bare.open(QStringLiteral("Docked"), Presentation::Docked, &from), nullptr);
    EXPECT_EQ(messages.texts().size(), 1);
    messages.clear();
    EXPECT_EQ(made, 0);
    EXPECT_EQ(QApplication::topLevelWidgets().size(), before);

    // A window its factory declines to make is no failure to tell.
    EXPECT_EQ(context.open(QStringLiteral("Refused"), &from), nullptr);
    EXPECT_TRUE(messages.texts().isEmpty());
}

} // namespace

TEST_F(WindowOpener, AWindowOfItsOwnOpensCentredOnItsOwnerAtItsNaturalSize) {
    from.setGeometry(120, 90, 640, 480);
    QApplication::processEvents();
    catalogue.add(
        {QStringLiteral("Natural"), QString(), Presentation::Separate, [](WindowContext&, QWidget* parent) {
             auto* natural = new QWidget(parent);
             (new QVBoxLayout(natural))->addWidget(new QLabel(QStringLiteral("工资发放"), natural));
             return natural;
         }});
    QPointer<QWidget> w = context.open(QStringLiteral("Natural"), &from);
    ASSERT_TRUE(w);
    EXPECT_LE((w->frameGeometry().center() - from.frameGeometry().center()).manhattanLength(), 4);
    EXPECT_EQ(w->size(), w->sizeHint());
    delete w;

    // A window that chose its size keeps it; a size past the screen is cut
    // to what the screen leaves.
    const QRect screen = from.screen()->availableGeometry();
    catalogue.add(
        {QStringLiteral("Huge"), QString(), Presentation::Separate, [](WindowContext&, QWidget* parent) {
             auto* huge = new QWidget(parent);
             huge->resize(20000, 20000);
             return huge;
         }});
    w = context.open(QStringLiteral("Huge"), &from);
    ASSERT_TRUE(w);
    EXPECT_LE(w->width(), screen.width());
    EXPECT_LE(w->height(), screen.height());
    EXPECT_TRUE(screen.contains(w->frameGeometry().topLeft()));
    delete w;
}
