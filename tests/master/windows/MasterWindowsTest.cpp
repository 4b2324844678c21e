/*
 * Tests the master-data windows built directly on the fixture's database, without a main window
 * around them. They cover title-click sorting, refused deletes, the product/process master-detail
 * pair and its process drop-down, price entry rules, the company window, workbook exports,
 * read-only lists, and the shared reference lists. Each window is held by a `unique_ptr` through
 * `make`. The tests mostly drive the window's TableModel directly with `setValue`, `insert`,
 * `post` and `cancel`, or trigger navigator actions. They then check the database with `scalar`
 * and the texts the fixture's `messages` captured.
 */
#include "DataGrid.h"
#include "DbError.h"
#include "GridDelegate.h"
#include "MasterFixture.h"
#include "ModelRoles.h"
#include "ModelRows.h"
#include "OnNextModal.h"
#include "PickDialog.h"
#include "PicturePane.h"
#include "RecordNavigator.h"
#include "ReferenceListModel.h"
#include "ReferenceListWindows.h"
#include "RowFilterProxy.h"
#include "TFormCjdmwh.h"
#include "TFormCompany.h"
#include "TFormCpgxsz.h"
#include "TFormCygxsz.h"
#include "TableModel.h"
#include "TestFiles.h"
#include "TitleHeader.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// Windows free themselves when closed; tests own them until then.
template <typename W> std::unique_ptr<W> make(W* w) {
    // With delete-on-close off, a `close()` such as the one in the job-type test only hides the
    // window. The `unique_ptr` stays its single owner and deletes it at the end of the test.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    return std::unique_ptr<W>(w);
}

} // namespace

// Three common processes are given. Each click on a title is expected to sort by that column: the
// first click on a title sorts descending, shown by title image 0, and a second click on the same
// title flips it to ascending, image 1. Moving to another title starts again at descending, and
// the column not sorted shows no image (-1).
TEST_F(MasterFixture, TitleClicksSortFirstDescendingThenFlip) {
    exec("insert into workproc(id, name, ckdj) values('01', '乙', 1), ('02', '甲', 2), ('03', '丙', 3)");
    auto w = make(new TFormCygxsz(context));
    DataGrid* grid = w->grid();
    auto column = [&](const char* field) {
        QStringList values;
        for (int r = 0; r < grid->rowCount(); ++r)
            values << grid->value(r, QString::fromLatin1(field)).toString();
        return values;
    };
    const int nameSection = grid->modelColumn(QStringLiteral("name"));
    const int idSection = grid->modelColumn(QStringLiteral("id"));
    struct Step {
        const char* click;
        bool descending;
        QStringList ids;
    };
    // The order of Chinese names depends on the collation, so only the codes'
    // order is compared here; the names' order is checked as a mirror below.
    const Step steps[] = {
        {"name", true, {}},
        {"name", false, {}},
        {"id", true, {"03", "02", "01"}},
        {"id", false, {"01", "02", "03"}},
    };
    for (const Step& s : steps) {
        QTest::mouseClick(
            grid->header()->viewport(), Qt::LeftButton, {},
            QPoint(grid->header()->sectionViewportPosition(grid->modelColumn(QString::fromLatin1(s.click))) +
                       5,
                   5));
        EXPECT_EQ(grid->sortDescending(), s.descending) << s.click;
        EXPECT_EQ(grid->sortField(), QString::fromLatin1(s.click));
        const int sorted = grid->modelColumn(QString::fromLatin1(s.click));
        // Only the name and id columns are checked, so "the other" is whichever of the two was not
        // clicked.
        const int other = sorted == nameSection ? idSection : nameSection;
        EXPECT_EQ(grid->header()->titleImage(sorted), s.descending ? 0 : 1);
        EXPECT_EQ(grid->header()->titleImage(other), -1);
        // The code order is fully known, for example 03, 02, 01 for the descending click.
        if (QString::fromLatin1(s.click) == QStringLiteral("id")) {
            EXPECT_EQ(column("id"), s.ids);
        }
    }
    // Names sort by their text: descending then ascending are mirror images.
    grid->clickTitle(QStringLiteral("name"));
    const QStringList descending = column("name");
    grid->clickTitle(QStringLiteral("name"));
    QStringList ascending = column("name");
    std::reverse(ascending.begin(), ascending.end());
    EXPECT_EQ(descending, ascending);
    EXPECT_EQ(w->statusText(),
              QStringLiteral("提示：如果小数点打不上，请关闭中文输入法。双击表格标题可以排序."));
}

