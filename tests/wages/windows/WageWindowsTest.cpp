/*
 * Exercises the wage payment (TFormGzff), budget (TFormGzffys) and month (TFormGzyd) windows
 * through the main window's actions, with scripted message answers and database checks.
 * openPayment answers the month dialog from an onNextModal handler registered before the action,
 * since that dialog is modal and the payment window appears only after it. Payments are judged by
 * sfgzb rows of a batch and by the count of unpaid records (yxbz = 1) in jjgzl, jsgzl and kkjb.
 * Budgets must leave that count unchanged. Failures are provoked with temporary SQLite triggers
 * that abort updates or inserts for chosen employees.
 */
#include "DataGrid.h"
#include "EmployeeSelectionPanel.h"
#include "ListPane.h"
#include "MainClientArea.h"
#include "MainWindowFixture.h"
#include "OnNextModal.h"
#include "ProgressDialog.h"
#include "QueryModel.h"
#include "TFormGzff.h"
#include "TFormGzffys.h"
#include "TFormGzyd.h"
#include "TFormMain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// "计件类工资发放": the month dialog answered with `year` and `month`, then the
// payment window it opens (null when none opened).
TFormGzff* openPayment(TFormMain& main, const QString& year, int month) {
    // Runs inside the month dialog's modal loop; month is 1-based, so 5 selects index 4.
    onNextModal([=](QWidget* modal) {
        auto* dialog = qobject_cast<TFormGzyd*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->yearBox()->setEditText(year);
        dialog->monthBox()->setCurrentIndex(month - 1);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("ButtonOk")), Qt::LeftButton);
    });
    main.action(QStringLiteral("ActionGzff"))->trigger();
    // Tests close a payment window before opening the next, so this search finds the one just
    // opened.
    return main.findChild<TFormGzff*>();
}

TFormGzffys* openBudget(TFormMain& main) {
    main.action(QStringLiteral("ActionGzffys"))->trigger();
    const QList<QMdiSubWindow*> frames = main.clientArea()->subWindowList();
    // The newest sub-window is last; null if none is open or the last is not a budget window.
    return frames.isEmpty() ? nullptr : qobject_cast<TFormGzffys*>(frames.last()->widget());
}

// Presses a button the user can reach; docked windows may lie under others.
void click(QAbstractButton* button) {
    // An ASSERT in a void helper only returns from the helper; the failure still marks the test.
    ASSERT_NE(button, nullptr);
    // A hidden or disabled button is refused rather than clicked, since the user could not press
    // it.
    ASSERT_TRUE(button->isVisible() && button->isEnabled()) << button->objectName().toStdString();
    button->click();
}

void selectAll(WageRunWindow* w) {
    click(w->panel()->button(EmployeeSelectionPanel::SelectAll));
}

const QString kPaymentNotice =
    QStringLiteral("注意：本计算结果精确到元，参与本次计算的工作量数据将被置失效,以后不再参与工资发放计算!");
// What a payment says and asks before it runs.
const QStringList kBeforePaying{kPaymentNotice, QStringLiteral("您确认其他用户已经退出吗?"),
                                QStringLiteral("您确认要发放吗?")};

} // namespace

class WageWindows : public MainWindowFixture {
protected:
    WageWindows() {
        main = makeWindow();
        main->show();
    }
    ~WageWindows() override { messages.verify(); }

    // An unpaid overtime amount for the employee numbered `bh`.
    void addOvertime(const QString& bh, double amount) {
        // Takes the employee's workshop from zgqk, or the lowest chejian code when it is NULL, and
        // dates the row 1 March 2024; the employee is found by bh, not by xh.
        exec(QStringLiteral("insert into kkjb(zgxh, cjdm, gzrq, je, czr) "
                            "select xh, coalesce(cjdm, (select min(dm) from chejian)), "
                            "'2024-03-01 08:00:00', :je, '测试' from zgqk where bh = :bh"),
             {{QStringLiteral(":je"), amount}, {QStringLiteral(":bh"), bh}});
    }
    // Counts rows with yxbz = 1 in all three wage tables; a payment lowers this count and a budget
    // must not.
    qint64 unpaid() {
        return scalar(QStringLiteral("select (select count(*) from jjgzl where yxbz = 1) + "
                                     "(select count(*) from jsgzl where yxbz = 1) + "
                                     "(select count(*) from kkjb where yxbz = 1)"));
    }
    qint64 rowsOfBatch(const QString& batch) {
        return scalar(QStringLiteral("select count(*) from sfgzb where pc = :pc"),
                      {{QStringLiteral(":pc"), batch}});
    }
    // Presses "发放&P" answering both questions with Yes.
    void pay(TFormGzff* w) {
        // Two Yes answers, one for each question in kBeforePaying; the notice asks nothing.
        messages.scriptAnswer(true);
        messages.scriptAnswer(true);
        click(w->runButton());
    }
    // Numbers of employees whose zt is '在职', in bh order, which the tests rely on when they pick
    // the first or third.
    QStringList activeNumbers() {
        DbQuery q(dm.ADOConnection1);
        OpenSql(QStringLiteral("select bh from zgqk where zt = '在职' order by bh"), q);
        QStringList numbers;
        for (q.first(); !q.eof(); q.next())
            numbers << q.asString(0);
        return numbers;
    }

