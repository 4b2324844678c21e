// The master-data windows as users meet them: opened from the main window's
// action, docked in its client area, driven by clicks on their real buttons.

#include "CharacterLimit.h"
#include "DataGrid.h"
#include "DbError.h"
#include "ListPane.h"
#include "MainClientArea.h"
#include "MainWindowFixture.h"
#include "ModelRoles.h"
#include "RecordNavigator.h"
#include "TFormCjdmwh.h"
#include "TFormCpgxsz.h"
#include "TFormCygxsz.h"
#include "TFormMain.h"
#include "TableModel.h"
#include "TitleHeader.h"

#include <QAction>
#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

class HostedMasterWindows : public MainWindowFixture {
protected:
    // The window an action docks in a main window of 1400×900, the size of
    // the reported screens.
    template <typename W> W* open(const char* actionName) {
        main = makeWindow();
        main->setWindowState(Qt::WindowNoState);
        main->resize(1400, 900);
        main->show();
        main->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(main.get()));
        main->action(QString::fromLatin1(actionName))->trigger();
        const QList<QMdiSubWindow*> frames = main->clientArea()->subWindowList();
        EXPECT_EQ(frames.size(), 1);
        auto* window = frames.isEmpty() ? nullptr : qobject_cast<W*>(frames.first()->widget());
        QApplication::processEvents();
        return window;
    }
    TFormCpgxsz* openProducts() { return open<TFormCpgxsz>("ActionCpgxsz"); }

    // Types into the cell of `field` in the current row through its editor,
    // as the user does (Chinese text as an input method hands it over), and
    // ends the edit with Enter, or by clicking the cell of `then` in the same
    // row where Enter would keep an unfinished number; returns the editor's
    // text limit.
    static int typeInto(DataGrid* grid, const QString& field, const QString& text, const QString& then = {}) {
        QTableView* view = grid->view();
        const QModelIndex cell = view->model()->index(grid->currentRow(), grid->modelColumn(field));
        view->setCurrentIndex(cell);
        view->edit(cell);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (editor == nullptr) {
            ADD_FAILURE() << "no editor for " << field.toStdString();
            return -1;
        }
        const int limit = characterLimitOf(editor);
        editor->selectAll();
        bool ascii = true;
        for (QChar c : text)
            ascii = ascii && c.unicode() < 128;
        if (ascii) {
            QTest::keyClicks(editor, text);
        } else {
            QInputMethodEvent input;
            input.setCommitString(text);
            QApplication::sendEvent(editor, &input);
        }
        if (then.isEmpty())
            QTest::keyClick(editor, Qt::Key_Return);
        else
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                              view->visualRect(cell.siblingAtColumn(grid->modelColumn(then))).center());
        QApplication::processEvents();
        return limit;
    }

    // A click on a navigator's button where the user would click it.
    static void click(RecordNavigator* navigator, const char* button) {
        auto* b = navigator->findChild<QToolButton*>(QString::fromLatin1(button));
        ASSERT_NE(b, nullptr) << button;
        ASSERT_TRUE(b->isVisible()) << button;
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }

    std::unique_ptr<TFormMain> main;
};

} // namespace

// A click on a navigator button must not count as leaving the product grid:
// the posting that leaving does would refuse the very row 取消 is meant to drop.
TEST_F(HostedMasterWindows, ProductNavigatorCancelDropsTheRowThatCannotBePosted) {
    struct Case {
        const char* name;
        QString code; // typed into the new row before 保存; empty: no 保存
    };
    TFormCpgxsz* w = openProducts();
    ASSERT_NE(w, nullptr);
    TableModel* products = w->products();
    const QString taken = products->rowValue(0, QStringLiteral("dm")).toString();
    ASSERT_FALSE(taken.isEmpty());
    const Case cases[] = {
        {"after 增加", QString()},
        {"after a refused 保存 of a code in use", taken},
    };
    auto* navigator = w->findChild<RecordNavigator*>(QStringLiteral("ProductNavigator"));
    ASSERT_NE(navigator, nullptr);
    const int rows = products->recordCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        w->productGrid()->view()->setFocus();
        click(navigator, "NavInsert");
        ASSERT_EQ(products->state(), TableModel::State::Insert);
        EXPECT_TRUE(w->productGrid()->view()->hasFocus());
        if (!c.code.isEmpty()) {
            products->setValue(QStringLiteral("dm"), c.code);
            click(navigator, "NavPost");
            ASSERT_EQ(messages.shown().size(), 1);
            EXPECT_TRUE(DbErrorText::isDuplicateValue(messages.texts().first()));
            messages.clear();
        }
        click(navigator, "NavCancel");
        EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(products->state(), TableModel::State::Browse);
        EXPECT_EQ(products->recordCount(), rows);
        EXPECT_EQ(w->productGrid()->rowCount(), rows);
    }
}

