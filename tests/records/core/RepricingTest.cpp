/*
 * Checks RepricePlanLine, which rewrites the price of a plan line's valid piece-work rows from the
 * product's current process prices. The fixture seeds three lines of one product and then changes
 * two process prices. Tests can then see which rows take the new price, how many count as changed,
 * and that a failing run leaves every price as it was.
 */
#include "Repricing.h"
#include "DbQuery.h"
#include "PlanFixture.h"

namespace {

// Product M1 with processes G1..G3 at 0.5 on two plan lines P1 and P2, and
// a line P3 whose only record is paid. G1 then costs 0.75 and G3 has lost
// its price.
class RepricingTest : public PlanFixture {
protected:
    RepricingTest() {
        addProduct(QStringLiteral("M1"), 3);
        for (const char* id : {"P1", "P2", "P3"}) {
            addPlan(QString::fromLatin1(id));
            addLine(QString::fromLatin1(id), QStringLiteral("M1"), 1000);
        }
        exec(QStringLiteral("update pmgx set dj=0.75 where gxdm='G1'"));
        exec(QStringLiteral("update pmgx set dj=null where gxdm='G3'"));
    }

    double price(qint64 xh) {
        return number(QStringLiteral("select dj from jjgzl where xh=:xh"), {{QStringLiteral(":xh"), xh}});
    }
    qint64 lastRecord() { return qint64(number(QStringLiteral("select max(xh) from jjgzl"))); }
};

// Only valid rows of P1/M1 whose process still belongs to the product and has a price are set. Of
// those, only rows whose price differs count, the new price and the corrected old price, so
// changed is 2.
TEST_F(RepricingTest, ValidRecordsOfTheLineTakeTheirProcessPriceOnlyWhereThereIsOne) {
    struct Case {
        const char* what;
        const char* plan;
        const char* process;
        bool valid;
        double before;
        double after;
        qint64 xh = 0;
    };
    Case cases[] = {
        {"new price", "P1", "G1", true, 0.5, 0.75},
        {"price already right", "P1", "G2", true, 0.5, 0.5},
        {"old price corrected", "P1", "G2", true, 0.3, 0.5},
        {"paid", "P1", "G1", false, 0.5, 0.5},
        {"process removed from the product", "P1", "G9", true, 0.4, 0.4},
        {"process without a price", "P1", "G3", true, 0.5, 0.5},
        {"another plan line", "P2", "G1", true, 0.5, 0.5},
    };
    // xh is filled in per case from the newest row, so prices can be read back per record.
    for (Case& c : cases) {
        addRecord(QString::fromLatin1(c.plan), QStringLiteral("M1"), QString::fromLatin1(c.process), 10,
                  c.valid, 0, c.before);
        c.xh = lastRecord();
    }

    RepricingResult result = RepricePlanLine(dm.ADOConnection1, QStringLiteral("P1"), QStringLiteral("M1"));
    EXPECT_EQ(result.outcome, RepricingResult::Repriced) << result.error.toStdString();
    EXPECT_EQ(result.changed, 2);
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(price(c.xh), c.after) << c.what;

    // A second run finds nothing left to change but still succeeds.
    result = RepricePlanLine(dm.ADOConnection1, QStringLiteral("P1"), QStringLiteral("M1"));
    EXPECT_EQ(result.outcome, RepricingResult::Repriced);
    EXPECT_EQ(result.changed, 0);
    EXPECT_TRUE(messages.texts().isEmpty());
}

// P3's only row is paid, so the run reports no valid records and the row keeps 0.5, although G1
// now costs 0.75.
TEST_F(RepricingTest, APaidLineAndAFailingRunChangeNothing) {
    addRecord(QStringLiteral("P3"), QStringLiteral("M1"), QStringLiteral("G1"), 10, false);
    const qint64 paid = lastRecord();
    RepricingResult result = RepricePlanLine(dm.ADOConnection1, QStringLiteral("P3"), QStringLiteral("M1"));
    EXPECT_EQ(result.outcome, RepricingResult::NoValidRecords);
    EXPECT_DOUBLE_EQ(price(paid), 0.5);

    // The second record of the line is refused: the first keeps its price too.
    addRecord(QStringLiteral("P1"), QStringLiteral("M1"), QStringLiteral("G1"), 10);
    const qint64 first = lastRecord();
    addRecord(QStringLiteral("P1"), QStringLiteral("M1"), QStringLiteral("G1"), 20);
    // The trigger refuses only the row of quantity 20. The row of quantity 10, which would take
    // 0.75, must roll back with it, and no transaction may stay open.
    exec(QStringLiteral("create temp trigger refuse_price before update of dj on jjgzl when old.sl=20 "
                        "begin select raise(abort, '单价不能写入'); end"));
    result = RepricePlanLine(dm.ADOConnection1, QStringLiteral("P1"), QStringLiteral("M1"));
    EXPECT_EQ(result.outcome, RepricingResult::Failed);
    EXPECT_TRUE(result.error.contains(QStringLiteral("单价不能写入"))) << result.error.toStdString();
    EXPECT_DOUBLE_EQ(price(first), 0.5);
    // first + 1 is the row of quantity 20, inserted right after it.
    EXPECT_DOUBLE_EQ(price(first + 1), 0.5);
    EXPECT_FALSE(dm.ADOConnection1.inTransaction());
}

} // namespace