// For each list window, deleting a row that employees still refer to shows two messages: first the
// window's own warning, then the database's related-records refusal for zgqk. The row count stays
// the same.
TEST_F(MasterFixture, RefusedDeletesShowTheWindowsMessageThenTheDatabasesAndKeepTheRow) {
    addSampleData();
    struct Case {
        std::function<TableWindow*()> open;
        QString table;
        QString key;
        QString message;
    };
    const QList<Case> cases = {
        {[&] { return new TFormCjdmwh(context); }, QStringLiteral("chejian"), QStringLiteral("01"),
         QStringLiteral("如果该车间内存在职工，是不能删除的，否则会造成职工存在于不存在的车间中!")},
        {[&] { return new TFormBank(context); }, QStringLiteral("bank"), QStringLiteral("B1"),
         QStringLiteral("如果已经存在职工的开户银行为您所要删除的银行，则不允许删除！")},
        {[&] { return new TFormJg(context); }, QStringLiteral("jg"), QStringLiteral("J1"),
         QStringLiteral("如果存在这个籍贯的职工，那么这个籍贯就不能被删除！")},
    };
    for (const Case& c : cases) {
        messages.clear();
        // Held through the base TableWindow so that one loop covers all three window types. The
        // attribute is cleared for the same reason as in `make`.
        std::unique_ptr<TableWindow> w(c.open());
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        TableModel* model = w->grid()->tableModel();
        // The workshop table is keyed by dm, while bank and jg are keyed by id.
        const QString keyField =
            c.table == QStringLiteral("chejian") ? QStringLiteral("dm") : QStringLiteral("id");
        w->grid()->setCurrentRow(rowOf(model, keyField, c.key));
        ASSERT_EQ(model->value(keyField).toString(), c.key);
        const int before = model->recordCount();
        w->navigator()->trigger(RecordNavigator::Delete);
        ASSERT_EQ(messages.texts().size(), 2) << c.table.toStdString();
        EXPECT_EQ(messages.texts()[0], c.message);
        EXPECT_EQ(messages.texts()[1], DbErrorText::relatedRecordsExist(QStringLiteral("zgqk")));
        EXPECT_EQ(model->recordCount(), before);
    }

    // A product with piece-work records.
    messages.clear();
    // Product P1 has piece-work records in the sample data. The refusal therefore names jjgzl, and
    // P1 stays in pinming.
    auto products = make(new TFormCpgxsz(context));
    TableModel* model = products->products();
    products->productGrid()->setCurrentRow(rowOf(model, QStringLiteral("dm"), QStringLiteral("P1")));
    products->findChild<RecordNavigator*>(QStringLiteral("ProductNavigator"))
        ->trigger(RecordNavigator::Delete);
    EXPECT_EQ(messages.texts(),
              (QStringList{QStringLiteral("如果已经录入了这个品名的计件工资，那么就不允许删除了！"),
                           DbErrorText::relatedRecordsExist(QStringLiteral("jjgzl"))}));
    EXPECT_EQ(scalar("select count(*) from pinming where dm='P1'"), 1);
}

