/*
 * Drives the time-work and deduction windows of the main window, which write jsgzl and kkjb,
 * against a seeded employee and checks their entry, correction, batch and query behaviour. Entry
 * windows are opened as MDI sub-windows through their actions. Their fields are found by object
 * name, and message boxes are recorded and answered through the fixture's `messages`. The
 * correction and query windows show a filter dialog after opening, which dismissOpeningFilter
 * closes, and they list rows through a table model that the tests edit, post and cancel directly.
 * The helpers addJsgz and now seed time-work records with a chosen operator, entry time and
 * validity.
 */
#include "DataGrid.h"
#include "DbError.h"
#include "EmployeeSelectionPanel.h"
#include "FilterDialog.h"
#include "KkjbRecord.h"
#include "ListPane.h"
#include "MainClientArea.h"
#include "MainWindowFixture.h"
#include "QueryModel.h"
#include "QueryWindow.h"
#include "RecordEdits.h"
#include "TFormJsgzllr.h"
#include "TFormJsgzlxg.h"
#include "TFormKkjblr.h"
#include "TFormKkjbxg.h"
#include "TFormMain.h"
#include "TFormPlkkjblr.h"
#include "TableModel.h"
#include "ValidRecordsWindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// Opens the window of an action in the main window and gives it back.
template <typename W> W* openFrom(TFormMain& main, const char* action) {
    // Triggers the action and returns the last MDI sub-window's widget cast to W, or null when
    // there is no sub-window or the types differ.
    main.action(QString::fromLatin1(action))->trigger();
    const QList<QMdiSubWindow*> frames = main.clientArea()->subWindowList();
    if (frames.isEmpty())
        return nullptr;
    return qobject_cast<W*>(frames.last()->widget());
}

// Waits for the filter dialog a list shows at opening and closes it unused.
bool dismissOpeningFilter() {
    // The timer starts after the window is already open, so the filter dialog must appear after
    // the action has returned rather than inside it. Polling stops after about 100 × 10 ms, and
    // the result tells whether a dialog was seen.
    bool seen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<FilterDialog*>(QApplication::activeModalWidget())) {
            seen = true;
            dialog->reject();
        }
    });
    poll.start(10);
    for (int i = 0; i < 100 && !seen; ++i)
        QTest::qWait(10);
    return seen;
}

// Finds a descendant by object name; the result is null when none of type T has that name.
template <typename T> T* child(QWidget* w, const char* name) {
    return w->findChild<T*>(QString::fromLatin1(name));
}

} // namespace

class TimeDeductionWindows : public MainWindowFixture {
protected:
    // One active employee T001 in the lowest workshop code; his xh and that workshop code are kept
    // for seeding records.
    TimeDeductionWindows() {
        exec(QStringLiteral("insert into zgqk(bh, xm, xb, cjdm, zt) values('T001', '计时甲', '男', "
                            "(select min(dm) from chejian), '在职')"));
        zgxh = scalar(QStringLiteral("select xh from zgqk where bh = 'T001'"));
        DbQuery q(dm.ADOConnection1);
        OpenSql(QStringLiteral("select min(dm) from chejian"), q);
        workshop = q.asString(0);
    }
    // Seeds a time-work record with a fixed work date, 8 hours at a wage of 10, and the given
    // operator, entry time and validity.
    void addJsgz(const QString& czr, const QString& lrrq, bool valid = true) {
        exec(QStringLiteral("insert into jsgzl(zgxh, cjdm, gzrq, gzsj, xsgz, czr, lrrq, yxbz) "
                            "values(:zg, :cj, '2026-03-02 08:00:00', 8, 10, :czr, :lrrq, :yx)"),
             {{QStringLiteral(":zg"), zgxh},
              {QStringLiteral(":cj"), workshop},
              {QStringLiteral(":czr"), czr},
              {QStringLiteral(":lrrq"), lrrq},
              {QStringLiteral(":yx"), valid}});
    }
    // Gives the current time in the text form the entry time is stored and compared in.
    static QString now() {
        return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }

    qint64 zgxh = 0;
    QString workshop;
};

