/*
 * Checks EmployeeSelection, which copies employees still at work into lists for a batch window and
 * moves them between selected and unselected. The fixture adds seven employees: four active ones
 * in workshops 01 and 02, one who left, one without status, and one with a quote in the number and
 * no workshop. Each test runs prepare before any selection call. numbers reads either list through
 * the selection's own SQL and parameters, and numbersOf takes the numbers from selected().
 */
#include "EmployeeSelection.h"
#include "DbError.h"
#include "EmployeeFixture.h"
#include "TZg.h"

namespace {

class EmployeeSelectionTest : public EmployeeFixture {
protected:
    EmployeeSelectionTest() {
        addEmployee(QStringLiteral("0003"), QStringLiteral("王五"), QStringLiteral("02"));
        addEmployee(QStringLiteral("0001"), QStringLiteral("张三"), QStringLiteral("01"));
        addEmployee(QStringLiteral("0002"), QStringLiteral("李四"), QStringLiteral("01"));
        addEmployee(QStringLiteral("0004"), QStringLiteral("赵六"), QStringLiteral("02"));
        addEmployee(QStringLiteral("0005"), QStringLiteral("离开"), QStringLiteral("01"),
                    QStringLiteral("离职"));
        addEmployee(QStringLiteral("0006"), QStringLiteral("无状态"), QStringLiteral("01"), QVariant());
        // The quote in 0'7 checks that numbers reach SQL as values, and the empty workshop is
        // stored as null.
        addEmployee(QStringLiteral("0'7"), QStringLiteral("引号"), QString());
    }

    QStringList numbers(EmployeeSelection& selection, bool selected) {
        DbQuery q(selection.connection());
        // The list SQL needs the selection's parameters bound on the selection's own connection.
        OpenSql(selected ? selection.selectedSql() : selection.unselectedSql(), q, selection.listParams());
        QStringList result;
        for (q.first(); !q.eof(); q.next())
            result << q.asString(0);
        return result;
    }
    static QStringList numbersOf(const QList<SelectionEntry>& rows) {
        QStringList result;
        for (const SelectionEntry& row : rows)
            result << row.bh;
        return result;
    }
};

TEST_F(EmployeeSelectionTest, PreparingCopiesTheEmployeesWhoHaveNotLeft) {
    EmployeeSelection selection(dm);
    ASSERT_NO_THROW(selection.prepare());
    // Left and status-less employees are not copied.
    EXPECT_EQ(numbers(selection, false), (QStringList{"0'7", "0001", "0002", "0003", "0004"}));
    EXPECT_TRUE(numbers(selection, true).isEmpty());
    EXPECT_TRUE(selection.isUnselected(QStringLiteral("0'7")));
    // 0005 was never copied, so it is not in the unselected list.
    EXPECT_FALSE(selection.isUnselected(QStringLiteral("0005")));
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(EmployeeSelectionTest, SelectionRulesWithinOneWindow) {
    EmployeeSelection selection(dm);
    ASSERT_NO_THROW(selection.prepare());

    selection.xzqbzg();
    // Selecting all a second time must not duplicate anyone.
    selection.xzqbzg();
    EXPECT_EQ(numbers(selection, true).size(), 5) << "全选 twice selects each once";
    EXPECT_TRUE(numbers(selection, false).isEmpty());

    selection.qbx();
    EXPECT_TRUE(numbers(selection, true).isEmpty());
    EXPECT_EQ(numbers(selection, false).size(), 5);

    // 按车间 replaces that workshop's choice and leaves the others.
    selection.xzzg(QStringLiteral("0004"), QStringLiteral("赵六"), QStringLiteral("02"));
    selection.xzzg(QStringLiteral("0002"), QStringLiteral("李四"), QStringLiteral("01"));
    // Workshop 01 adds 0001 next to the chosen 0002 and keeps 0004 from workshop 02; repeating it
    // changes nothing.
    selection.xzcj(QStringLiteral("01"));
    EXPECT_EQ(numbers(selection, true), (QStringList{"0001", "0002", "0004"}));
    selection.xzcj(QStringLiteral("01"));
    EXPECT_EQ(numbers(selection, true), (QStringList{"0001", "0002", "0004"}));

    selection.unselect(QStringLiteral("0001"));
    // Unselecting 0001 returns it to the unselected list beside 0'7 and 0003.
    EXPECT_EQ(numbers(selection, false), (QStringList{"0'7", "0001", "0003"}));

    // One chosen by number through the employee record, quote and all.
    TZg zg(dm);
    zg.fbh = QStringLiteral("0'7");
    // GetZgxx loads the employee whose number is in fbh; selecting that record twice adds it once.
    zg.GetZgxx();
    selection.xzzg(zg);
    selection.xzzg(zg);
    EXPECT_EQ(numbers(selection, true), (QStringList{"0'7", "0002", "0004"}));
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(EmployeeSelectionTest, TheBatchReadsByWorkshopThenInTheOrderChosen) {
    EmployeeSelection selection(dm);
    ASSERT_NO_THROW(selection.prepare());
    for (const char* bh : {"0004", "0002", "0003", "0001"}) {
        TZg zg(dm);
        zg.fbh = QString::fromUtf8(bh);
        zg.GetZgxx();
        selection.xzzg(zg);
    }
    const QList<SelectionEntry> rows = selection.selected();
    // Chosen as 0004, 0002, 0003, 0001: workshop 01 comes first with 0002 before 0001 as chosen,
    // then workshop 02 with 0004 before 0003.
    EXPECT_EQ(numbersOf(rows), (QStringList{"0002", "0001", "0004", "0003"}));
    EXPECT_EQ(rows.first(), (SelectionEntry{"0002", "李四", "01"}));
}

TEST_F(EmployeeSelectionTest, TwoBatchWindowsKeepTheirOwnSelections) {
    auto first = std::make_unique<EmployeeSelection>(dm);
    ASSERT_NO_THROW(first->prepare());
    first->xzcj(QStringLiteral("02"));

    // A second window opening (and preparing again later) leaves the first
    // window's choice alone.
    EmployeeSelection second(dm);
    ASSERT_NO_THROW(second.prepare());
    second.xzzg(QStringLiteral("0001"), QStringLiteral("张三"), QStringLiteral("01"));
    // Preparing the second window again must keep the first window's workshop 02 choice.
    ASSERT_NO_THROW(second.prepare());
    second.xzqbzg();
    EXPECT_EQ(numbersOf(first->selected()), (QStringList{"0003", "0004"}));
    EXPECT_EQ(numbers(*first, false), (QStringList{"0'7", "0001", "0002"}));
    EXPECT_EQ(second.selected().size(), 5);

    // The first window going leaves the second one's lists as they were.
    first.reset();
    EXPECT_EQ(second.selected().size(), 5);
    second.qbx();
    EXPECT_EQ(numbers(second, false).size(), 5);
}

TEST_F(EmployeeSelectionTest, AFailingStepIsReportedToTheCaller) {
    EmployeeSelection selection(dm);
    // The account file cannot be read once it is gone from under the
    // connection's feet: the copy fails, and so does the preparation. The
    // selection says nothing itself; the window that called it does.
    dm.ADOConnection1.close();
    // Closed and renamed so that the file can no longer be reached and prepare fails.
    QFile::rename(dm.ADOConnection1.path(), dm.ADOConnection1.path() + QStringLiteral(".moved"));
    EXPECT_THROW(selection.prepare(), DbError);
    EXPECT_TRUE(messages.shown().isEmpty());
}

} // namespace