TEST_F(MasterFixture, ProcessDropDownCopiesNameAndPriceOfTheRowUnderItsCursor) {
    addSampleData();
    auto w = make(new TFormCpgxsz(context));
    TableModel* products = w->products();
    TableModel* processes = w->processes();
    w->productGrid()->setCurrentRow(rowOf(products, QStringLiteral("dm"), QStringLiteral("P1")));
    // The process heading follows the current product, using its name 衬衫.
    EXPECT_EQ(w->processHeading()->text(), QStringLiteral("2.编辑衬衫的对应工序"));
    ASSERT_EQ(processes->recordCount(), 2);

    // Closing the list without choosing takes name and price of the row under
    // its cursor; the code changes only when a row is chosen.
    processes->insert();
    const int g2 = 1; // common processes are ordered by code: G1, G2
    // Simulates the lookup list closing on row 1 without a choice. The name and price are copied
    // from that row (缝合, 1.2), while the code stays null.
    emit w->processGrid()->lookupClosed(QStringLiteral("gxdm"), g2);
    EXPECT_TRUE(processes->value(QStringLiteral("gxdm")).isNull());
    EXPECT_EQ(processes->value(QStringLiteral("gxmc")).toString(), QStringLiteral("缝合"));
    EXPECT_DOUBLE_EQ(processes->value(QStringLiteral("dj")).toDouble(), 1.2);
    // The user may overwrite them; the pair is unique, so use a new code.
    processes->setValue(QStringLiteral("gxdm"), QStringLiteral("G3"));
    processes->setValue(QStringLiteral("dj"), 1.3);
    processes->post();
    QApplication::processEvents();
    EXPECT_EQ(scalar("select count(*) from pmgx where pmdm='P1' and gxdm='G3' and gxmc='缝合' and dj=1.3"),
              1);
    EXPECT_EQ(scalar("select count(*) from workproc where id='G2' and name='缝合' and ckdj=1.2"), 1)
        << "the common process is unchanged";

    // Outside edit state the drop-down changes nothing.
    emit w->processGrid()->lookupClosed(QStringLiteral("gxdm"), 0);
    EXPECT_EQ(processes->state(), TableModel::State::Browse);

    // A price the row holds stays when a code is picked; the name follows.
    processes->insert();
    // A price entered before the lookup closes survives: only the empty name is filled, and 2.35
    // stays.
    processes->setValue(QStringLiteral("dj"), 2.35);
    emit w->processGrid()->lookupClosed(QStringLiteral("gxdm"), g2);
    EXPECT_EQ(processes->value(QStringLiteral("gxmc")).toString(), QStringLiteral("缝合"));
    EXPECT_DOUBLE_EQ(processes->value(QStringLiteral("dj")).toDouble(), 2.35);
    processes->setValue(QStringLiteral("gxdm"), QStringLiteral("G4"));
    processes->post();
    QApplication::processEvents();
    EXPECT_EQ(scalar("select count(*) from pmgx where pmdm='P1' and gxdm='G4' and dj=2.35"), 1);

    // A blank row, or one without a code or a price, is refused with its reason.
    const struct {
        const char* code;
        double price; // < 0: none
        const char* message;
    } blanks[] = {
        {nullptr, -1, "请录入工序代码!"},
        {nullptr, 1, "请录入工序代码!"},
        {"G5", -1, "请设置单价!"},
    };
    for (const auto& b : blanks) {
        processes->insert();
        if (b.code)
            processes->setValue(QStringLiteral("gxdm"), QString::fromUtf8(b.code));
        if (b.price >= 0)
            processes->setValue(QStringLiteral("dj"), b.price);
        try {
            processes->post();
            ADD_FAILURE() << "stored";
        } catch (const DbError& e) {
            EXPECT_EQ(e.text(), QString::fromUtf8(b.message));
        }
        processes->cancel();
    }
    // None of the refused rows, nor any other incomplete process row, reached pmgx.
    EXPECT_EQ(scalar("select count(*) from pmgx where gxdm is null or gxdm = '' or dj is null"), 0);

    // Choosing a row in the open drop-down stores its code at once.
    processes->insert();
    QTableView* view = w->processGrid()->view();
    const QModelIndex cell =
        view->model()->index(w->processGrid()->currentRow(), processes->fieldIndex(QStringLiteral("gxdm")));
    view->setCurrentIndex(cell);
    view->edit(cell);
    // Opening the editor on the code cell creates a LookupCombo inside the view. Activating row 0
    // writes G1 into the model immediately, without waiting for the edit to end.
    auto* combo = view->findChild<LookupCombo*>();
    ASSERT_TRUE(combo);
    combo->setCurrentIndex(0);
    emit combo->activated(0);
    EXPECT_EQ(processes->value(QStringLiteral("gxdm")).toString(), QStringLiteral("G1"));
    // A code the list does not hold is refused with a word, not dropped.
    messages.clear();
    // Typing a prefix that matches no code in the list brings up a message naming the prefix,
    // instead of silently clearing the entry.
    QTest::keyClicks(combo, QStringLiteral("X"));
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("下拉列表中没有以“X”开头的代码，请从列表中选择。")});
    processes->cancel();
}