TEST_F(TimeDeductionWindows, TimeWorkEntryShowsTheAmountChecksAndKeepsWageAndDateForTheNext) {
    auto main = makeWindow();
    main->show();
    auto* w = openFrom<TFormJsgzllr>(*main, "ActionJsgzllr");
    ASSERT_NE(w, nullptr);
    auto* employee = child<QLineEdit>(w, "EditBh");
    auto* hours = child<QLineEdit>(w, "EditGzsj");
    auto* wage = child<QLineEdit>(w, "EditXsgz");
    auto* amount = child<QLineEdit>(w, "EditJe");
    auto* date = child<QDateTimeEdit>(w, "DateGzrq");
    auto* save = child<QPushButton>(w, "Save");
    ASSERT_TRUE(employee && hours && wage && amount && date && save);
    const qint64 before = scalar(QStringLiteral("select count(*) from jsgzl"));

    // Typing 7.5 hours at 12 gives 7.5 × 12 = 90, shown as 90.00.
    QTest::keyClicks(hours, QStringLiteral("7a.5")); // the letter is dropped
    QTest::keyClicks(wage, QStringLiteral("12"));
    EXPECT_EQ(hours->text(), QStringLiteral("7.5"));
    EXPECT_EQ(amount->text(), QStringLiteral("90.00")); // money shows two decimals at least

    struct Case {
        const char* employee;
        const char* wage;
        const char* message;
    } refused[] = {
        {"T001", "", "请录入每小时工资!"},
        {"NOBODY", "12", "不存在您录入的职工编号!"},
        {"T001", "十二", "每小时工资必须是数字!"},
    };
    // Each case is refused with its own message, and none of them stores a row.
    for (const Case& c : refused) {
        employee->setText(QString::fromUtf8(c.employee));
        wage->setText(QString::fromUtf8(c.wage));
        QTest::mouseClick(save, Qt::LeftButton);
        EXPECT_EQ(messages.texts(), QStringList{QString::fromUtf8(c.message)});
        messages.clear();
    }
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from jsgzl")), before);

    // A work date after today is asked about once; No stores nothing.
    employee->setText(QStringLiteral("T001"));
    wage->setText(QStringLiteral("12"));
    date->setDate(QDate::currentDate().addDays(3));
    // Answering no to the future-date question leaves the table unchanged.
    messages.scriptAnswer(false);
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("加工日期晚于今天，确定吗?")});
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from jsgzl")), before);
    messages.clear();
    date->setDate(QDate::currentDate());

    // Keeps the date shown so the check after saving can see it survive the reset.
    const QDateTime workDate = date->dateTime();
    employee->setText(QStringLiteral("T001"));
    wage->setText(QStringLiteral("12"));
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList());
    EXPECT_EQ(w->statusText(), QStringLiteral("保存成功!"));
    // The row is found through the view's named columns, and the operator recorded is the one
    // signed in.
    EXPECT_EQ(
        scalar(QStringLiteral("select count(*) from v_jsgzl where 职工编号 = 'T001' and 工作小时数 = 7.5 "
                              "and 小时工资 = 12 and 操作人 = :czr"),
               {{QStringLiteral(":czr"), state.operatorName}}),
        1);
    // Ready for the next employee with the same wage and date.
    EXPECT_EQ(employee->text(), QString());
    EXPECT_EQ(hours->text(), QString());
    EXPECT_EQ(amount->text(), QString());
    EXPECT_EQ(wage->text(), QStringLiteral("12"));
    EXPECT_EQ(date->dateTime(), workDate);

    // A second record may not take the day past 24 hours.
    employee->setText(QStringLiteral("T001"));
    // 7.5 hours are already stored for today, and 7.5 + 17 = 24.5 goes past 24, so the save is
    // refused and only the first record exists.
    hours->setText(QStringLiteral("17"));
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].contains(QStringLiteral("24小时"))) << messages.texts()[0].toStdString();
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from jsgzl")), before + 1);
}

