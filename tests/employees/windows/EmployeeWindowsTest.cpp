/*
 * Tests the employee maintenance and query windows and the batch selection panel inside a shown
 * main window. The data is a small set of workshops and employees that the fixture writes over the
 * demo data. Windows open through the main window's actions and are reached as the newest MDI
 * subwindow. Tree nodes and buttons get real mouse clicks, and questions are answered from
 * scripts. Column values are compared sorted, so row order never matters.
 */
#include "BatchSelection.h"
#include "DataGrid.h"
#include "EmployeeSelectionPanel.h"
#include "ErrorLog.h"
#include "GridPrinter.h"
#include "MainClientArea.h"
#include "MainWindowFixture.h"
#include "PicturePane.h"
#include "QueryModel.h"
#include "ShowErrors.h"
#include "TFormMain.h"
#include "TFormZgqkcx.h"
#include "TFormZgqkwh.h"
#include "TFormZgxxxg.h"
#include "TableModel.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Triggers the named action and returns the newest MDI subwindow's widget as W, or nullptr when
// there is none or it is of another type.
template <typename W> W* openFrom(TFormMain& main, const char* action) {
    main.action(QString::fromLatin1(action))->trigger();
    const QList<QMdiSubWindow*> frames = main.clientArea()->subWindowList();
    return frames.isEmpty() ? nullptr : qobject_cast<W*>(frames.last()->widget());
}

