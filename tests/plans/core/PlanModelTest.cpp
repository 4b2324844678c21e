/*
 * Checks the plan rules against the fixture's seeded database. Completion is read three ways and
 * must agree: line by line through TWorkPlan and TPlan, set-based through a loaded PlanProgress,
 * and from the finished tags after RewriteAllEndTags. Further tests cover reading a line's
 * amounts, writing single tags, saving and validating a NewPlan, and deleting a plan only when it
 * has no records. The last ones check the WorkAmountTable cross-table and the index its query uses
 * once statistics are kept. Each case lays down its rows before the object under test is loaded or
 * asked.
 */
#include "DbConnection.h"
#include "DbError.h"
#include "DbQuery.h"
#include "EndTags.h"
#include "NewPlan.h"
#include "PlanDeletion.h"
#include "PlanFixture.h"
#include "PlanProgress.h"
#include "PlanQuantity.h"
#include "SqlDialect.h"
#include "TPlan.h"
#include "TWorkPlan.h"
#include "WorkAmountTable.h"

#include <QList>

namespace {

struct Record {
    const char* gxdm;
    double sl;
    bool valid = true;
    // When null, the record goes to the case's own plan id.
    const char* plan = nullptr; // another plan than the case's own
};

// One plan line: the product's number of processes, the planned quantity,
// the records, and what the rules make of them.
struct LineCase {
    const char* name;
    int processes;
    double amount;
    QList<Record> records;
    double enteredG1; // GetLrsl of G1
    // Expected result of IsEnd, lineFinished and the stored finished tag alike.
    bool finished;
};

// The cases fit this rule: a line is finished when its rounded total over all processes reaches
// processes times amount. For example, 150 + 150 = 300 reaches 3 × 100, while 100 + 100 + 99 = 299
// does not. With no processes, 0 reaches 0. G9 still adds 10 to the total while G1 stays 0.
const QList<LineCase> kLineCases = {
    {"0.4 and 0.4 count as 1", 1, 1, {{"G1", 0.4}, {"G1", 0.4}}, 1, true},
    {"2.5 counts as 2", 1, 2.5, {{"G1", 2.5}}, 2, false},
    {"3.5 counts as 4", 1, 4, {{"G1", 3.5}}, 4, true},
    {"1.5 made of 0.1 steps counts as 2", 1, 2, {{"G1", 0.7}, {"G1", 0.1}, {"G1", 0.7}}, 2, true},
    {"every process at the plan", 3, 100, {{"G1", 100}, {"G2", 100}, {"G3", 100}}, 100, true},
    {"the total decides, not each process", 3, 100, {{"G1", 150}, {"G2", 150}}, 150, true},
    {"one short of the total", 3, 100, {{"G1", 100}, {"G2", 100}, {"G3", 99}}, 100, false},
    {"no processes: finished at once", 0, 100, {}, 0, true},
    {"nothing entered", 2, 10, {}, 0, false},
    {"paid records count", 1, 10, {{"G1", 6, false}, {"G1", 4}}, 10, true},
    {"other plans' records do not count", 1, 10, {{"G1", 9}, {"G1", 5, true, "OTHER"}}, 9, false},
    {"a process the product lacks counts in the total", 1, 10, {{"G9", 10}}, 0, true},
};

} // namespace

// Only exact halves go to the even neighbour, with 0.5 giving 0 and 3.5 giving 4, and negatives go
// the same way. 2.4999 and 2.5001 show that values off the half round to the nearest whole number.
TEST(PlanQuantity, SumsRoundToWholeNumbersHalvesToEven) {
    const struct {
        double sum;
        double counted;
    } cases[] = {{0.8, 1},   {2.5, 2},    {3.5, 4},    {0.5, 0},
                 {1.5, 2},   {2.4999, 2}, {2.5001, 3}, {0.1 + 0.2 + 2.2, 2},
                 {-2.5, -2}, {-3.5, -4},  {0, 0}};
    // The sum is streamed into the failure message so a failing case can be identified.
    for (const auto& c : cases)
        EXPECT_EQ(RoundEnteredQuantity(c.sum), c.counted) << c.sum;
}

