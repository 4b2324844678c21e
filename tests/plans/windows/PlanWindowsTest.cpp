/*
 * Drives the plan windows of the main window end to end against the test database: making a plan,
 * querying plans, maintaining plans with their lines, and the piece-work cross table with its
 * spreadsheet export. Each test seeds rows through the fixture's exec and opens a window, either
 * by triggering a main-window action or by building it directly. It then works the window's
 * widgets with simulated clicks and keys. Finally it checks the texts, colours and sort shown
 * against what the database holds afterwards. Fixture recorders capture message boxes, file
 * dialogs and opened files, so tests can assert which appeared and script their answers.
 */
#include "DataGrid.h"
#include "MainClientArea.h"
#include "MainWindowFixture.h"
#include "MemTable.h"
#include "ModelRows.h"
#include "QueryModel.h"
#include "SimpleSheet.h"
#include "TFormMain.h"
#include "TFormMakePlan1.h"
#include "TFormOrderFormWorkAmount.h"
#include "TFormQueryWorkPlan.h"
#include "TFormWorkPlanUpdate.h"
#include "TableModel.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

// Opens the window of an action in the main window and gives it back.
template <typename W> W* openFrom(TFormMain& main, const char* action) {
    // Triggering the action is expected to add an MDI sub-window, and the newest one is last in
    // the list. The cast gives null when that window holds another widget type, which the callers'
    // ASSERT_NE catches.
    main.action(QString::fromLatin1(action))->trigger();
    const QList<QMdiSubWindow*> frames = main.clientArea()->subWindowList();
    if (frames.isEmpty())
        return nullptr;
    return qobject_cast<W*>(frames.last()->widget());
}

// Reads one column of a model as text, row by row, so a whole listing can be compared with a
// single QStringList.
QStringList column(const QAbstractItemModel* model, int column = 0) {
    QStringList values;
    for (int r = 0; r < model->rowCount(); ++r)
        values << model->index(r, column).data().toString();
    return values;
}

} // namespace

class PlanWindows : public MainWindowFixture {
protected:
    // Collects the query's first column as strings in the order the query returns them. An empty
    // result gives an empty list, so value(0) on it yields an empty string.
    QStringList ids(const QString& sql, const SqlParams& params = {}) {
        DbQuery q(dm.ADOConnection1);
        OpenSql(sql, q, params);
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << q.asString(0);
        return out;
    }
    // Inserts a plan header dated 20240301 in department 01, plus one workplan row per pair. An
    // empty list leaves a plan with no lines, as the query test needs.
    void addPlan(const QString& id, const QList<QPair<QString, double>>& lines) {
        exec(QStringLiteral("insert into plan(id, rq, dep_id) values(:id, '20240301', '01')"),
             {{QStringLiteral(":id"), id}});
        for (const auto& [pmdm, amount] : lines)
            exec(QStringLiteral("insert into workplan(ID, pmdm, amount) values(:id, :pmdm, :amount)"),
                 {{QStringLiteral(":id"), id},
                  {QStringLiteral(":pmdm"), pmdm},
                  {QStringLiteral(":amount"), amount}});
    }
    // Inserts one piece-work record at unit price 1 in workshop 01. The valid argument goes into
    // yxbz, so passing false stores the record with that flag cleared.
    void addRecord(const QString& plan, const QString& pmdm, const QString& gxdm, double sl, qint64 employee,
                   bool valid = true) {
        exec(QStringLiteral("insert into jjgzl(zgxh, jhdm, pmdm, gxdm, cjdm, gzrq, sl, dj, yxbz) "
                            "values(:zg, :jh, :pm, :gx, '01', '2024-03-02 08:00:00', :sl, 1, :yx)"),
             {{QStringLiteral(":zg"), employee},
              {QStringLiteral(":jh"), plan},
              {QStringLiteral(":pm"), pmdm},
              {QStringLiteral(":gx"), gxdm},
              {QStringLiteral(":sl"), sl},
              {QStringLiteral(":yx"), valid}});
    }
};