TEST_F(TimeDeductionWindows, TodaysBrowseListsOnlyTheOperatorsValidRecordsOfToday) {
    auto main = makeWindow();
    main->show();
    auto* w = openFrom<TFormJsgzllr>(*main, "ActionJsgzllr");
    ASSERT_NE(w, nullptr);
    // Of these four records only the first belongs to the operator, was entered today and is still
    // valid, so the browse list holds exactly one row.
    addJsgz(state.operatorName, now());
    addJsgz(state.operatorName, QStringLiteral("2020-01-01 10:00:00")); // an earlier day
    addJsgz(QStringLiteral("别人"), now());                             // another operator
    addJsgz(state.operatorName, now(), false);                          // paid
    auto* browse = qobject_cast<TFormJsgzlxg*>(w->browseToday());
    ASSERT_NE(browse, nullptr);
    EXPECT_TRUE(browse->isModal());
    TableModel* rows = browse->table();
    ASSERT_EQ(rows->recordCount(), 1);
    EXPECT_EQ(rows->rowValue(0, QStringLiteral("录入日期")).toString().left(10),
              QDate::currentDate().toString(Qt::ISODate));
    browse->close();
}

// Both time-work records and both deductions are still valid when their correction windows open,
// so each list starts with two rows.
TEST_F(TimeDeductionWindows, CorrectionsTouchOnlyRecordsThatAreStillValid) {
    auto main = makeWindow(); // signs the operator in
    main->show();
    addJsgz(state.operatorName, now());
    addJsgz(state.operatorName, now());
    exec(QStringLiteral("insert into kkjb(zgxh, cjdm, gzrq, je, czr) values(:zg, :cj, '2026-03-02 08:00:00', "
                        "-50, :czr), (:zg, :cj, '2026-03-03 08:00:00', 30, :czr)"),
         {{QStringLiteral(":zg"), zgxh},
          {QStringLiteral(":cj"), workshop},
          {QStringLiteral(":czr"), state.operatorName}});
    struct Case {
        const char* action;
        const char* table;
        const char* field;
        const char* column;
    } cases[] = {{"ActionJsgzlxg", "jsgzl", "工作小时数", "gzsj"}, {"ActionKkjbxg", "kkjb", "金额", "je"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        const QString table = QString::fromLatin1(c.table);
        const QString column = QString::fromLatin1(c.column);
        auto* w = openFrom<ValidRecordsWindow>(*main, c.action);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(dismissOpeningFilter());
        TableModel* rows = w->table();
        ASSERT_EQ(rows->recordCount(), 2);
        // The keys are read now; after the payment below the list shrinks, and the second record
        // stays reachable only by its key.
        const qint64 first = rows->rowKey(0).toLongLong();
        const qint64 second = rows->rowKey(1).toLongLong();

        // A payment marks the first record while the list is open.
        exec(QStringLiteral("update ") + table +
                 QStringLiteral(" set yxbz = 0, pc = '202603' where xh = :xh"),
             {{QStringLiteral(":xh"), first}});
        // Posting a change to the record paid meanwhile throws DbError, and cancelling leaves the
        // stored value other than 1.
        rows->setCurrentRow(0);
        rows->setValue(QString::fromUtf8(c.field), 1);
        EXPECT_THROW(rows->post(), DbError);
        rows->cancel();
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from ") + table +
                             QStringLiteral(" where xh = :xh and ") + column + QStringLiteral(" <> 1"),
                         {{QStringLiteral(":xh"), first}}),
                  1);

        // "删除" asks; no keeps the record, yes on a paid record is refused.
        auto* remove = child<QToolButton>(w, "DeleteButton");
        ASSERT_NE(remove, nullptr);
        // The first delete is answered no and the second yes; the yes is refused because the
        // record is paid, so all three messages appear and both rows remain.
        messages.scriptAnswer(false);
        QTest::mouseClick(remove, Qt::LeftButton);
        messages.scriptAnswer(true);
        QTest::mouseClick(remove, Qt::LeftButton);
        EXPECT_EQ(messages.texts(), (QStringList{QStringLiteral("确定要删除吗?"),
                                                 QStringLiteral("确定要删除吗?"), kRecordPaidMessage}));
        EXPECT_EQ(messages.shown()[0].caption, QStringLiteral("询问"));
        EXPECT_EQ(
            scalar(QStringLiteral("select count(*) from ") + table + QStringLiteral(" where zgxh = :zg"),
                   {{QStringLiteral(":zg"), zgxh}}),
            2);
        messages.clear();

        // The valid record is edited and deleted as usual; a time-work record
        // keeps to the entry's hour rules.
        ASSERT_EQ(rows->recordCount(), 1);
        rows->setCurrentRow(0);
        if (table == QStringLiteral("jsgzl")) {
            // Negative hours break the entry's hour rules, so the post throws before the valid
            // value 2 is posted.
            rows->setValue(QString::fromUtf8(c.field), -3);
            EXPECT_THROW(rows->post(), DbError);
            rows->cancel();
        }
        rows->setValue(QString::fromUtf8(c.field), 2);
        rows->post();
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from ") + table +
                             QStringLiteral(" where xh = :xh and ") + column + QStringLiteral(" = 2"),
                         {{QStringLiteral(":xh"), second}}),
                  1);
        // Deleting the valid record leaves only the paid one in the table and none in the list.
        messages.scriptAnswer(true);
        QTest::mouseClick(remove, Qt::LeftButton);
        EXPECT_EQ(
            scalar(QStringLiteral("select count(*) from ") + table + QStringLiteral(" where zgxh = :zg"),
                   {{QStringLiteral(":zg"), zgxh}}),
            1);
        EXPECT_EQ(rows->recordCount(), 0);
        messages.verify();
        messages.clear();
        w->close();
    }
}