// As soon as the product row goes into edit, the process model is closed and its grid is emptied.
// Its pending change (未保存) is cancelled rather than stored. Posting the product reopens the
// processes, with P1's two rows. A new product row empties the grid again until it is cancelled,
// and the import button is usable again once the product is back in browse state.
TEST_F(MasterFixture, ProcessGridIsEmptyWhileAProductIsEdited) {
    addSampleData();
    auto w = make(new TFormCpgxsz(context));
    TableModel* products = w->products();
    TableModel* processes = w->processes();
    w->productGrid()->setCurrentRow(rowOf(products, QStringLiteral("dm"), QStringLiteral("P1")));
    processes->setValue(QStringLiteral("gxmc"), QStringLiteral("未保存"));

    products->setValue(QStringLiteral("bz"), QStringLiteral("备注"));
    EXPECT_FALSE(processes->isOpen());
    EXPECT_EQ(w->processGrid()->rowCount(), 0);
    EXPECT_EQ(scalar("select count(*) from pmgx where gxmc='未保存'"), 0)
        << "the pending process edit is cancelled";
    products->post();
    EXPECT_TRUE(processes->isOpen());
    EXPECT_EQ(w->processGrid()->rowCount(), 2);

    products->insert();
    EXPECT_EQ(w->processGrid()->rowCount(), 0);
    products->cancel();
    EXPECT_EQ(w->processGrid()->rowCount(), 2);
    EXPECT_TRUE(w->findChild<QToolButton*>(QStringLiteral("ImportProducts"))->isEnabled());
}

// Changing gxmc and then calling `insert()` posts 裁剪2 and starts a new row. After events are
// processed the model is still in Insert, so the re-read that followed the post did not discard
// the new row.
TEST_F(MasterFixture, PendingProcessRowsSurviveNewRowsAndProductChanges) {
    addSampleData();
    auto w = make(new TFormCpgxsz(context));
    TableModel* products = w->products();
    TableModel* processes = w->processes();
    DataGrid* productGrid = w->productGrid();
    productGrid->setCurrentRow(rowOf(products, QStringLiteral("dm"), QStringLiteral("P1")));

    // 增加 while a row is being edited posts that row and begins a new one,
    // which the re-read after the post must leave alone.
    processes->setValue(QStringLiteral("gxmc"), QStringLiteral("裁剪2"));
    processes->insert();
    QApplication::processEvents();
    EXPECT_EQ(processes->state(), TableModel::State::Insert);
    EXPECT_EQ(scalar("select count(*) from pmgx where gxmc='裁剪2'"), 1);

    // A process row that cannot be stored keeps its product current and its
    // edit: the duplicate pair is refused when another product is chosen.
    processes->setValue(QStringLiteral("gxdm"), QStringLiteral("G1"));
    processes->setValue(QStringLiteral("dj"), 0.5);
    productGrid->view()->setCurrentIndex(
        productGrid->view()->model()->index(rowOf(products, QStringLiteral("dm"), QStringLiteral("P'2")), 0));
    QApplication::processEvents();
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(DbErrorText::isDuplicateValue(messages.texts().first()));
    EXPECT_EQ(products->value(QStringLiteral("dm")).toString(), QStringLiteral("P1"));
    EXPECT_EQ(processes->state(), TableModel::State::Insert);
    EXPECT_EQ(processes->value(QStringLiteral("gxdm")).toString(), QStringLiteral("G1"));
    processes->cancel();
}