// Leaving the grid for another control of the window still posts the row.
TEST_F(HostedMasterWindows, LeavingTheProductGridForTheProcessGridPostsTheRow) {
    TFormCpgxsz* w = openProducts();
    ASSERT_NE(w, nullptr);
    TableModel* products = w->products();
    w->productGrid()->view()->setFocus();
    click(w->findChild<RecordNavigator*>(QStringLiteral("ProductNavigator")), "NavInsert");
    products->setValue(QStringLiteral("dm"), QStringLiteral("NEW-1"));
    QTest::mouseClick(w->processGrid()->view()->viewport(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(products->state(), TableModel::State::Browse);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from pinming where dm = 'NEW-1'")), 1);
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(QLatin1Char('\n')).toStdString();
}

// At 1400×900 both navigators of the products window show every button,
// 导入 included, within their own width: none is cut off or hidden in a menu.
TEST_F(HostedMasterWindows, ProductsWindowNavigatorsShowEveryButton) {
    TFormCpgxsz* w = openProducts();
    ASSERT_NE(w, nullptr);
    for (const char* name : {"ProductNavigator", "ProcessNavigator"}) {
        SCOPED_TRACE(name);
        auto* navigator = w->findChild<RecordNavigator*>(QString::fromLatin1(name));
        ASSERT_NE(navigator, nullptr);
        const QList<QToolButton*> buttons = navigator->findChildren<QToolButton*>();
        QStringList names;
        for (QToolButton* b : buttons) {
            names << b->objectName();
            EXPECT_TRUE(b->isVisible()) << b->objectName().toStdString();
            const QRect inWindow(b->mapTo(w, QPoint(0, 0)), b->size());
            EXPECT_TRUE(navigator->rect().contains(b->geometry())) << b->objectName().toStdString();
            EXPECT_TRUE(w->rect().contains(inWindow)) << b->objectName().toStdString();
        }
        for (const QAction* a : navigator->findChildren<QAction*>())
            EXPECT_TRUE(names.contains(a->objectName())) << a->objectName().toStdString();
        EXPECT_TRUE(names.contains(QStringLiteral("NavSearch")));
        EXPECT_EQ(names.filter(QStringLiteral("Import")).size(), 1);
    }
    // The grids keep most of the height.
    EXPECT_GT(w->productGrid()->height(), w->height() / 2);
}

// Typing stops at the column's width, and what the database still refuses is
// said with the column's title, not its internal name.
TEST_F(HostedMasterWindows, CellEditorsStopAtTheColumnWidthAndRefusalsNameTheTitle) {
    struct Typed {
        const char* field;
        const char* text;
        int limit;
        const char* stored;
    };
    const Typed typed[] = {
        {"dm", "W12345", 3, "W12"},
        {"mc", "一二三四五六七八九十一二三四五六七八九十一二", 20,
         "一二三四五六七八九十一二三四五六七八九十"},
        {"fzr", "一二三四五六七八九十", 8, "一二三四五六七八"},
    };
    auto* w = open<TFormCjdmwh>("ActionCjdmwh");
    ASSERT_NE(w, nullptr);
    w->grid()->view()->setFocus();
    click(w->navigator(), "NavInsert");
    for (const Typed& t : typed) {
        SCOPED_TRACE(t.field);
        EXPECT_EQ(typeInto(w->grid(), QString::fromLatin1(t.field), QString::fromUtf8(t.text)), t.limit);
    }
    click(w->navigator(), "NavPost");
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(QLatin1Char('\n')).toStdString();
    for (const Typed& t : typed)
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from chejian where dm = 'W12' and ") +
                             QString::fromLatin1(t.field) + QStringLiteral(" = :v"),
                         {{QStringLiteral(":v"), QString::fromUtf8(t.stored)}}),
                  1)
            << t.field;

    // The record view's boxes stop at the same widths.
    QList<int> recordViewLimits;
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog == nullptr) {
            ADD_FAILURE() << "no record view";
            return;
        }
        for (const Typed& t : typed)
            if (auto* box =
                    dialog->findChild<QLineEdit*>(QStringLiteral("value_") + QString::fromLatin1(t.field)))
                recordViewLimits << characterLimitOf(box);
        dialog->close();
    });
    click(w->navigator(), "NavRecordView");
    EXPECT_EQ(recordViewLimits, (QList<int>{3, 20, 8}));

    struct Refused {
        const char* name;
        QVariant code;
        const char* field; // set to `value`
        const char* value;
        QString message;
    };
    const Refused refused[] = {
        {"no code", QVariant(), "mc", "新车间", DbErrorText::valueRequired(QStringLiteral("代码"))},
        {"too long from elsewhere than the editor", QStringLiteral("W13"), "fzr", "一二三四五六七八九",
         DbErrorText::valueTooLong(QStringLiteral("负责人"))},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.name);
        messages.clear();
        click(w->navigator(), "NavInsert");
        w->table()->setValue(QStringLiteral("dm"), r.code);
        w->table()->setValue(QString::fromLatin1(r.field), QString::fromUtf8(r.value));
        click(w->navigator(), "NavPost");
        EXPECT_EQ(messages.texts(), QStringList{r.message});
        click(w->navigator(), "NavCancel");
    }
}