TEST_F(PlanWindows, MakingAPlanChecksSavesInOneGoAndIsReadyForTheNext) {
    // Plans made today already hold today's date and the first number after
    // it: the window offers the next free one.
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    // Today's number and its "-1" successor are both taken, so the window must offer the "-2"
    // suffix, as checked below.
    exec(QStringLiteral("insert into plan(id, rq, dep_id) values(:a, :rq, '01'), (:b, :rq, '01')"),
         {{QStringLiteral(":a"), today},
          {QStringLiteral(":b"), today + QStringLiteral("-1")},
          {QStringLiteral(":rq"), today}});
    auto main = makeWindow();
    main->show();
    auto* w = openFrom<TFormMakePlan1>(*main, "ActionMakePlan");
    ASSERT_NE(w, nullptr);
    auto* number = w->findChild<QLineEdit*>(QStringLiteral("EditId"));
    auto* department = w->findChild<QComboBox*>(QStringLiteral("ComboDep"));
    auto* save = w->findChild<QPushButton*>(QStringLiteral("Save"));
    auto* add = w->findChild<QToolButton*>(QStringLiteral("AddLine"));
    ASSERT_TRUE(number && department && save && add);
    EXPECT_EQ(number->text(), today + QStringLiteral("-2"));
    EXPECT_GT(department->count(), 0);

    // No number and no lines: both messages, nothing stored.
    number->clear();
    // With an empty number and no lines, saving shows both messages in one go rather than stopping
    // at the first.
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(messages.texts(),
              QStringList({QStringLiteral("请录入计划单号!"), QStringLiteral("请录入生产计划明细!")}));
    messages.clear();

    // A department that is no workshop is refused.
    department->addItem(QStringLiteral("不存在的部门"));
    department->setCurrentIndex(department->count() - 1);
    // The apostrophe in the number exercises quoting on the way into SQL. The checks below find it
    // with the doubled quote 'JH''T1'.
    number->setText(QStringLiteral("JH'T1"));
    QTest::mouseClick(add, Qt::LeftButton);
    // AddLine appended row 0, which the next two calls fill by column title.
    w->lines()->setValue(0, QStringLiteral("产品编码"), QStringLiteral("P001"));
    w->lines()->setValue(0, QStringLiteral("计划数量"), 120);
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(messages.texts(),
              QStringList({QStringLiteral("部门“不存在的部门”不是任何车间的名称，请选择一个车间作为部门!")}));
    // The refusal comes before anything is written, so no plan row with this number exists.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from plan where id = 'JH''T1'")), 0);
    messages.clear();

    // Index 1 is taken as a real workshop. Its code is looked up by name so the stored dep_id can
    // be compared with it.
    department->setCurrentIndex(1);
    const QString code = ids(QStringLiteral("select dm from chejian where mc = :mc"),
                             {{QStringLiteral(":mc"), department->currentText()}})
                             .value(0);
    // The line in row 0 was kept after the refusal, so the new line lands in row 1 and both are
    // saved.
    QTest::mouseClick(add, Qt::LeftButton);
    w->lines()->setValue(1, QStringLiteral("产品编码"), QStringLiteral("P002"));
    w->lines()->setValue(1, QStringLiteral("计划数量"), 80.5);
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList({QStringLiteral("保存成功!")}));
    // The plan stores the workshop's code, not the name shown in the combo.
    EXPECT_EQ(ids(QStringLiteral("select dep_id from plan where id = 'JH''T1'")), QStringList({code}));
    EXPECT_EQ(
        ids(QStringLiteral("select pmdm || ' ' || amount from workplan where ID = 'JH''T1' order by rowid")),
        QStringList({"P001 120.0", "P002 80.5"}));
    // Ready for the next plan.
    EXPECT_EQ(number->text(), QString());
    // A successful save clears the number and the lines, so the next plan starts empty.
    EXPECT_EQ(w->lines()->rowCount(), 0);
    messages.clear();

    // The same number again: refused, the entries stay, nothing more stored.
    number->setText(QStringLiteral("JH'T1"));
    QTest::mouseClick(add, Qt::LeftButton);
    w->lines()->setValue(0, QStringLiteral("产品编码"), QStringLiteral("P003"));
    w->lines()->setValue(0, QStringLiteral("计划数量"), 5);
    QTest::mouseClick(save, Qt::LeftButton);
    // The database refuses the duplicate number. The message is a fixed prefix followed by the
    // driver's error text, which varies, hence startsWith.
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].startsWith(QStringLiteral("保存失败，请检查单号的唯一性!错误信息是：")))
        << messages.texts()[0].toStdString();
    // On failure the entries stay for correction. The workplan still holds only the two lines of
    // the first save, so the new line was not stored either.
    EXPECT_EQ(w->lines()->rowCount(), 1);
    EXPECT_EQ(number->text(), QStringLiteral("JH'T1"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from workplan where ID = 'JH''T1'")), 2);
}

TEST_F(PlanWindows, QueryConditionsListPlansOnceAfterRewritingTheTags) {
    // Two lines of one product in one plan, and a stale tag on a plan.
    addPlan(QStringLiteral("DUP"), {{QStringLiteral("P001"), 10}, {QStringLiteral("P001"), 20}});
    addPlan(QStringLiteral("EMPTY"), {});
    exec(QStringLiteral("update plan set finished = 1 where id = 'DUP'"));
    auto main = makeWindow();
    main->show();
    auto* w = openFrom<TFormQueryWorkPlan>(*main, "ActionQueryWorkPlan");
    ASSERT_NE(w, nullptr);
    auto* query = w->findChild<QPushButton*>(QStringLiteral("Query"));
    const QStringList openWithP001 =
        ids(QStringLiteral("select distinct ID from workplan where pmdm = 'P001' order by ID"));
    // Requiring more than two open plans with P001 makes the product case list plans besides the
    // one added here.
    ASSERT_GT(openWithP001.size(), 2);

    struct Case {
        const char* name;
        QString plan;
        QString product;
        bool finished;
        QStringList expected;
    };
    // Every plan, EMPTY included, is expected in the unconditioned open listing.
    const QStringList everyPlan = ids(QStringLiteral("select id from plan order by id"));
    QStringList everyPlanWithLines = everyPlan;
    everyPlanWithLines.removeAll(QStringLiteral("EMPTY"));
    // Each case sets plan, product and the finished box, then expects the sorted list of plan ids.
    // DUP must appear once despite its two matching lines.
    const QList<Case> cases = {
        {"by product, open: each plan once", {}, QStringLiteral("P001"), false, openWithP001},
        {"by product, finished: none", {}, QStringLiteral("P001"), true, {}},
        {"no conditions, open: every plan (one without lines never ends)", {}, {}, false, everyPlan},
        {"plan and product", QStringLiteral("DUP"), QStringLiteral("P001"), false, {QStringLiteral("DUP")}},
        {"plan only, finished: none", QStringLiteral("DUP"), {}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w->planChoice()->setEditText(c.plan);
        w->productChoice()->setEditText(c.product);
        w->finishedBox()->setChecked(c.finished);
        QTest::mouseClick(query, Qt::LeftButton);
        // The list is sorted before comparing, so the window's own order does not matter.
        QStringList listed = column(w->planListModel());
        listed.sort();
        EXPECT_EQ(listed, c.expected);
    }
    // Querying rewrote DUP's stale finished tag to 0 to match its open lines.
    EXPECT_EQ(scalar(QStringLiteral("select finished from plan where id = 'DUP'")), 0);

    // Finishing the plan's lines moves it to the finished list at the next query.
    exec(QStringLiteral("update workplan set amount = 0 where ID = 'DUP'"));
    w->planChoice()->setEditText(QString());
    w->productChoice()->setEditText(QString());
    w->finishedBox()->setChecked(true);
    QTest::mouseClick(query, Qt::LeftButton);
    EXPECT_EQ(column(w->planListModel()), QStringList({QStringLiteral("DUP")}));
    EXPECT_EQ(w->planList()->rowTextColour(0), QColor(Qt::red));
    EXPECT_EQ(w->lineGrid()->rowCount(), 2);
    EXPECT_EQ(w->lineGrid()->rowTextColour(0), QColor(Qt::red));

    // 清屏& empties the conditions and the results.
    w->dateBox()->setChecked(true);
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Clear")), Qt::LeftButton);
    EXPECT_FALSE(w->finishedBox()->isChecked());
    EXPECT_FALSE(w->dateBox()->isChecked());
    EXPECT_EQ(w->planChoice()->currentText(), QString());
    EXPECT_EQ(w->planListModel()->rowCount(), 0);
    EXPECT_EQ(w->lineGrid()->rowCount(), 0);
    // None of the queries, nor the clear, raised a message box.
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(PlanWindows, MaintenanceColoursFollowChangesAndDeletesAskAndRefuse) {
    // P009 has three processes; 50 of each entered against a plan of 100.
    addPlan(QStringLiteral("ZZ-RED"), {{QStringLiteral("P009"), 100}});
    addPlan(QStringLiteral("ZZ-FREE"), {{QStringLiteral("P001"), 5}});
    // Any existing employee will do; the lowest xh is used for all three records.
    const qint64 employee = scalar(QStringLiteral("select min(xh) from zgqk"));
    for (const char* gx : {"01", "02", "03"})
        addRecord(QStringLiteral("ZZ-RED"), QStringLiteral("P009"), QString::fromLatin1(gx), 50, employee);
    auto main = makeWindow();
    main->show();
    auto* w = openFrom<TFormWorkPlanUpdate>(*main, "ActionPlan");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->statusText(), QStringLiteral("提示：红色表示计划已经完成。"));
    EXPECT_EQ(w->planSort(), QStringLiteral("rq DESC"));
    DataGrid* plans = w->planGrid();
    // Moves the plan grid to the row with this id in the plans dataset, which loads that plan's
    // lines and completion rows.
    auto select = [&](const char* id) {
        plans->setCurrentRow(rowOf(w->plans(), QStringLiteral("id"), QString::fromLatin1(id)));
    };
    select("ZZ-RED");
    ASSERT_EQ(w->lines()->recordCount(), 1);
    EXPECT_FALSE(plans->rowTextColour(plans->currentRow()).isValid());
    EXPECT_FALSE(w->lineGrid()->rowTextColour(0).isValid());
    // There is one completion row per process of P009, and none is red while each stands at 50 of
    // 100.
    ASSERT_EQ(w->completion()->rowCount(), 3);
    EXPECT_FALSE(w->completionGrid()->rowTextColour(0).isValid());

    // Planning 50 finishes the line and the plan at once.
    w->lines()->setValue(QStringLiteral("amount"), 50);
    w->lines()->post();
    EXPECT_EQ(w->lineGrid()->rowTextColour(0), QColor(Qt::red));
    EXPECT_EQ(plans->rowTextColour(plans->currentRow()), QColor(Qt::red));
    EXPECT_EQ(w->completionGrid()->rowTextColour(0), QColor(Qt::red));

    // Title clicks: rq ASC after the opening rq DESC, then DESC; another
    // field starts ascending; 部门 does not sort.
    for (const auto& [field, sort] : {std::pair{"rq", "rq ASC"},
                                      {"rq", "rq DESC"},
                                      {"id", "id ASC"},
                                      {"id", "id DESC"},
                                      {"部门", "id DESC"}}) {
        // Each click goes through the grid's title handler. The first rq click flips the opening
        // rq DESC to ASC, a new field starts ASC, and the department title leaves the sort as it
        // was.
        plans->clickTitle(QString::fromUtf8(field));
        EXPECT_EQ(w->planSort(), QString::fromLatin1(sort)) << field;
    }
    // Under id DESC, ZZ-RED sorts ahead of ZZ-FREE and is expected first.
    EXPECT_EQ(w->plans()->rowValue(0, QStringLiteral("id")).toString(), QStringLiteral("ZZ-RED"));

    // Ctrl+Del on a plan with piece work: refused, kept.
    select("ZZ-RED");
    // One Ctrl+Delete event is built and sent repeatedly to the grid's view, as a key press there
    // would be.
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::ControlModifier);
    QApplication::sendEvent(plans->view(), &del);
    // A plan with piece-work records is refused with a message and no question.
    EXPECT_EQ(messages.texts(),
              QStringList({QStringLiteral("生产计划“ZZ-RED”已经录入了计件工作量，不能删除!")}));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from plan where id = 'ZZ-RED'")), 1);
    messages.clear();

    // Without piece work: asked, and the plan goes with its lines; "no" keeps it.
    select("ZZ-FREE");
    // The scripted answer feeds the next confirmation: this first one is declined, so the plan
    // stays.
    messages.scriptAnswer(false);
    QApplication::sendEvent(plans->view(), &del);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from plan where id = 'ZZ-FREE'")), 1);
    messages.scriptAnswer(true);
    QApplication::sendEvent(plans->view(), &del);
    // The question is asked once per attempt, so it appears twice; the earlier refusal message was
    // cleared before.
    EXPECT_EQ(messages.texts(), QStringList({QStringLiteral("确实要删除生产计划“ZZ-FREE”及其全部明细吗？"),
                                             QStringLiteral("确实要删除生产计划“ZZ-FREE”及其全部明细吗？")}));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from plan where id = 'ZZ-FREE'")), 0);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from workplan where ID = 'ZZ-FREE'")), 0);
    // After deletion the plan is also gone from the window's dataset, where rowOf gives -1.
    EXPECT_EQ(rowOf(w->plans(), QStringLiteral("id"), QStringLiteral("ZZ-FREE")), -1);
}