// Each line is asked one by one (TWorkPlan, TPlan), from the set-based
// reading (PlanProgress) and through the stored tags after the set-based
// rewrite; all must give the case's answer.
TEST_F(PlanFixture, CompletionRulesAgreeLineByLineSetBasedAndInTheStoredTags) {
    // Created first so the records that name plan OTHER have a plan to belong to.
    addPlan(QStringLiteral("OTHER"));
    for (int i = 0; i < kLineCases.size(); ++i) {
        const LineCase& c = kLineCases[i];
        // The quote in the id exercises quoting in every path that builds SQL from it.
        const QString id = QStringLiteral("JH'%1").arg(i);
        const QString pmdm = QStringLiteral("P%1").arg(i);
        addProduct(pmdm, c.processes);
        addPlan(id);
        addLine(id, pmdm, c.amount);
        // Each product also gets a line on OTHER, so a reading that ignored the plan id would mix
        // in OTHER's records.
        addLine(QStringLiteral("OTHER"), pmdm, 1000);
        for (const Record& r : c.records)
            addRecord(r.plan ? QString::fromLatin1(r.plan) : id, pmdm, QString::fromLatin1(r.gxdm), r.sl,
                      r.valid);
    }
    // Loaded before the rewrite, so the set-based answers come from the records and not from the
    // tags.
    PlanProgress progress;
    progress.load(dm.ADOConnection1);
    RewriteAllEndTags(dm.ADOConnection1);
    for (int i = 0; i < kLineCases.size(); ++i) {
        const LineCase& c = kLineCases[i];
        SCOPED_TRACE(c.name);
        const QString id = QStringLiteral("JH'%1").arg(i);
        const QString pmdm = QStringLiteral("P%1").arg(i);
        TWorkPlan line(dm);
        line.fID = id;
        line.fPmdm = pmdm;
        // GetJhxx fills famount from the plan line named by fID and fPmdm.
        line.GetJhxx();
        EXPECT_EQ(line.famount, c.amount);
        EXPECT_EQ(line.GetLrsl(QStringLiteral("G1")), c.enteredG1);
        EXPECT_EQ(line.IsEnd(), c.finished);
        EXPECT_EQ(progress.enteredRounded(id, pmdm, QStringLiteral("G1")), c.enteredG1);
        EXPECT_EQ(progress.lineFinished(id, pmdm, c.amount), c.finished);
        const SqlParams key = {{QStringLiteral(":id"), id}, {QStringLiteral(":pmdm"), pmdm}};
        // The tag written by RewriteAllEndTags is stored as 1 or 0.
        EXPECT_EQ(
            number(QStringLiteral("select finished from workplan where ID = :id and pmdm = :pmdm"), key),
            c.finished ? 1 : 0);
        // A plan of this one line is finished exactly when the line is.
        TPlan plan(dm);
        plan.fID = id;
        EXPECT_EQ(plan.IsEnd(), c.finished);
        EXPECT_EQ(progress.planFinished(id), c.finished);
        EXPECT_EQ(
            number(QStringLiteral("select finished from plan where id = :id"), {{QStringLiteral(":id"), id}}),
            c.finished ? 1 : 0);
    }
    // None of these readings may show a message.
    EXPECT_TRUE(messages.shown().isEmpty());
}

// A plan with no lines is not finished, even though none of its lines is open.
TEST_F(PlanFixture, APlanNeedsLinesAndEveryLineFinished) {
    addProduct(QStringLiteral("A"), 1);
    addProduct(QStringLiteral("B"), 1);
    struct Case {
        const char* id;
        QList<QPair<const char*, double>> lines; // product and what is entered on it (planned 10)
        bool finished;
    };
    const QList<Case> cases = {
        {"no lines", {}, false},
        {"both lines done", {{"A", 10}, {"B", 12}}, true},
        {"one line open", {{"A", 10}, {"B", 9}}, false},
    };
    for (const Case& c : cases) {
        addPlan(QString::fromUtf8(c.id));
        // Each line is planned at 10 with one G1 record, so 12 finishes it and 9 leaves it open.
        for (const auto& [pmdm, entered] : c.lines) {
            addLine(QString::fromUtf8(c.id), QString::fromLatin1(pmdm), 10);
            addRecord(QString::fromUtf8(c.id), QString::fromLatin1(pmdm), QStringLiteral("G1"), entered);
        }
    }
    // A stale tag is overwritten.
    exec(QStringLiteral("update plan set finished = 1"));
    PlanProgress progress;
    progress.load(dm.ADOConnection1);
    // The rewrite must also set a plan back to 0 when the earlier update marked it 1.
    RewriteAllEndTags(dm.ADOConnection1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        TPlan plan(dm);
        plan.fID = QString::fromUtf8(c.id);
        EXPECT_EQ(plan.IsEnd(), c.finished);
        EXPECT_EQ(progress.planFinished(plan.fID), c.finished);
        EXPECT_EQ(number(QStringLiteral("select finished from plan where id = :id"),
                         {{QStringLiteral(":id"), plan.fID}}),
                  c.finished ? 1 : 0);
    }
}