    std::unique_ptr<TFormMain> main;
};

TEST_F(WageWindows, MonthDialogRefusesAShortYearAndCancelOpensNothing) {
    TFormGzyd dialog(messages);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("请选择工资月度"));
    const int thisYear = QDate::currentDate().year();
    // 22 years, starting ten years before this one.
    EXPECT_EQ(dialog.yearBox()->count(), 22);
    EXPECT_EQ(dialog.yearBox()->itemText(0), QString::number(thisYear - 10));
    EXPECT_EQ(dialog.yearBox()->currentText(), QString::number(thisYear));
    EXPECT_EQ(dialog.monthBox()->currentText(), QString::number(QDate::currentDate().month()));

    // Only digits can be typed.
    dialog.yearBox()->setEditText(QString());
    // Letters and the minus sign are dropped, leaving a three-digit year that confirm refuses.
    QTest::keyClicks(dialog.yearBox()->lineEdit(), QStringLiteral("2a0-2"));
    EXPECT_EQ(dialog.yearBox()->currentText(), QStringLiteral("202"));
    dialog.confirm();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("年度录入错误")});
    EXPECT_EQ(dialog.result(), QDialog::Rejected);

    // Spaces round the year are trimmed; month index 2 is March, so the wage month is 203103.
    dialog.yearBox()->setEditText(QStringLiteral(" 2031 "));
    dialog.monthBox()->setCurrentIndex(2);
    dialog.confirm();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_TRUE(dialog.wageMonth().has_value());
    EXPECT_EQ(dialog.wageMonth()->text(), QStringLiteral("203103"));

    // Cancelled: no payment window.
    onNextModal([](QWidget* modal) {
        QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("ButtonCancel")), Qt::LeftButton);
    });
    main->action(QStringLiteral("ActionGzff"))->trigger();
    EXPECT_EQ(main->findChild<TFormGzff*>(), nullptr);
}