// A 40 by 50 single-colour JPEG, compared later by its length.
QByteArray jpeg(Qt::GlobalColor colour) {
    QImage image(40, 50, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

// Values of one column, sorted.
QStringList column(const QAbstractItemModel* model, int column = 0) {
    QStringList values;
    for (int r = 0; r < model->rowCount(); ++r)
        values << model->index(r, column).data().toString();
    values.sort();
    return values;
}

} // namespace

// Small books of their own: two workshops, one of them with a name another
// workshop has too, and employees in and out of work with and without a
// workshop.
class EmployeeWindows : public MainWindowFixture {
protected:
    EmployeeWindows() {
        exec(QStringLiteral("delete from zgqk"));
        exec(QStringLiteral("insert into chejian(dm, mc) values('T1', '测试车间'), ('T2', '重名车间'), "
                            "('T3', '重名车间')"));
        add(QStringLiteral("A01"), QStringLiteral("甲一"), QStringLiteral("T1"), QStringLiteral("在职"));
        add(QStringLiteral("A02"), QStringLiteral("甲二"), QStringLiteral("T1"), QStringLiteral("在职"));
        add(QStringLiteral("B01"), QStringLiteral("乙离"), QStringLiteral("T1"), QStringLiteral("离职"));
        add(QStringLiteral("C01"), QStringLiteral("丙无"), QString(), QStringLiteral("在职"));
        add(QStringLiteral("D01"), QStringLiteral("丁无离"), QString(), QStringLiteral("离职"));
        add(QStringLiteral("E01"), QStringLiteral("戊重"), QStringLiteral("T2"), QStringLiteral("在职"));
        // The main window is made only after the rows are written, so its windows read them.
        main = makeWindow();
        main->show();
    }
    // The main window is closed and destroyed here, before the base fixture is torn down.
    ~EmployeeWindows() override {
        main->close();
        main.reset();
    }

    qint64 add(const QString& bh, const QString& xm, const QString& cjdm, const QString& zt) {
        // nullif stores an empty workshop code as NULL, so those employees have no workshop.
        exec(QStringLiteral("insert into zgqk(bh, xm, cjdm, zt, gzsj) "
                            "values(:bh, :xm, nullif(:cjdm, ''), :zt, '2023-01-01 00:00:00')"),
             {{QStringLiteral(":bh"), bh},
              {QStringLiteral(":xm"), xm},
              {QStringLiteral(":cjdm"), cjdm},
              {QStringLiteral(":zt"), zt}});
        // Returns the xh that the database gave the new row.
        return scalar(QStringLiteral("select xh from zgqk where bh = :bh"), {{QStringLiteral(":bh"), bh}});
    }
    QString status(const QString& bh) {
        DbQuery q(dm.ADOConnection1);
        OpenSql(QStringLiteral("select zt from zgqk where bh = :bh"), q, {{QStringLiteral(":bh"), bh}});
        return q.isEmpty() ? QString() : q.asString(0);
    }
    TFormZgqkwh* openMaintenance() {
        auto* window = openFrom<TFormZgqkwh>(*main, "ActionZgjbqkwh");
        EXPECT_NE(window, nullptr);
        return window;
    }
    static void goTo(TFormZgqkwh* window, const QString& bh) {
        TableModel* model = window->employees();
        // Makes the row numbered bh current; the assertion fails if no row matched.
        for (int row = 0; row < model->recordCount(); ++row)
            if (model->rowValue(row, QStringLiteral("职工编号")).toString() == bh)
                model->setCurrentRow(row);
        ASSERT_EQ(model->value(QStringLiteral("职工编号")).toString(), bh);
    }
    static void choose(TFormZgqkwh* window, const QString& node) {
        const QList<QTreeWidgetItem*> items =
            window->tree()->findItems(node, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_FALSE(items.isEmpty()) << node.toStdString();
        QTreeWidget* tree = window->tree();
        // The item is scrolled into view first, because visualItemRect is empty for a hidden row;
        // the click then reaches the tree as a clerk's click would.
        tree->scrollToItem(items.first());
        const QRect rect = tree->visualItemRect(items.first());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
    }

    std::unique_ptr<TFormMain> main;
};

TEST_F(EmployeeWindows, TheActionsOpenBothWindowsDocked) {
    for (const char* action : {"ActionZgjbqkwh", "ActionZgjbqkcx"})
        EXPECT_TRUE(main->action(QString::fromLatin1(action))->isEnabled()) << action;
    TFormZgqkwh* maintenance = openMaintenance();
    ASSERT_NE(maintenance, nullptr);
    EXPECT_EQ(maintenance->employees()->recordCount(), 6) << "every employee, also those who left";
    auto* query = openFrom<TFormZgqkcx>(*main, "ActionZgjbqkcx");
    ASSERT_NE(query, nullptr);
    EXPECT_EQ(query->employees()->rowCount(), 6);
    QTableView* view = query->grid()->view();
    int shown = 0;
    for (int c = 0; c < view->model()->columnCount(); ++c)
        shown += view->isColumnHidden(c) ? 0 : 1;
    // 14 of the grid model's columns are visible; the rest are hidden.
    EXPECT_EQ(shown, 14);
    EXPECT_EQ(query->grid()->fieldTitle(QStringLiteral("yddh")), QStringLiteral("移动电话"));
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(EmployeeWindows, TheTreeShowsEmployeesByWorkshopAndStatus) {
    TFormZgqkwh* window = openMaintenance();
    ASSERT_NE(window, nullptr);
    const struct {
        const char* node;
        QStringList numbers;
    } cases[] = {
        {"所有在职职工", {"A01", "A02", "C01", "E01"}},
        {"测试车间", {"A01", "A02"}},
        {"重名车间", {}}, // a name two workshops have shows nobody
        {"其他在职职工", {"C01"}},
        {"所有离职职工", {"B01", "D01"}},
        {"车间班组", {"B01", "D01"}}, // the root changes nothing
    };
    // Nodes are chosen in order. The root node keeps the list of the node before it, here the
    // departed B01 and D01. A name shared by two workshops selects nobody.
    for (const auto& c : cases) {
        choose(window, QString::fromUtf8(c.node));
        EXPECT_EQ(column(window->employees()), c.numbers) << c.node;
    }
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(EmployeeWindows, DeleteAsksAndDoesWhatWasChosen) {
    const struct {
        const char* name;
        int choice;
        int employeesLeft;
        QString status; // of A01 afterwards, empty: gone
        int recordsLeft;
        QStringList extraMessages;
    } cases[] = {
        {"cancelled", -1, 6, QStringLiteral("在职"), 1, {}},
        {"not yet sure", 0, 6, QStringLiteral("在职"), 1, {}},
        {"delete with records", 1, 5, QString(), 0, {}},
        {"mark as left", 2, 6, QStringLiteral("离职"), 1, {}},
    };
    // Each case starts from a fresh A01 with one kkjb record, so the choice alone decides the
    // counts.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        exec(QStringLiteral("delete from zgqk where bh = 'A01'"));
        const qint64 xh =
            add(QStringLiteral("A01"), QStringLiteral("甲一"), QStringLiteral("T1"), QStringLiteral("在职"));
        exec(QStringLiteral(
                 "insert into kkjb(zgxh, cjdm, gzrq, je) values(:xh, 'T1', '2024-03-01 00:00:00', -5)"),
             {{QStringLiteral(":xh"), xh}});
        TFormZgqkwh* window = openMaintenance();
        ASSERT_NE(window, nullptr);
        goTo(window, QStringLiteral("A01"));
        messages.clear();
        // Choices: -1 closes the question, 0 postpones, 1 deletes the employee with the records, 2
        // marks the employee as left.
        messages.scriptChoice(c.choice);
        window->toolAction(QStringLiteral("Delete"))->trigger();
        messages.verify();
        ASSERT_GE(messages.shown().size(), 1);
        // The first message is the question, which begins 删除职工后.
        EXPECT_TRUE(messages.shown().first().text.startsWith(QStringLiteral("删除职工后")));
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from zgqk")), c.employeesLeft);
        EXPECT_EQ(status(QStringLiteral("A01")), c.status);
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from kkjb where zgxh = :xh"),
                         {{QStringLiteral(":xh"), xh}}),
                  c.recordsLeft);
        // The window's list follows the database.
        EXPECT_EQ(window->employees()->recordCount(), c.employeesLeft);
        window->close();
    }
}

TEST_F(EmployeeWindows, AnEmployeeMarkedAsLeftLeavesTheEmployedNodesAndEverySelection) {
    TFormZgqkwh* window = openMaintenance();
    ASSERT_NE(window, nullptr);
    choose(window, QStringLiteral("其他在职职工"));
    goTo(window, QStringLiteral("C01"));
    // Choice 2 marks C01, who has no workshop, as left.
    messages.scriptChoice(2);
    window->toolAction(QStringLiteral("Delete"))->trigger();
    choose(window, QStringLiteral("其他在职职工"));
    EXPECT_TRUE(column(window->employees()).isEmpty());
    choose(window, QStringLiteral("所有离职职工"));
    EXPECT_EQ(column(window->employees()), (QStringList{"B01", "C01", "D01"}));

    // A selection prepared after the change no longer offers C01 among the unselected.
    EmployeeSelection selection(dm);
    ASSERT_NO_THROW(selection.prepare());
    EXPECT_FALSE(selection.isUnselected(QStringLiteral("C01")));
}

TEST_F(EmployeeWindows, AFailedDeleteSaysSoAndKeepsTheList) {
    TFormZgqkwh* window = openMaintenance();
    ASSERT_NE(window, nullptr);
    goTo(window, QStringLiteral("A02"));
    // The trigger makes every delete from zgqk abort.
    exec(QStringLiteral("create temp trigger keep_employees before delete on zgqk "
                        "begin select raise(abort, '不能删除'); end"));
    messages.clear();
    messages.scriptChoice(1);
    window->toolAction(QStringLiteral("Delete"))->trigger();
    // The failure is reported, the list keeps all six rows, and A02 stays current.
    EXPECT_EQ(messages.texts().last(), QStringLiteral("删除失败!"));
    EXPECT_EQ(window->employees()->recordCount(), 6);
    EXPECT_EQ(window->employees()->value(QStringLiteral("职工编号")).toString(), QStringLiteral("A02"));
}

// A handler of the window that fails unexpectedly is told in Chinese, as every
// window tells such a failure, and the details go to the error log.
TEST_F(EmployeeWindows, AnUnexpectedFailureIsToldInChineseAndLogged) {
    TFormZgqkwh* window = openMaintenance();
    ASSERT_NE(window, nullptr);
    // The error log is written under the test's folder.
    ErrorLog::setProgramFolder(folder.path());
    // Renaming chejian makes the look-up behind a workshop node fail.
    exec(QStringLiteral("alter table chejian rename to chejian_gone"));
    messages.clear();
    choose(window, QStringLiteral("测试车间"));
    // The message is the general one for 职工资料维护, with neither Qt's English text nor the table
    // name; the details land only in logs/jjgz.log.
    const QString expected = unexpectedFailureText(QStringLiteral("职工资料维护"));
    EXPECT_EQ(messages.texts(), QStringList{expected});
    EXPECT_FALSE(expected.contains(QStringLiteral("events occur")));
    EXPECT_FALSE(expected.contains(QStringLiteral("chejian")));
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("EventPanel"))->text(), QStringLiteral("操作出错"));
    QFile log(folder.file(QStringLiteral("logs/jjgz.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(logged.contains(QStringLiteral("from chejian where mc = :"))) << logged.toStdString();
    EXPECT_TRUE(logged.contains(QStringLiteral("no such table: chejian"))) << logged.toStdString();
    // Resets the log so later tests do not write into this folder.
    ErrorLog::reset();
}

TEST_F(EmployeeWindows, AfterAChangeTheCursorFindsTheEmployeeEvenUnderANewNumber) {
    TFormZgqkwh* window = openMaintenance();
    ASSERT_NE(window, nullptr);
    goTo(window, QStringLiteral("E01"));
    // The key is kept to find the row again once its number changes.
    const QVariant xh = window->employees()->currentKey();
    // The number is changed in the details window, which 修改 opens on the row.
    bool changed = false;
    // The zero-delay timer fires inside the modal loop of the details window that 修改 opens; if
    // that window is not found, changed stays false and the assertion fails.
    QTimer::singleShot(0, window, [&] {
        auto* details = qobject_cast<TFormZgxxxg*>(QApplication::activeModalWidget());
        if (!details)
            return;
        auto* number = details->findChild<QLineEdit*>(QStringLiteral("EditBh"));
        if (!number)
            return;
        number->setFocus();
        number->selectAll();
        QTest::keyClicks(number, QStringLiteral("E99"));
        emit number->editingFinished();
        messages.scriptAnswer(true); // "保存吗？"
        details->findChild<QAction*>(QStringLiteral("ActionExit"))->trigger();
        changed = true;
    });
    window->toolAction(QStringLiteral("Change"))->trigger();
    ASSERT_TRUE(changed);
    // The cursor stays on the same key, now under the number E99.
    EXPECT_EQ(window->employees()->currentKey(), xh);
    EXPECT_EQ(window->employees()->value(QStringLiteral("职工编号")).toString(), QStringLiteral("E99"));
}

TEST_F(EmployeeWindows, ThePhotoFollowsTheCurrentRowAndTheListHoldsNoPhotos) {
    // Photos are written through the view: red for A01, blue for A02.
    exec(QStringLiteral("update v_zgqk set 照片 = :p where 职工编号 = 'A01'"),
         {{QStringLiteral(":p"), jpeg(Qt::red)}});
    exec(QStringLiteral("update v_zgqk set 照片 = :p where 职工编号 = 'A02'"),
         {{QStringLiteral(":p"), jpeg(Qt::blue)}});
    TFormZgqkwh* window = openMaintenance();
    ASSERT_NE(window, nullptr);
    TableModel* model = window->employees();
    goTo(window, QStringLiteral("A01"));
    EXPECT_TRUE(window->picture()->hasPicture());
    // Pixel (20, 25) is the image centre; JPEG shifts colours slightly, so red only needs to
    // exceed 200.
    EXPECT_EQ(window->picture()->picture().toImage().pixelColor(20, 25).red() > 200, true);
    goTo(window, QStringLiteral("C01"));
    EXPECT_FALSE(window->picture()->hasPicture());
    goTo(window, QStringLiteral("A02"));
    EXPECT_TRUE(window->picture()->hasPicture());
    // Only the current row carries its photo; every other row's 照片 is null.
    for (int row = 0; row < model->recordCount(); ++row)
        if (row != model->currentRow()) {
            EXPECT_TRUE(model->rowValue(row, QStringLiteral("照片")).isNull()) << row;
        }

    // A change of another field keeps the stored photo.
    model->setValue(QStringLiteral("备注"), QStringLiteral("换岗"));
    model->post();
    EXPECT_EQ(scalar(QStringLiteral("select length(照片) from v_zgqk where 职工编号 = 'A02'")),
              jpeg(Qt::blue).size());
}

TEST_F(EmployeeWindows, ExportsWriteTheListAndOpenIt) {
    TFormZgqkwh* window = openMaintenance();
    ASSERT_NE(window, nullptr);
    // Each export writes a file and opens it through the shell.
    for (const char* button : {"ExportExcel", "ExportHtml", "ExportText"}) {
        auto* tool = window->findChild<QToolButton*>(QString::fromLatin1(button));
        ASSERT_NE(tool, nullptr) << button;
        tool->click();
    }
    ASSERT_EQ(shell.openedFiles().size(), 3);
    for (const QString& file : shell.openedFiles())
        EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
    // The last file opened is the text export; it lists the departed 丁无离 as well.
    QFile text(shell.openedFiles().last());
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(text.readAll()).contains(QStringLiteral("丁无离")));
}

TEST_F(EmployeeWindows, ThePrintoutIsHeadedByTheCompanyAndTheChosenNode) {
    // The company name that the header must carry.
    state.company.name = QStringLiteral("测试公司");
    TFormZgqkwh* window = openMaintenance();
    ASSERT_NE(window, nullptr);
    const struct {
        const char* node;
        QString headerLeft;
    } cases[] = {
        {"车间班组", QStringLiteral("测试公司")},
        {"测试车间", QStringLiteral("测试公司 测试车间")},
    };
    // The root node heads the printout with the company alone; a workshop node adds the workshop's
    // name.
    for (const auto& c : cases) {
        choose(window, QString::fromUtf8(c.node));
        const GridPrintOptions options = window->printOptions();
        EXPECT_EQ(options.heading, QStringLiteral("员工列表"));
        EXPECT_EQ(options.headerLeft, c.headerLeft) << c.node;
        EXPECT_EQ(options.footerLeft, QStringLiteral("制表人:") + state.operatorName);
        EXPECT_TRUE(options.footerRight.startsWith(QStringLiteral("制表日期:")));
    }
    const GridSnapshot printed = window->printSnapshot();
    // 18 columns, headed by 职工编号, and 2 rows, those of 测试车间, the node chosen last.
    ASSERT_EQ(printed.columns.size(), 18);
    EXPECT_EQ(printed.columns.first().title, QStringLiteral("职工编号"));
    EXPECT_EQ(printed.rows.size(), 2);
}

// A batch window as far as the selection goes: its own selection, prepared
// when it opens, and the panel.
class SelectionHost : public QWidget {
public:
    // The host is deleted along with its subwindow on close; its selection is prepared before the
    // panel opens its lists from it.
    explicit SelectionHost(TDataModule1& dm, Messages& messages)
        : selection(dm), panel(new EmployeeSelectionPanel(messages, selection, this)) {
        setAttribute(Qt::WA_DeleteOnClose);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(panel);
        selection.selection().prepare();
        panel->openLists();
    }
    // Sorted numbers shown in each of the panel's grids.
    QStringList unselected() const { return column(panel->unselectedGrid()->model()); }
    QStringList selected() const { return column(panel->selectedGrid()->model()); }
    void click(EmployeeSelectionPanel::Button button) {
        QTest::mouseClick(panel->button(button), Qt::LeftButton);
    }
    void doubleClick(DataGrid* grid, int row) {
        QTableView* view = grid->view();
        const QRect cell = view->visualRect(view->model()->index(row, 0));
        // A double click follows the press of its first click.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    }

    // Each host owns its BatchSelection, so two hosts keep separate selections.
    BatchSelection selection;
    EmployeeSelectionPanel* panel;
};

class SelectionPanel : public EmployeeWindows {
protected:
    SelectionHost* host() {
        // The host goes into a new MDI subwindow, which owns it from then on.
        auto* h = new SelectionHost(dm, messages);
        main->clientArea()->addSubWindow(h)->show();
        return h;
    }
};

TEST_F(SelectionPanel, TheButtonsAndDoubleClicksMoveEmployees) {
    SelectionHost* h = host();
    const QStringList employed{"A01", "A02", "C01", "E01"};
    // Only employees in work are offered.
    EXPECT_EQ(h->unselected(), employed);
    // The look-ups by number and by workshop show their columns with titles.
    const auto titles = [](const QComboBox* box) {
        QStringList result;
        for (int c = 0; c < box->model()->columnCount(); ++c)
            result << box->model()->headerData(c, Qt::Horizontal).toString();
        return result;
    };
    // The number drop-down reads its list only when the clerk goes to it.
    QComboBox* numbers = h->panel->numberBox();
    EXPECT_EQ(numbers->model()->rowCount(), 0);
    QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(numbers, &focusIn);
    EXPECT_EQ(numbers->model()->rowCount(), employed.size());
    EXPECT_EQ(titles(numbers), (QStringList{"编号", "姓名", "性别", "车间代码"}));
    EXPECT_EQ(titles(h->panel->workshopBox()), (QStringList{"代码", "名称", "负责人", "备注"}));

    // Clicking SelectAll twice still lists each employee once.
    h->click(EmployeeSelectionPanel::SelectAll);
    h->click(EmployeeSelectionPanel::SelectAll);
    EXPECT_EQ(h->selected(), employed);
    h->click(EmployeeSelectionPanel::SelectNone);
    EXPECT_TRUE(h->selected().isEmpty());

    // A double click on row 0 selects A01; SelectOne then takes the current unselected row, A02.
    h->doubleClick(h->panel->unselectedGrid(), 0);
    EXPECT_EQ(h->selected(), (QStringList{"A01"}));
    h->click(EmployeeSelectionPanel::SelectOne);
    EXPECT_EQ(h->selected(), (QStringList{"A01", "A02"}));
    // A02 is unselected by button and A01 by double click, which empties the selection.
    h->panel->selectedGrid()->setCurrentRow(1);
    h->click(EmployeeSelectionPanel::UnselectOne);
    h->doubleClick(h->panel->selectedGrid(), 0);
    EXPECT_TRUE(h->selected().isEmpty());

    // After SelectOne, workshop T1 adds A01 and A02 without repeating either.
    h->click(EmployeeSelectionPanel::SelectOne);
    h->panel->workshopBox()->setEditText(QStringLiteral("T1"));
    h->click(EmployeeSelectionPanel::ByWorkshop);
    EXPECT_EQ(h->selected(), (QStringList{"A01", "A02"}));

    // By number: blank asks for one; a selected or departed number selects nothing.
    const struct {
        const char* typed;
        QStringList selected;
        QStringList shown;
    } cases[] = {
        {"  ", {"A01", "A02"}, {"请录入职工编号!"}},
        {"A01", {"A01", "A02"}, {}},
        {"B01", {"A01", "A02"}, {}},
        {" E01 ", {"A01", "A02", "E01"}, {}},
    };
    // Numbers are trimmed. A blank number asks for one; A01 is already selected and B01 has left,
    // so both add nothing without a message; " E01 " adds E01.
    for (const auto& c : cases) {
        messages.clear();
        h->panel->numberBox()->setEditText(QString::fromUtf8(c.typed));
        h->click(EmployeeSelectionPanel::ByNumber);
        EXPECT_EQ(h->selected(), c.selected) << c.typed;
        EXPECT_EQ(messages.texts(), c.shown) << c.typed;
    }
}

TEST_F(SelectionPanel, TwoBatchWindowsOpenAtOnceKeepTheirOwnSelections) {
    SelectionHost* first = host();
    // The first host selects T1's employees.
    first->panel->workshopBox()->setEditText(QStringLiteral("T1"));
    first->click(EmployeeSelectionPanel::ByWorkshop);

    SelectionHost* second = host();
    // The second host starts empty, and SelectAll there leaves the first host's two rows alone.
    EXPECT_TRUE(second->selected().isEmpty());
    second->click(EmployeeSelectionPanel::SelectAll);
    EXPECT_EQ(first->selected(), (QStringList{"A01", "A02"}));
    EXPECT_EQ(first->selection.selection().selected().size(), 2);

    // Closing the second window leaves the first one working.
    second->parentWidget()->close();
    // Closing the subwindow posts a DeferredDelete; it is processed here, so the first host must
    // keep working after the deletion.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    first->click(EmployeeSelectionPanel::SelectOne);
    // SelectOne adds C01, now first among the unselected.
    EXPECT_EQ(first->selected(), (QStringList{"A01", "A02", "C01"}));
}