TEST_F(TimeDeductionWindows, DeductionEntryStoresANegativeAmountAndKeepsWorkshopAndDate) {
    auto main = makeWindow();
    main->show();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    auto* w = openFrom<TFormKkjblr>(*main, "ActionKkjblr");
    ASSERT_NE(w, nullptr);
    auto* employee = child<QLineEdit>(w, "EditBh");
    auto* workshopBox = child<QLineEdit>(w, "EditCjdm");
    auto* amount = child<QLineEdit>(w, "EditJe");
    auto* remark = child<QPlainTextEdit>(w, "MemoBz");
    auto* save = child<QPushButton>(w, "Save");
    ASSERT_TRUE(employee && workshopBox && amount && remark && save);

    // Saving an empty form asks for the amount first.
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("请录入金额!")});
    messages.clear();

    employee->setFocus();
    QTest::keyClicks(employee, QStringLiteral("T001"));
    // Moving focus to the amount fills in the employee's name and workshop.
    amount->setFocus(); // leaving the number looks the employee up
    EXPECT_EQ(child<QLineEdit>(w, "EditXm")->text(), QStringLiteral("计时甲"));
    EXPECT_EQ(workshopBox->text(), workshop);
    // The letter is dropped, leaving -50.
    QTest::keyClicks(amount, QStringLiteral("-5x0")); // the letter is dropped
    remark->setPlainText(QStringLiteral("迟到"));
    const QString sum = QStringLiteral("select coalesce(sum(je), 0) from kkjb where yxbz = 1 and zgxh = :zg");
    // An earlier valid deduction of 200 is added so the sum below checks that the stored amount is
    // negative: 200 + (-50) = 150.
    exec(
        QStringLiteral("insert into kkjb(zgxh, cjdm, gzrq, je) values(:zg, :cj, '2026-03-01 08:00:00', 200)"),
        {{QStringLiteral(":zg"), zgxh}, {QStringLiteral(":cj"), workshop}});
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList());
    EXPECT_EQ(w->statusText(), QStringLiteral("保存成功!"));
    EXPECT_EQ(scalar(sum, {{QStringLiteral(":zg"), zgxh}}), 150);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from v_kkjb where 职工编号 = 'T001' and 金额 = -50 "
                                    "and 备注 = '迟到'")),
              1);
    // Employee, amount and remark are cleared for the next record, while the workshop stays.
    EXPECT_EQ(employee->text(), QString());
    EXPECT_EQ(amount->text(), QString());
    EXPECT_EQ(remark->toPlainText(), QString());
    EXPECT_EQ(workshopBox->text(), workshop);
}