// JH1 has the line twice and JH2 not at all; both cases must clear fPmdm and famount.
TEST_F(PlanFixture, ALineFoundNoneOrTwiceGivesNoAmount) {
    addProduct(QStringLiteral("A"), 1);
    addPlan(QStringLiteral("JH1"));
    addLine(QStringLiteral("JH1"), QStringLiteral("A"), 10);
    addLine(QStringLiteral("JH1"), QStringLiteral("A"), 20);
    for (const char* id : {"JH1", "JH2"}) {
        TWorkPlan line(dm);
        line.fID = QString::fromLatin1(id);
        line.fPmdm = QStringLiteral("A");
        // famount is preset to 5 so the test can see GetJhxx reset it to 0.
        line.famount = 5;
        line.GetJhxx();
        EXPECT_EQ(line.fPmdm, QString()) << id;
        EXPECT_EQ(line.famount, 0) << id;
    }
}

TEST_F(PlanFixture, GetAmountGivesPlannedEnteredUnroundedAndRemainder) {
    addProduct(QStringLiteral("A"), 2);
    addPlan(QStringLiteral("J'1"));
    addLine(QStringLiteral("J'1"), QStringLiteral("A"), 1);
    addRecord(QStringLiteral("J'1"), QStringLiteral("A"), QStringLiteral("G1"), 0.4);
    addRecord(QStringLiteral("J'1"), QStringLiteral("A"), QStringLiteral("G1"), 0.4, false);
    addRecord(QStringLiteral("J'1"), QStringLiteral("A"), QStringLiteral("G2"), 1.5);
    const struct {
        const char* gxdm;
        double entered;
        double remaining;
    } cases[] = {{"G1", 0.8, 0.2}, {"G2", 1.5, -0.5}, {"G3", 0, 1}};
    PlanProgress progress;
    progress.load(dm.ADOConnection1);
    for (const auto& c : cases) {
        TPlan plan(dm);
        plan.fID = QStringLiteral("J'1");
        plan.fPmdm = QStringLiteral("A");
        plan.fGxdm = QString::fromLatin1(c.gxdm);
        plan.GetAmount();
        EXPECT_EQ(plan.fJhsl, 1) << c.gxdm;
        EXPECT_DOUBLE_EQ(plan.fWcsl, c.entered) << c.gxdm;
        EXPECT_DOUBLE_EQ(plan.fSysl, c.remaining) << c.gxdm;
        EXPECT_DOUBLE_EQ(progress.entered(plan.fID, plan.fPmdm, plan.fGxdm), c.entered) << c.gxdm;
    }
}