// Text that is no number stays in sight as typed, marked, until it is put
// right; a title click cannot sort past it and says why.
TEST_F(HostedMasterWindows, AnUnreadableNumberShowsAsTypedAndStopsSortingWithAReason) {
    // Employees' job types refer to the job-type list: clear them before emptying it.
    exec(QStringLiteral("update zgqk set gwgz = null"));
    exec(QStringLiteral("delete from gwgz"));
    exec(QStringLiteral("delete from workproc"));
    exec(QStringLiteral("insert into workproc(id, name, ckdj) values('01', '甲', 1), ('02', '乙', 2)"));
    auto* w = open<TFormCygxsz>("ActionCygxsz");
    ASSERT_NE(w, nullptr);
    DataGrid* grid = w->grid();
    grid->view()->setFocus();
    grid->setCurrentRow(0);
    const QString before = grid->value(0, QStringLiteral("id")).toString();

    typeInto(grid, QStringLiteral("ckdj"), QStringLiteral("-"), QStringLiteral("name"));
    ASSERT_EQ(w->table()->state(), TableModel::State::Edit);
    const QModelIndex cell = grid->view()->model()->index(0, grid->modelColumn(QStringLiteral("ckdj")));
    EXPECT_EQ(cell.data(Qt::DisplayRole).toString(), QStringLiteral("-"));
    EXPECT_TRUE(cell.data(ModelRoles::InvalidValueRole).toBool());
    const QString why = DbErrorText::notANumber(QStringLiteral("参考计件单价(元)"));
    EXPECT_EQ(cell.data(Qt::ToolTipRole).toString(), why);

    TitleHeader* header = grid->header();
    const int idSection = grid->modelColumn(QStringLiteral("id"));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(idSection) + 5, 5));
    EXPECT_EQ(messages.texts(), QStringList{why});
    EXPECT_EQ(grid->value(0, QStringLiteral("id")).toString(), before) << "the order stays";
    EXPECT_EQ(header->titleImage(idSection), -1) << "no mark for a sort that did not happen";
    EXPECT_EQ(w->table()->state(), TableModel::State::Edit) << "the edit stays to be put right";

    // Put right, the same click sorts.
    messages.clear();
    typeInto(grid, QStringLiteral("ckdj"), QStringLiteral("1.5"));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(idSection) + 5, 5));
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(header->titleImage(idSection), 0);
    EXPECT_EQ(grid->value(0, QStringLiteral("id")).toString(), QStringLiteral("02"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from workproc where id = '01' and ckdj = 1.5")), 1);
}