TEST_F(PlanWindows, WorkCrossTableShowsUnpaidWorkOfTheLineAndExportsIt) {
    // X1 has three processes, A, B and C, at prices 0.5, 1.25 and 0.3, which become the columns of
    // the cross table.
    exec(QStringLiteral("insert into pinming(dm, mc, jldw) values('X1', '试样', '件')"));
    exec(QStringLiteral(
        "insert into pmgx(pmdm, gxdm, gxmc, dj) values('X1', 'A', '裁', 0.5), ('X1', 'B', '缝', 1.25), "
        "('X1', 'C', '烫', 0.3)"));
    addPlan(QStringLiteral("X'1"), {{QStringLiteral("X1"), 100}});
    exec(QStringLiteral(
        "insert into zgqk(bh, xm, cjdm) values('T1', '甲', '01'), ('T2', '乙', '01'), ('T3', '丙', '01')"));
    auto xh = [&](const char* bh) {
        return scalar(QStringLiteral("select xh from zgqk where bh = :bh"),
                      {{QStringLiteral(":bh"), QString::fromLatin1(bh)}});
    };
    // T1 worked 7 of A and 2.5 of C on this line. T2's record belongs to plan OTHER and T3's has
    // yxbz cleared. The expected sheet shows T2 with empty cells and no row for T3.
    addRecord(QStringLiteral("X'1"), QStringLiteral("X1"), QStringLiteral("A"), 7, xh("T1"));
    addRecord(QStringLiteral("X'1"), QStringLiteral("X1"), QStringLiteral("C"), 2.5, xh("T1"));
    addRecord(QStringLiteral("OTHER"), QStringLiteral("X1"), QStringLiteral("B"), 4, xh("T2"));
    addRecord(QStringLiteral("X'1"), QStringLiteral("X1"), QStringLiteral("A"), 9, xh("T3"), false);

    auto main = makeWindow();
    // The window is built directly and fed a plan line. With delete-on-close off, the unique_ptr
    // is its only deleter, and being declared after main it is destroyed first.
    auto* w = new TFormOrderFormWorkAmount(context, main.get());
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    std::unique_ptr<TFormOrderFormWorkAmount> owner(w);
    w->useLine(QStringLiteral("X'1"), QStringLiteral("X1"));
    w->show();
    SimpleSheet* sheet = w->sheet();
    // Joins columns 1 to 5 of a sheet row with '|', so an empty cell shows as nothing between two
    // bars.
    auto row = [&](int r) {
        QStringList texts;
        for (int c = 1; c <= 5; ++c)
            texts << sheet->cellText(r, c);
        return texts.join(QLatin1Char('|'));
    };
    EXPECT_EQ(row(1), QStringLiteral("生产计划:|X'1|品名:|试样|X1"));
    EXPECT_EQ(row(2), QStringLiteral("|工序|裁|缝|烫"));
    EXPECT_EQ(row(3), QStringLiteral("|单价(元)|0.5|1.25|0.3"));
    // T1's quantities sit under their process columns: 7 under A, nothing under B, 2.5 under C.
    EXPECT_EQ(row(4), QStringLiteral("T1|甲|7||2.5"));
    EXPECT_EQ(row(5), QStringLiteral("T2|乙|||"));
    // Rows 1 to 3 hold plan and product, process names and prices. The two employee rows follow,
    // with nothing after them.
    EXPECT_EQ(sheet->lastUsedRow(), 5);
    // The cell keeps the number 2.5 as a value, not only as text.
    EXPECT_EQ(sheet->cellValue(4, 5), QVariant(2.5));
    EXPECT_EQ(w->statusText(), QStringLiteral("处理完毕"));
    // The amount field shows the plan line's 100.
    EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("EditAmount"))->text(), QStringLiteral("100"));

    const QString path = folder.file(QStringLiteral("cross.xlsx"));
    // The next save dialog returns this path. The proposed name is checked to end with the plan id
    // and a fixed suffix.
    fileDialogs.scriptAnswer(path);
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Export")), Qt::LeftButton);
    EXPECT_TRUE(fileDialogs.proposals().value(0).endsWith(QStringLiteral("X'1计件一览表.xlsx")));
    EXPECT_EQ(fileDialogs.captions(), QStringList({QStringLiteral("存放到何处?")}));
    // After writing, the file is opened once through the shell recorder.
    EXPECT_EQ(shell.openedFiles(), QStringList({path}));
    // The written workbook is read back with openpyxl to check that a number, a quantity and a
    // price land in the cells the sheet shows. The child process is given 30 seconds.
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import openpyxl,sys\nws=openpyxl.load_workbook(sys.argv[1]).active\n"
                                 "print(ws['A4'].value, ws['C4'].value, ws['E4'].value, ws['D3'].value)"),
                  path});
    ASSERT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(QString::fromUtf8(python.readAllStandardOutput()).trimmed(), QStringLiteral("T1 7 2.5 1.25"));
    // No message box appeared during building or export.
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(QLatin1Char('\n')).toStdString();
}