TEST_F(TimeDeductionWindows, BatchDeductionWritesAllOrNothingAndStartsAgainWithNobodyChosen) {
    // Adds P01 to P10; the zero-padded arg gives two digits, and P07 gets a null workshop.
    for (int i = 1; i <= 10; ++i)
        exec(QStringLiteral("insert into zgqk(bh, xm, cjdm, zt) values(:bh, :xm, :cj, '在职')"),
             {{QStringLiteral(":bh"), QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0'))},
              {QStringLiteral(":xm"), QStringLiteral("批量%1").arg(i)},
              {QStringLiteral(":cj"), i == 7 ? QVariant() : QVariant(workshop)}});
    auto main = makeWindow();
    main->show();
    main->action(QStringLiteral("ActionPlkkjblr"))->trigger();
    // The batch window is looked up among the main window's children and must be a top-level
    // window, not an MDI sub-window.
    auto* w = main->findChild<TFormPlkkjblr*>();
    ASSERT_TRUE(w && w->isWindow());
    ASSERT_NE(w, nullptr);
    EmployeeSelectionPanel* panel = w->panel();
    ASSERT_TRUE(panel->listsOpen());
    auto* amount = child<QLineEdit>(w, "EditJe");
    auto* save = child<QPushButton>(w, "Save");
    ASSERT_TRUE(amount && save);
    EXPECT_TRUE(
        w->statusText().startsWith(QStringLiteral("提示:批量扣款加班操作要求每个职工都有明确的所在车间")));
    // Selects each employee by typing his number into the panel's box and selecting by it.
    auto choose = [&](int from, int to) {
        for (int i = from; i <= to; ++i) {
            panel->numberBox()->setEditText(QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0')));
            panel->selectByNumber();
        }
    };
    const qint64 before = scalar(QStringLiteral("select count(*) from kkjb"));

    // Nobody chosen: said, nothing written.
    amount->setText(QStringLiteral("-30"));
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("请选择参与本次录入的职工!")});
    messages.clear();

    // Ten employees, the seventh without a workshop: nothing at all.
    choose(1, 10);
    ASSERT_EQ(panel->selectedGrid()->model()->rowCount(), 10);
    // Because P07 has no workshop, none of the ten rows is written, and no transaction is left
    // open afterwards.
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList{KkjbBatch::kFailed});
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from kkjb")), before);
    EXPECT_FALSE(dm.ADOConnection1.inTransaction());
    messages.clear();

    // Without the seventh the batch goes through, and the choice starts again.
    panel->selectNone();
    choose(1, 6);
    choose(8, 10);
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList{KkjbBatch::kSucceeded});
    EXPECT_EQ(w->statusText(), KkjbBatch::kSucceeded);
    // Nine rows of -30 are stored, and then the selection and the amount are cleared.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from v_kkjb where 金额 = -30 and 职工编号 like 'P%'")),
              9);
    EXPECT_EQ(panel->selectedGrid()->model()->rowCount(), 0);
    EXPECT_EQ(amount->text(), QString());
    w->close();
}

TEST_F(TimeDeductionWindows, QueriesListPaidRecordsOfEveryOperator) {
    auto main = makeWindow();
    main->show();
    // Both seeded records are paid and belong to another operator, yet each query must list them.
    addJsgz(QStringLiteral("别人"), now(), false);
    exec(QStringLiteral("insert into kkjb(zgxh, cjdm, gzrq, je, czr, yxbz, pc) "
                        "values(:zg, :cj, '2026-03-02 08:00:00', -50, '别人', 0, '202603')"),
         {{QStringLiteral(":zg"), zgxh}, {QStringLiteral(":cj"), workshop}});
    for (const char* action : {"ActionJsgzlcx", "ActionKkjbcx"}) {
        SCOPED_TRACE(action);
        auto* w = openFrom<QueryWindow>(*main, action);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(dismissOpeningFilter());
        // Loads every row before counting, so rows not yet fetched are still searched.
        w->model()->fetchAll();
        QStringList rows;
        // Collects the validity flag and operator of T001's rows as flag|operator.
        for (int r = 0; r < w->model()->rowCount(); ++r)
            if (w->model()->index(r, w->model()->fieldIndex(QStringLiteral("职工编号"))).data().toString() ==
                QStringLiteral("T001"))
                rows << w->model()
                                ->index(r, w->model()->fieldIndex(QStringLiteral("有效标志")))
                                .data()
                                .toString() +
                            QLatin1Char('|') +
                            w->model()
                                ->index(r, w->model()->fieldIndex(QStringLiteral("操作人")))
                                .data()
                                .toString();
        // T001 has exactly one row here, the paid record of the other operator.
        EXPECT_EQ(rows, QStringList{QStringLiteral("0|别人")});
        EXPECT_NE(w->findChild<QToolButton*>(QStringLiteral("ExportButton")), nullptr);
        w->close();
    }
}