// A price given as the text "0.125" is stored as a number. The cell editor shows it unrounded.
TEST_F(MasterFixture, PricesKeepFourDecimalsAndRefuseText) {
    addSampleData();
    auto w = make(new TFormCygxsz(context));
    TableModel* model = w->table();
    DataGrid* grid = w->grid();
    const int row = rowOf(model, QStringLiteral("id"), QStringLiteral("G1"));
    model->setCurrentRow(row);
    model->setValue(QStringLiteral("ckdj"), QStringLiteral("0.125"));
    model->post();

    // Opening the price cell and leaving it stores what was shown, unrounded.
    QAbstractItemView* view = grid->view();
    const QModelIndex cell =
        view->model()->index(grid->currentRow(), model->fieldIndex(QStringLiteral("ckdj")));
    QAbstractItemDelegate* delegate = view->itemDelegateForIndex(cell);
    std::unique_ptr<QWidget> editor(delegate->createEditor(view->viewport(), QStyleOptionViewItem(), cell));
    auto* line = qobject_cast<QLineEdit*>(editor.get());
    ASSERT_TRUE(line);
    delegate->setEditorData(line, cell);
    EXPECT_EQ(line->text(), QStringLiteral("0.125"));
    // These inputs do not count as Invalid: at most four decimals, a sign, and a trailing point
    // while typing, as in "12.". Five decimals, a comma, or letters are rejected outright.
    for (const char* typed : {"1.2345", "-3", "12."}) {
        int at = 0;
        QString text = QString::fromLatin1(typed);
        EXPECT_NE(line->validator()->validate(text, at), QValidator::Invalid) << typed;
    }
    for (const char* typed : {"1.23456", "1,5", "abc"}) {
        int at = 0;
        QString text = QString::fromLatin1(typed);
        EXPECT_EQ(line->validator()->validate(text, at), QValidator::Invalid) << typed;
    }
    // Writing the editor's text back stores the 0.125 that was shown, with no rounding, and a post
    // stores it.
    delegate->setModelData(line, view->model(), cell);
    model->post();
    EXPECT_EQ(scalar("select count(*) from workproc where id='G1' and ckdj=0.125"), 1);

    // Text that is no number is refused with a message and stores nothing.
    model->setValue(QStringLiteral("ckdj"), QStringLiteral("1,5"));
    try {
        model->post();
        ADD_FAILURE() << "a price of 1,5 was stored";
    } catch (const DbError& e) {
        EXPECT_EQ(e.text(), DbErrorText::notANumber(QStringLiteral("参考计件单价(元)")));
    }
    EXPECT_TRUE(model->isEditing());
    EXPECT_EQ(scalar("select count(*) from workproc where id='G1' and ckdj=0.125"), 1);
    model->cancel();
}

// With its table gone, the nationality window still opens after one message. It has a working
// navigator and an empty grid.
TEST_F(MasterFixture, AListWhoseTableCannotBeReadSaysSoAndStaysUsable) {
    exec("drop table mz");
    auto w = make(new TFormMzdm(context));
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_NE(w->navigator(), nullptr);
    EXPECT_EQ(w->grid()->rowCount(), 0);
}

TEST_F(MasterFixture, ListWindowEditsNeitherStoreWhatWasDroppedNorLoseWhatWasTyped) {
    addSampleData();
    auto w = make(new TFormCjdmwh(context));
    TableModel* model = w->table();
    DataGrid* grid = w->grid();
    RecordNavigator* navigator = w->navigator();
    const int col = model->fieldIndex(QStringLiteral("mc"));

    // The navigator follows the edit state of the table it was built before.
    model->setCurrentRow(rowOf(model, QStringLiteral("dm"), QStringLiteral("01")));
    // A pending change is enough to enable Post and Cancel. Refresh then stores that change before
    // reading the table again.
    model->setValue(QStringLiteral("mc"), QStringLiteral("裁剪一车间"));
    EXPECT_TRUE(navigator->action(RecordNavigator::Post)->isEnabled());
    EXPECT_TRUE(navigator->action(RecordNavigator::Cancel)->isEnabled());
    // Re-reading stores the pending change first.
    navigator->action(RecordNavigator::Refresh)->trigger();
    EXPECT_EQ(scalar("select count(*) from chejian where dm='01' and mc='裁剪一车间'"), 1);

    // A new row that is cancelled is not stored, whatever the view does.
    navigator->action(RecordNavigator::Insert)->trigger();
    model->setValue(QStringLiteral("dm"), QStringLiteral("09"));
    navigator->action(RecordNavigator::Cancel)->trigger();
    EXPECT_EQ(scalar("select count(*) from chejian where dm='09'"), 0);
    EXPECT_EQ(grid->rowCount(), model->recordCount());

    // Under a filter a new row stays in sight and current.
    grid->proxy()->setRowPredicate([col](const QAbstractItemModel& m, int row) {
        return m.index(row, col).data(ModelRoles::RawValue).toString() == QStringLiteral("缝纫车间");
    });
    ASSERT_EQ(grid->rowCount(), 1);
    model->insert();
    EXPECT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->currentSourceRow(), model->currentRow());
    model->cancel();
    grid->proxy()->clearRowPredicate();

    // A row deleted elsewhere is not reported as saved.
    model->setCurrentRow(rowOf(model, QStringLiteral("dm"), QStringLiteral("02")));
    // The row is deleted behind the model's back. Posting the edit must report that it is gone
    // instead of claiming success, and the row stays in edit until it is cancelled.
    exec("delete from chejian where dm='02'");
    model->setValue(QStringLiteral("mc"), QStringLiteral("改名"));
    messages.clear();
    navigator->action(RecordNavigator::Post)->trigger();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("记录已被删除，无法保存修改。")});
    EXPECT_TRUE(model->isEditing());
    model->cancel();

    // A footer given under another spelling of its field reaches exports.
    grid->setFooterText(QStringLiteral("MC"), QStringLiteral("合计"));
    EXPECT_TRUE(grid->snapshot().footer.contains(QStringLiteral("合计")));
}