TEST_F(PlanFixture, TagsAreWrittenForTheirLineAndPlanOnly) {
    addProduct(QStringLiteral("A"), 1);
    addProduct(QStringLiteral("B"), 1);
    addPlan(QStringLiteral("J'1"));
    addPlan(QStringLiteral("J'2"));
    addLine(QStringLiteral("J'1"), QStringLiteral("A"), 1);
    addLine(QStringLiteral("J'1"), QStringLiteral("B"), 1);
    addLine(QStringLiteral("J'2"), QStringLiteral("A"), 1);
    TWorkPlan line(dm);
    line.fID = QStringLiteral("J'1");
    line.fPmdm = QStringLiteral("A");
    // Only the J'1/A line is tagged; J'1/B and J'2/A keep 0.
    line.WriEndTag();
    TPlan plan(dm);
    plan.fID = QStringLiteral("J'1");
    plan.WriEndTag();
    auto tags = [&](const char* sql) {
        DbQuery q(dm.ADOConnection1);
        OpenSql(QString::fromLatin1(sql), q);
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << q.asString(0) + QLatin1Char(' ') + q.asString(1);
        return out;
    };
    // ID || pmdm concatenates the two keys so one column identifies each line.
    EXPECT_EQ(tags("select ID || pmdm, finished from workplan order by ID, pmdm"),
              QStringList({"J'1A 1", "J'1B 0", "J'2A 0"}));
    EXPECT_EQ(tags("select id, finished from plan order by id"), QStringList({"J'1 1", "J'2 0"}));
    // WriNotEndTag sets the same rows back to 0 and leaves the others as they were.
    line.WriNotEndTag();
    plan.WriNotEndTag();
    EXPECT_EQ(tags("select ID || pmdm, finished from workplan order by ID, pmdm"),
              QStringList({"J'1A 0", "J'1B 0", "J'2A 0"}));
    EXPECT_EQ(tags("select id, finished from plan order by id"), QStringList({"J'1 0", "J'2 0"}));
}

TEST_F(PlanFixture, ANewPlanIsStoredWholeOrNotAtAll) {
    addProduct(QStringLiteral("A"), 1);
    addProduct(QStringLiteral("B"), 1);
    NewPlan plan;
    // The spaces and the quote test that save trims the id to J'1 and quotes it; the count query
    // spells it 'J''1'.
    plan.id = QStringLiteral(" J'1 ");
    plan.date = QStringLiteral("20240502");
    // Looks up a department by its mc and must find '02'.
    plan.departmentId = NewPlan::departmentCode(dm.ADOConnection1, QStringLiteral("缝纫车间"));
    plan.memo = QStringLiteral("客户'甲'");
    plan.lines = {{QStringLiteral("A"), 100, QStringLiteral("急")}, {QStringLiteral("B"), 12.5, QString()}};
    EXPECT_EQ(plan.departmentId, QStringLiteral("02"));
    // An empty string from check means the plan passes.
    EXPECT_EQ(plan.check(dm.ADOConnection1), QString());
    plan.save(dm.ADOConnection1);
    EXPECT_EQ(number(QStringLiteral("select count(*) from plan where id = 'J''1' and rq = '20240502' and "
                                    "dep_id = '02' and bz = '客户''甲''' and finished = 0")),
              1);
    EXPECT_EQ(
        number(QStringLiteral("select count(*) from workplan where ID = 'J''1' and finished = 0 and "
                              "makedate is not null and ((pmdm = 'A' and amount = 100 and [memo] = '急') or "
                              "(pmdm = 'B' and amount = 12.5))")),
        2);
    // The same number again: refused by the database, nothing of it stays.
    plan.lines = {{QStringLiteral("B"), 7, QString()}};
    // The id already exists, so the insert is refused. The counts of 2 lines and 1 plan show that
    // neither the new line nor anything else stayed.
    EXPECT_THROW(plan.save(dm.ADOConnection1), DbError);
    EXPECT_EQ(number(QStringLiteral("select count(*) from workplan")), 2);
    EXPECT_EQ(number(QStringLiteral("select count(*) from plan")), 1);
}