TEST_F(WageWindows, PaysOneBatchPerOpeningAndTheNextOpeningTakesTheNextNumber) {
    TFormGzff* w = openPayment(*main, QStringLiteral("2030"), 5);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->windowTitle().startsWith(QStringLiteral("2030年05月工资发放(")));
    // The batch is the year and the two-digit month: 2030 and 5 give 203005.
    EXPECT_EQ(w->batch(), QStringLiteral("203005"));
    // Before the run the result stands empty under its titles.
    EXPECT_EQ(w->resultModel()->rowCount(), 0);
    EXPECT_GE(w->resultPane()->grid()->modelColumn(QStringLiteral("计件工资")), 0);

    // Nobody chosen: said after the notice, nothing paid.
    const qint64 unpaidBefore = unpaid();
    // With nobody selected only the notice and the refusal show, and no question is asked.
    click(w->runButton());
    EXPECT_EQ(messages.texts(),
              (QStringList{kPaymentNotice, QStringLiteral("没有选择职工，无法计算,请选择参与发放的职工!")}));
    messages.clear();

    // The range boxes exclude each other.
    click(w->rangeBox());
    EXPECT_FALSE(w->allRecordsBox()->isChecked());
    click(w->rangeBox());
    EXPECT_TRUE(w->allRecordsBox()->isChecked());

    selectAll(w);
    pay(w);
    // The notice comes first, then both questions.
    EXPECT_EQ(messages.texts(), kBeforePaying);
    // The second message, the question about other users, carries its own caption.
    EXPECT_EQ(messages.shown().at(1).caption, QStringLiteral("进行本项操作时要确保其他用户没有正在进行操作"));
    EXPECT_EQ(w->batch(), QStringLiteral("203005"));
    const qint64 paidRows = rowsOfBatch(QStringLiteral("203005"));
    ASSERT_GT(paidRows, 0);
    EXPECT_LT(unpaid(), unpaidBefore);
    // The result is the batch, with its footer summed exactly.
    DataGrid* grid = w->resultPane()->grid();
    EXPECT_EQ(grid->rowCount(), paidRows);
    EXPECT_EQ(grid->footerText(QStringLiteral("编号")), QStringLiteral("合计"));
    EXPECT_EQ(grid->footerText(QStringLiteral("姓名")), QString::number(paidRows));
    DbQuery total(dm.ADOConnection1);
    // Each row's total is rounded to units of 1/10000 and summed in SQL, so the footer compares
    // exactly via Money::fromUnits; e.g. 12.5 is 125000 units.
    OpenSql(QStringLiteral("select sum(round((jjgz + jsgz + kkjb) * 10000)) from sfgzb where pc = '203005'"),
            total);
    EXPECT_EQ(Money::fromString(grid->footerText(QStringLiteral("合计"))), Money::fromUnits(total.asInt(0)));
    // One batch per opening.
    EXPECT_TRUE(w->panel()->isHidden());
    for (QWidget* locked :
         std::initializer_list<QWidget*>{w->runButton(), w->toggleButton(), w->allRecordsBox(), w->rangeBox(),
                                         w->startPicker(), w->endPicker(), w->precisionBox()})
        EXPECT_FALSE(locked->isEnabled()) << locked->objectName().toStdString();
    // No file has been opened before the export.
    EXPECT_TRUE(shell.openedFiles().isEmpty());
    // The navigator's export writes the batch under the window's caption.
    click(w->resultPane()->findChild<QToolButton*>(QStringLiteral("ExportButton")));
    ASSERT_EQ(shell.openedFiles().size(), 1);
    EXPECT_TRUE(
        QFileInfo(shell.openedFiles().first()).fileName().startsWith(QStringLiteral("2030年05月工资发放")));
    EXPECT_TRUE(shell.openedFiles().first().endsWith(QStringLiteral(".xlsx")));
    w->close();
    QApplication::processEvents();

    // A new window pays a new batch under the next free number.
    const QString bh = activeNumbers().value(0);
    // Only this new overtime is unpaid now, so the second batch holds one row, for bh.
    addOvertime(bh, 12.5);
    w = openPayment(*main, QStringLiteral("2030"), 5);
    ASSERT_NE(w, nullptr);
    // The number shown before paying is still 203005; the next free number, 203005-1, is taken
    // only when paying.
    EXPECT_EQ(w->batch(), QStringLiteral("203005"));
    selectAll(w);
    messages.clear();
    pay(w);
    EXPECT_EQ(w->batch(), QStringLiteral("203005-1"));
    EXPECT_EQ(rowsOfBatch(QStringLiteral("203005")), paidRows);
    EXPECT_EQ(rowsOfBatch(QStringLiteral("203005-1")), 1);
    EXPECT_EQ(w->resultPane()->grid()->value(0, QStringLiteral("编号")).toString(), bh);
    w->close();
}

TEST_F(WageWindows, EmployeesWhosePaymentFailsAreListedInAFileOpenedForTheUser) {
    const QStringList numbers = activeNumbers();
    // At least three active employees, so others are paid besides the two refused.
    ASSERT_GE(numbers.size(), 3);
    for (const QString& bh : numbers.mid(0, 2))
        addOvertime(bh, 5);
    exec(QStringLiteral("create temp table refused(bh text)"));
    exec(QStringLiteral("insert into refused(bh) values(:a), (:b)"),
         {{QStringLiteral(":a"), numbers.at(0)}, {QStringLiteral(":b"), numbers.at(1)}});
    // The temp trigger aborts marking the two employees' kkjb rows, so their payment fails while
    // the others go through.
    exec(QStringLiteral("create temp trigger refuse_mark before update of yxbz on kkjb "
                        "when old.zgxh in (select xh from zgqk where bh in (select bh from temp.refused)) "
                        "begin select raise(abort, '不许标记'); end"));

    TFormGzff* w = openPayment(*main, QStringLiteral("2030"), 6);
    ASSERT_NE(w, nullptr);
    selectAll(w);
    pay(w);
    // After the usual texts, one message counts the two failures.
    EXPECT_EQ(messages.texts(), kBeforePaying + QStringList{QStringLiteral("在工资发放中出现了2条错误！")});
    // The others are paid; the two are not.
    EXPECT_GT(rowsOfBatch(QStringLiteral("203006")), 0);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from sfgzb where pc = '203006' and bh in (:a, :b)"),
                     {{QStringLiteral(":a"), numbers.at(0)}, {QStringLiteral(":b"), numbers.at(1)}}),
              0);
    // The list: a file of the temporary folder, one line per employee.
    ASSERT_EQ(shell.openedFiles().size(), 1);
    const QString path = shell.openedFiles().first();
    EXPECT_EQ(path, w->errorListFile());
    // The list lies in the system temporary folder, not as tmp.txt in the test folder.
    EXPECT_TRUE(path.startsWith(QStandardPaths::writableLocation(QStandardPaths::TempLocation)));
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("tmp.txt"))));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Lines end with CRLF; empty pieces are skipped, so a trailing line break adds no line.
    const QStringList lines =
        QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    file.close();
    QFile::remove(path);
    ASSERT_EQ(lines.size(), 2);
    for (int i = 0; i < 2; ++i) {
        // One line per failed employee in bh order, giving the number and then the name before the
        // error.
        EXPECT_TRUE(
            lines.at(i).startsWith(QStringLiteral("编号:") + numbers.at(i) + QStringLiteral("姓名:")));
        EXPECT_TRUE(lines.at(i).contains(QStringLiteral("工资发放失败!错误信息：")));
    }
    w->close();
}