// With either no company row or two, the window opens on a new row. After typing a name and
// rejecting the window, the table holds exactly one row, named New Co.
TEST_F(MasterFixture, CompanyWindowKeepsExactlyOneRow) {
    for (int rows : {0, 2}) {
        exec("delete from company");
        for (int i = 0; i < rows; ++i)
            exec("insert into company(name) values('旧公司')");
        {
            auto w = make(new TFormCompany(context));
            EXPECT_EQ(w->table()->state(), TableModel::State::Insert) << rows;
            auto* name = w->findChild<QLineEdit*>(QStringLiteral("EditName"));
            name->setFocus();
            QTest::keyClicks(name, QStringLiteral("New Co"));
            w->reject();
        }
        EXPECT_EQ(scalar("select count(*) from company"), 1) << rows;
        EXPECT_EQ(scalar("select count(*) from company where name='New Co'"), 1) << rows;
    }
}

TEST_F(MasterFixture, CompanyCancelRestoresAndPictureIsStored) {
    exec("delete from company");
    exec("insert into company(name, tel) values('晨星', '123')");
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    const QString logoPath = folder.file(QStringLiteral("logo.jpg"));
    ASSERT_TRUE(logo.save(logoPath, "JPEG"));

    auto w = make(new TFormCompany(context));
    // With one existing row the window edits it. CancelEdit restores the typed-over phone number,
    // but the window stays in Edit.
    EXPECT_EQ(w->table()->state(), TableModel::State::Edit);
    auto* tel = w->findChild<QLineEdit*>(QStringLiteral("EditTel"));
    EXPECT_EQ(tel->text(), QStringLiteral("123"));
    tel->setFocus();
    QTest::keyClicks(tel, QStringLiteral("456"));
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("CancelEdit")), Qt::LeftButton);
    EXPECT_EQ(tel->text(), QStringLiteral("123"));
    EXPECT_EQ(w->table()->state(), TableModel::State::Edit);

    // Enter moves to the next field.
    w->show();
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    tel->setFocus();
    QTest::keyClick(tel, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->findChild<QLineEdit*>(QStringLiteral("EditFax")));

    // The chosen logo is written to the company row as soon as it is picked, before Save is
    // clicked.
    fileDialogs.scriptAnswer(logoPath);
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("GetPicture")), Qt::LeftButton);
    EXPECT_EQ(fileDialogs.captions(), QStringList{QStringLiteral("选择企业标志图片")});
    EXPECT_TRUE(w->picture()->hasPicture());
    EXPECT_EQ(scalar("select count(*) from company where picture is not null"), 1);

    QString title;
    QObject::connect(w.get(), &TFormCompany::mainTitleChanged, [&](const QString& t) { title = t; });
    // Save sends the new main title, which begins with the company's name.
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Save")), Qt::LeftButton);
    EXPECT_TRUE(title.startsWith(QStringLiteral("晨星 计件工资管理系统")));
    EXPECT_TRUE(messages.shown().isEmpty());

    // A file that is no JPEG picture is refused and the stored logo stays.
    const auto storedPicture = [this] {
        DbQuery q(dm.ADOConnection1);
        OpenSql(QStringLiteral("select picture from company"), q);
        return q.value(0).toByteArray();
    };
    const QByteArray stored = storedPicture();
    ASSERT_FALSE(stored.isEmpty());
    // A file named .jpg whose bytes are not JPEG must be refused with a message. The stored bytes
    // stay identical, and the pane keeps showing the old logo.
    const QString notAPicture = folder.file(QStringLiteral("not-a-logo.jpg"));
    writeFileBytes(notAPicture, QByteArrayLiteral("not a jpeg"));
    fileDialogs.scriptAnswer(notAPicture);
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("GetPicture")), Qt::LeftButton);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.texts()[0].startsWith(QStringLiteral("所选文件不是JPEG图片，公司图片没有改变")));
    EXPECT_EQ(storedPicture(), stored);
    EXPECT_TRUE(w->picture()->hasPicture());
}