// A plan goes with all its lines, or not at all: refused while piece work
// stands against any of its lines, and left whole when a statement fails.
TEST_F(PlanFixture, APlanIsDeletedWholeOnlyWithoutRecords) {
    addProduct(QStringLiteral("A"), 1);
    addProduct(QStringLiteral("B"), 1);
    for (const char* id : {"P1", "P2", "P3"}) {
        addPlan(QString::fromLatin1(id));
        addLine(QString::fromLatin1(id), QStringLiteral("A"), 10);
        addLine(QString::fromLatin1(id), QStringLiteral("B"), 5);
    }
    // This record is marked paid (valid false) and still blocks deleting P1.
    addRecord(QStringLiteral("P1"), QStringLiteral("B"), QStringLiteral("G1"), 2, false);
    // The column is id for both tables; the filter on workplan relies on SQLite matching column
    // names without regard to case, since that table's column is ID.
    const auto count = [this](const char* table, const char* id) {
        return number(QStringLiteral("select count(*) from %1 where id = :id").arg(QLatin1String(table)),
                      {{QStringLiteral(":id"), QString::fromLatin1(id)}});
    };
    DbConnection& db = dm.ADOConnection1;

    // A paid record on one line counts as well.
    EXPECT_TRUE(PlanHasRecords(db, QStringLiteral("P1")));
    EXPECT_TRUE(PlanLineHasRecords(db, QStringLiteral("P1"), QStringLiteral("B")));
    EXPECT_FALSE(PlanLineHasRecords(db, QStringLiteral("P1"), QStringLiteral("A")));
    EXPECT_FALSE(PlanHasRecords(db, QStringLiteral("P2")));
    // DeletePlan refuses P1, and both the plan row and its 2 lines remain.
    EXPECT_EQ(DeletePlan(db, QStringLiteral("P1")), PlanDeletion::HasRecords);
    EXPECT_EQ(count("plan", "P1"), 1);
    EXPECT_EQ(count("workplan", "P1"), 2);

    EXPECT_EQ(DeletePlan(db, QStringLiteral("P2")), PlanDeletion::Deleted);
    EXPECT_EQ(count("plan", "P2"), 0);
    EXPECT_EQ(count("workplan", "P2"), 0);
    // Only P1's and P3's 2 lines each are left.
    EXPECT_EQ(number(QStringLiteral("select count(*) from workplan")), 4);
    // A finished deletion must not leave a transaction open.
    EXPECT_FALSE(db.inTransaction());

    // The plan row refuses to go after its lines went: the lines come back.
    exec(QStringLiteral("create temp trigger keep_plan before delete on plan "
                        "begin select raise(abort, 'kept'); end"));
    // The trigger makes the plan delete abort after the lines were deleted. The DbError must come
    // with the transaction rolled back, so P3's 2 lines come back.
    EXPECT_THROW(DeletePlan(db, QStringLiteral("P3")), DbError);
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(count("plan", "P3"), 1);
    EXPECT_EQ(count("workplan", "P3"), 2);
}

TEST_F(PlanFixture, DepartmentsAndLinesAreCheckedBeforeSaving) {
    addProduct(QStringLiteral("A"), 1);
    // A department name with no chejian row gives an empty code.
    EXPECT_EQ(NewPlan::departmentCode(dm.ADOConnection1, QStringLiteral("没有的车间")), QString());
    const struct {
        const char* id;
        QList<NewPlan::Line> lines;
        const char* message;
    } cases[] = {
        {"J1", {{"A", 1, {}}}, ""},
        {"123456789012345678901", {{"A", 1, {}}}, "计划单号最多20个字符!"},
        {"J1", {{"A", 1, {}}, {"A", 2, {}}}, "产品编码“A”在计划明细中出现了不止一次，同一产品请只录入一行!"},
        {"J1", {{"Z", 1, {}}}, "产品编码“Z”不存在，请从产品列表中选择!"},
        {"J1", {{"A", 0, {}}}, "产品“A”的计划数量必须大于0!"},
    };
    // Each case checks one rule: an id over 20 characters, a repeated product, an unknown product
    // and a quantity not above 0 each give their own message.
    for (const auto& c : cases) {
        NewPlan plan;
        plan.id = QString::fromLatin1(c.id);
        plan.lines = c.lines;
        EXPECT_EQ(plan.check(dm.ADOConnection1), QString::fromUtf8(c.message)) << c.message;
    }
}