// Stopping asks first: No lets the run go on, Yes rolls the whole batch back.
TEST_F(WageWindows, StoppingTheRunAsksAndThenPaysNobody) {
    const qint64 unpaidBefore = unpaid();
    qint64 unpaidAfterFirst = 0;
    // First run answers No to stopping and pays batch 203007; the second, in a new window, answers
    // Yes and must pay nothing under 203007-1.
    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "stopped" : "went on");
        TFormGzff* w = openPayment(*main, QStringLiteral("2030"), 7);
        ASSERT_NE(w, nullptr);
        selectAll(w);
        if (stop) // something new to pay after the first run
            addOvertime(activeNumbers().value(0), 3);
        QTimer poll;
        // The zero-interval timer keeps firing inside the progress dialog's event loop and presses
        // stop once, as soon as the dialog is visible.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto* progress = w->findChild<ProgressDialog*>(); progress && progress->isVisible()) {
                poll.stop();
                EXPECT_EQ(progress->windowTitle(), QStringLiteral("计算进度(如停止,请按回车.)"));
                QTest::mouseClick(progress->stopButton(), Qt::LeftButton);
            }
        });
        poll.start(0);
        messages.clear();
        messages.scriptAnswer(true);
        messages.scriptAnswer(true);
        // The third answer goes to the stop question.
        messages.scriptAnswer(stop);
        click(w->runButton());
        poll.stop();
        const QStringList asked =
            kBeforePaying + QStringList{QStringLiteral("要停止发放吗？已计算的职工也不会发放。")};
        if (stop) {
            EXPECT_EQ(messages.texts(),
                      asked + QStringList{QStringLiteral("发放已停止，本次没有发放任何职工的工资。")});
            EXPECT_EQ(rowsOfBatch(QStringLiteral("203007-1")), 0);
            // Only the overtime added for this run stays unpaid beyond the first run's count.
            EXPECT_EQ(unpaid(), unpaidAfterFirst + 1);
            EXPECT_TRUE(w->runButton()->isEnabled());
        } else {
            EXPECT_EQ(messages.texts(), asked);
            EXPECT_GT(rowsOfBatch(QStringLiteral("203007")), 0);
            EXPECT_LT(unpaid(), unpaidBefore);
            EXPECT_FALSE(w->runButton()->isEnabled());
            unpaidAfterFirst = unpaid();
        }
        // Whether stopped or not, no transaction is left open.
        EXPECT_FALSE(dm.ADOConnection1.inTransaction());
        w->close();
        QApplication::processEvents();
    }
}