// The export writes 加工车间设置.xlsx in the test folder and opens it once. Python with openpyxl then
// reads the file independently and prints three lines: cell A1 (the title), the headings row
// joined by |, and the first two cells of the first data row.
TEST_F(MasterFixture, WorkshopExportIsAWorkbookInTheCurrentFolder) {
    addSampleData();
    auto w = make(new TFormCjdmwh(context));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("加工车间设置"));
    QTest::mouseClick(w->findChild<QToolButton*>(QStringLiteral("ExportButton")), Qt::LeftButton);
    const QString file = folder.file(QStringLiteral("加工车间设置.xlsx"));
    ASSERT_TRUE(QFile::exists(file));
    ASSERT_EQ(shell.openedFiles().size(), 1);
    EXPECT_TRUE(shell.openedFiles()[0].endsWith(QStringLiteral("加工车间设置.xlsx")));

    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys, openpyxl\n"
                                 "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                                 "rows = [[c.value for c in r] for r in ws.iter_rows()]\n"
                                 "print(rows[0][0]); print('|'.join(str(v) for v in rows[1]));"
                                 "print('|'.join(str(v) for v in rows[2][:2]))"),
                  file});
    // Waits up to 30 seconds. If the script fails, the size check below prints its error output.
    ASSERT_TRUE(python.waitForFinished(30000));
    const QStringList lines = QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 3) << python.readAllStandardError().toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("加工车间设置"));
    EXPECT_EQ(lines[1], QStringLiteral("代码|名称|负责人|备注"));
    EXPECT_EQ(lines[2], QStringLiteral("01|裁剪车间"));
}

// Each job type shows the name of its process: G1 gives 裁剪. GX does not exist, so its name is null
// rather than an error.
TEST_F(MasterFixture, JobTypesShowTheNameOfTheirProcess) {
    addSampleData();
    exec("insert into gwgz(id, name, gx) values('01', '裁剪工', 'G1'), ('02', '杂工', 'GX')");
    auto w = make(new TFormGwgz(context));
    TableModel* model = w->table();
    EXPECT_EQ(
        model->rowValue(rowOf(model, QStringLiteral("id"), QStringLiteral("01")), QStringLiteral("gxmc"))
            .toString(),
        QStringLiteral("裁剪"));
    EXPECT_TRUE(
        model->rowValue(rowOf(model, QStringLiteral("id"), QStringLiteral("02")), QStringLiteral("gxmc"))
            .isNull())
        << "a process that no longer exists shows no name";
    EXPECT_EQ(w->statusText(), QStringLiteral("提示：工种对应的工序可以用于绑定职工主要操作的工序。"));

    // A job type an employee has cannot be deleted: the database's refusal shows.
    exec("update zgqk set gwgz = '02' where bh = '0001'");
    model->setCurrentRow(rowOf(model, QStringLiteral("id"), QStringLiteral("02")));
    w->navigator()->trigger(RecordNavigator::Delete);
    EXPECT_EQ(messages.texts(), QStringList{DbErrorText::relatedRecordsExist(QStringLiteral("zgqk"))});
    EXPECT_EQ(scalar("select count(*) from gwgz where id='02'"), 1);
    messages.clear();

    // A failing post at close is dropped and the window closes, but not
    // silently: the refusal is shown.
    model->setCurrentRow(rowOf(model, QStringLiteral("id"), QStringLiteral("01")));
    // Changing 01 to the existing code 02 makes the post at close fail. `close()` still returns
    // true, the refusal is shown, the edit is dropped, and 01 stays stored.
    model->setValue(QStringLiteral("id"), QStringLiteral("02"));
    EXPECT_TRUE(w->close());
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(DbErrorText::isDuplicateValue(messages.texts().first()));
    EXPECT_FALSE(model->isEditing());
    EXPECT_EQ(scalar("select count(*) from gwgz where id='01'"), 1);
}