// The cross-table: every employee with unpaid work on the product gets a row
// (also when it all belongs to other plans), the cells hold this plan's unpaid
// quantities per process in the product's order, and paid work is left out.
TEST_F(PlanFixture, WorkAmountTableListsUnpaidWorkOfTheLineByEmployeeAndProcess) {
    // Product A has processes G1 to G3, so every row gets three cells in that order.
    addProduct(QStringLiteral("A"), 3);
    addProduct(QStringLiteral("B"), 1);
    const qint64 li = addEmployee(QStringLiteral("0002"), QStringLiteral("李四"));
    const qint64 wang = addEmployee(QStringLiteral("0003"), QStringLiteral("王五"));
    const qint64 zhao = addEmployee(QStringLiteral("0004"), QStringLiteral("赵六"));
    const qint64 zhou = addEmployee(QStringLiteral("0005"), QStringLiteral("周七"));
    const QString plan = QStringLiteral("J'1");
    // Employee zhou's G1 cell is 10 + 2.5 = 12.5 and G3 is 4. The paid 6 is left out, and G2 stays
    // 0.
    addRecord(plan, QStringLiteral("A"), QStringLiteral("G1"), 10, true, zhou);
    addRecord(plan, QStringLiteral("A"), QStringLiteral("G1"), 2.5, true, zhou);
    addRecord(plan, QStringLiteral("A"), QStringLiteral("G3"), 4, true, zhou);
    addRecord(plan, QStringLiteral("A"), QStringLiteral("G3"), 6, false, zhou); // paid
    // Employee li's only record belongs to plan J2, so li gets a row of zeros.
    addRecord(QStringLiteral("J2"), QStringLiteral("A"), QStringLiteral("G2"), 3, true, li);
    // Employee wang has only paid work, and zhao's work is on product B, so neither gets a row.
    addRecord(plan, QStringLiteral("A"), QStringLiteral("G1"), 5, false, wang); // paid only
    addRecord(plan, QStringLiteral("B"), QStringLiteral("G1"), 5, true, zhao);  // another product
    WorkAmountTable table;
    table.load(dm.ADOConnection1, plan, QStringLiteral("A"));
    QStringList processes;
    for (const auto& p : table.processes())
        processes << p.gxdm + QLatin1Char(' ') + p.gxmc + QLatin1Char(' ') + p.dj.toString(2);
    EXPECT_EQ(processes, QStringList({"G1 工序1 0.50", "G2 工序2 0.50", "G3 工序3 0.50"}));
    QStringList rows;
    for (const auto& r : table.rows()) {
        QStringList cells{r.bh, r.xm};
        for (double q : r.quantities)
            cells << QString::number(q);
        rows << cells.join(QLatin1Char(' '));
    }
    // Rows come out in bh order here: 0002 before 0005.
    EXPECT_EQ(rows, QStringList({QStringLiteral("0002 李四 0 0 0"), QStringLiteral("0005 周七 12.5 0 4")}));
}

// With statistics the planner reads the cross-table's records through the
// product's index, not through every unpaid record; the program keeps them.
TEST_F(PlanFixture, TheCrossTableReadsThroughTheProductIndexOnceStatisticsAreKept) {
    // Six products share 600 records, 100 each, so one product's records are a sixth of the table.
    const QStringList products = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                  QStringLiteral("D"), QStringLiteral("E"), QStringLiteral("F")};
    for (const QString& p : products)
        addProduct(p, 2);
    {
        // All 600 inserts go through one transaction, committed once at the end.
        Transaction transaction(dm.ADOConnection1);
        for (int i = 0; i < 600; ++i)
            addRecord(QStringLiteral("J1"), products[i % products.size()], QStringLiteral("G1"), 1);
        transaction.commit();
    }
    const auto plan = [this] {
        DbQuery q(dm.ADOConnection1);
        // explain query plan returns the steps of recordsSql as SQLite would run it, with the same
        // parameters the table uses.
        OpenSql(QStringLiteral("explain query plan ") + WorkAmountTable::recordsSql(), q,
                {{QStringLiteral(":jhdm"), QStringLiteral("J1")},
                 {QStringLiteral(":pmdm"), QStringLiteral("A")}});
        QStringList details;
        for (q.first(); !q.eof(); q.next())
            details << q.asString(QStringLiteral("detail"));
        return details.join(QLatin1Char('\n'));
    };
    // Statistics are kept before the plan is read; the test expects the planner to choose the
    // jjgzl_pmdm index only after that.
    dm.ADOConnection1.dialect().keepStatistics(dm.ADOConnection1, 1000);
    // plan() is run a second time only to print the full plan when the check fails.
    EXPECT_TRUE(plan().contains(QStringLiteral("jjgzl_pmdm"))) << plan().toStdString();
}