TEST_F(WageWindows, EachBudgetWindowKeepsItsOwnRowsAndPrintsItsOwnTexts) {
    TFormGzffys* first = openBudget(*main);
    TFormGzffys* second = openBudget(*main);
    ASSERT_TRUE(first && second && first != second);
    const QString notice = QStringLiteral("注意：本计算结果精确到元，用于测算发放金额，而不能用于实际发放!");

    click(first->runButton());
    // The budget notice differs from the payment's and says the result is not for real payment.
    EXPECT_EQ(messages.texts(), (QStringList{notice, QStringLiteral("没有选择职工，无法计算")}));
    messages.clear();

    const qint64 unpaidBefore = unpaid();
    selectAll(first);
    const QString bh = activeNumbers().value(0);
    // The second window selects a single employee by number.
    second->panel()->numberBox()->setEditText(bh);
    second->panel()->selectByNumber();
    click(first->runButton());
    click(second->runButton());
    EXPECT_EQ(messages.texts(), (QStringList{notice, notice}));
    // The first holds a row per active employee and the second one row, and nothing is marked
    // paid.
    EXPECT_EQ(first->resultModel()->rowCount(), activeNumbers().size());
    EXPECT_EQ(second->resultModel()->rowCount(), 1);
    EXPECT_TRUE(first->panel()->isHidden());
    EXPECT_EQ(unpaid(), unpaidBefore);

    // Running the first again, or closing it, leaves the second's rows.
    click(first->runButton());
    first->close();
    QApplication::processEvents();
    // Reopening reads the second window's rows again, showing they survived the first window's
    // rerun and close.
    second->resultModel()->reopen();
    EXPECT_EQ(second->resultModel()->rowCount(), 1);
    EXPECT_EQ(second->resultPane()->grid()->value(0, QStringLiteral("bh")).toString(), bh);

    // The budget's print texts, beside the payment's in 角.
    second->precisionBox()->setCurrentIndex(1);
    const GridPrintOptions budget = second->printOptions();
    // With precision index 1 the budget footer still says 元, while the payment's says 角.
    EXPECT_EQ(budget.heading, QStringLiteral("工资预算表"));
    EXPECT_EQ(budget.headingFont.pointSize(), 16);
    EXPECT_EQ(budget.footerLeft, QStringLiteral("注：金额四舍五入到元。"));
    EXPECT_TRUE(budget.headerLeft.startsWith(QStringLiteral("起止日期:")));
    second->close();

    TFormGzff* payment = openPayment(*main, QStringLiteral("2030"), 8);
    ASSERT_NE(payment, nullptr);
    payment->precisionBox()->setCurrentIndex(1);
    GridPrintOptions paid = payment->printOptions();
    EXPECT_EQ(paid.footerLeft, QStringLiteral("注：金额四舍五入到角。"));
    EXPECT_EQ(paid.headerLeft, QString()); // all unpaid work: no dates
    EXPECT_EQ(paid.headerRight, QStringLiteral("单位:元"));
    // The heading is the company name followed by the batch.
    EXPECT_EQ(paid.heading, state.company.name + QStringLiteral("203008"));
    EXPECT_TRUE(paid.footerRight.startsWith(QStringLiteral("制表人:") + state.operatorName +
                                            QStringLiteral("   制表日期:")));
    // With the range box checked, the header shows the picker dates as yyyyMMdd.
    payment->rangeBox()->setChecked(true);
    payment->startPicker()->setDate(QDate(2024, 2, 1));
    payment->endPicker()->setDate(QDate(2024, 2, 29));
    EXPECT_EQ(payment->printOptions().headerLeft, QStringLiteral("起止日期:20240201-20240229"));
    payment->close();
}

// A budget row the system database refuses: the failure is said, and neither
// this run's rows nor the last run's are shown as the budget.
TEST_F(WageWindows, ABudgetThatFailsSaysSoAndShowsNoRows) {
    TFormGzffys* w = openBudget(*main);
    ASSERT_NE(w, nullptr);
    selectAll(w);
    click(w->runButton());
    ASSERT_GT(w->resultModel()->rowCount(), 0);

    DbQuery q(dm.ADOConnection2);
    // Made on ADOConnection2, since SQLite temporary objects exist only on the connection that
    // created them; the trigger refuses gzb rows of the third active employee.
    ExecSql(QStringLiteral("create temp table refused(bh text)"), q);
    ExecSql(QStringLiteral("insert into refused(bh) values(:bh)"), q,
            {{QStringLiteral(":bh"), activeNumbers().value(2)}});
    ExecSql(QStringLiteral("create temp trigger refuse_budget before insert on gzb "
                           "when new.bh in (select bh from temp.refused) "
                           "begin select raise(abort, '不许预算'); end"),
            q);
    messages.clear();
    click(w->runButton());
    EXPECT_EQ(messages.texts().value(0),
              QStringLiteral("注意：本计算结果精确到元，用于测算发放金额，而不能用于实际发放!"));
    EXPECT_EQ(messages.texts().last(), QStringLiteral("计算过程发生错误!"));
    // The failed run shows no rows, not even those of the first run.
    EXPECT_EQ(w->resultModel()->rowCount(), 0);
    w->close();
}