TEST_F(MasterFixture, NationalitiesAreReadOnly) {
    auto w = make(new TFormMzdm(context));
    // All 56 rows are shown. The Insert action and its button are hidden while navigation stays
    // available, and the cells are not editable. Button visibility is checked only after `show()`,
    // when it has meaning.
    EXPECT_EQ(w->grid()->rowCount(), 56);
    EXPECT_FALSE(w->navigator()->action(RecordNavigator::Insert)->isVisible());
    w->show();
    EXPECT_FALSE(w->navigator()->findChild<QToolButton*>(QStringLiteral("NavInsert"))->isVisible());
    EXPECT_TRUE(w->navigator()->findChild<QToolButton*>(QStringLiteral("NavNext"))->isVisible());
    EXPECT_FALSE(w->grid()->model()->flags(w->grid()->model()->index(0, 0)) & Qt::ItemIsEditable);
}

// What the master-data windows store or delete reaches the lists other
// windows show, without reopening them.
TEST_F(MasterFixture, ListsShownElsewhereFollowTheMasterDataWindows) {
    // The two reference-list models are created before the windows. Each post or delete in a
    // window must update them in place. Renaming 02, then adding and deleting 03, changes only the
    // workshop list: the common-process list keeps its 2 rows until G3 is posted.
    addSampleData();
    ReferenceListModel workshops(context, ReferenceList::Workshops);
    ReferenceListModel common(context, ReferenceList::CommonProcesses);
    ASSERT_EQ(workshops.rowCount(), 2);

    auto w = make(new TFormCjdmwh(context));
    TableModel* model = w->table();
    model->setCurrentRow(rowOf(model, QStringLiteral("dm"), QStringLiteral("02")));
    model->setValue(QStringLiteral("mc"), QStringLiteral("缝纫一车间"));
    model->post();
    EXPECT_EQ(workshops.nameOf(QStringLiteral("02")).toString(), QStringLiteral("缝纫一车间"));
    model->insert();
    model->setValue(QStringLiteral("dm"), QStringLiteral("03"));
    model->setValue(QStringLiteral("mc"), QStringLiteral("包装车间"));
    model->post();
    EXPECT_EQ(workshops.rowCount(), 3);
    model->setCurrentRow(rowOf(model, QStringLiteral("dm"), QStringLiteral("03")));
    model->deleteCurrent();
    EXPECT_EQ(workshops.rowCount(), 2);
    EXPECT_TRUE(workshops.nameOf(QStringLiteral("03")).isNull());
    EXPECT_EQ(common.rowCount(), 2); // another list

    auto processes = make(new TFormCygxsz(context));
    processes->table()->insert();
    processes->table()->setValue(QStringLiteral("id"), QStringLiteral("G3"));
    processes->table()->setValue(QStringLiteral("name"), QStringLiteral("锁边"));
    processes->table()->post();
    EXPECT_EQ(common.nameOf(QStringLiteral("G3")).toString(), QStringLiteral("锁边"));
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
}

// The workshop pick list reads by code, whatever order the rows were entered in.
TEST_F(MasterFixture, WorkshopPickListIsInTheOrderOfTheCodes) {
    // The rows are inserted out of code order. The pick dialog must list them as Z1, Z2, Z3, so
    // their names read 裁剪, 缝纫, 包装. Rows not starting with Z are skipped, so that other workshops
    // do not affect the check.
    exec("insert into chejian(dm, mc) values('Z3', '包装'), ('Z1', '裁剪'), ('Z2', '缝纫')");
    QStringList shown;
    onNextModal([&shown](QWidget* modal) {
        auto* pick = qobject_cast<PickDialog*>(modal);
        ASSERT_NE(pick, nullptr);
        for (int r = 0; r < pick->grid()->rowCount(); ++r)
            if (pick->grid()->value(r, QStringLiteral("dm")).toString().startsWith(QLatin1Char('Z')))
                shown << pick->grid()->value(r, QStringLiteral("mc")).toString();
        pick->reject();
    });
    // The handler rejects the dialog, so `PickWorkshop` reports that nothing was chosen.
    EXPECT_FALSE(PickWorkshop(context, nullptr));
    EXPECT_EQ(shown, (QStringList{QStringLiteral("裁剪"), QStringLiteral("缝纫"), QStringLiteral("包装")}));
}
