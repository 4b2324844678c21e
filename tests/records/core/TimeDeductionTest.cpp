/*
 * Tests the time-work and deduction records: the amount text of hours times wage, the checks on
 * entered and corrected hours, storing time-work and deduction rows, the batch that writes one
 * deduction per chosen employee in one transaction, and deletion limited to valid rows.
 * TimeDeduction adds an addHours helper over EmployeeFixture, and DeductionBatch adds ten
 * employees and a batch template. Results are read back through the tables and the v_jsgzl and
 * v_kkjb views.
 */
#include "EmployeeFixture.h"
#include "EmployeeSelection.h"
#include "JsgzRecord.h"
#include "KkjbRecord.h"
#include "RecordEdits.h"

#include <QDate>

namespace {

// One work moment shared by the tests, with a time of day so stored moments can be compared in
// full.
const QDateTime kWorkDay(QDate(2026, 3, 2), QTime(9, 15, 0));

} // namespace

class TimeDeduction : public EmployeeFixture {
protected:
    // Returns the query's single value as a double.
    double sumOf(const QString& sql, const SqlParams& params = {}) { return value(sql, params).toDouble(); }
    // Inserts a time-work row at an hourly wage of 10 in workshop 01. Invalid rows stand for hours
    // already paid.
    void addHours(qint64 zgxh, const QDateTime& when, double hours, bool valid = true) {
        exec(QStringLiteral("insert into jsgzl(zgxh, cjdm, gzrq, gzsj, xsgz, yxbz) "
                            "values(:zg, '01', :rq, :h, 10, :yx)"),
             {{QStringLiteral(":zg"), zgxh},
              {QStringLiteral(":rq"), when},
              {QStringLiteral(":h"), hours},
              {QStringLiteral(":yx"), valid}});
    }
};

// jsgzAmountText multiplies as exact decimals, so 0.1 × 3 is 0.3 and 2 × 12.3456 keeps all four
// decimals. Empty or non-numeric input gives nullopt.
TEST(TimeWorkAmount, IsHoursTimesWageAsPlainDecimalText) {
    struct Case {
        const char* hours;
        const char* wage;
        std::optional<QString> amount;
    } cases[] = {
        {"7.5", "12", QStringLiteral("90")},
        {"0.1", "3", QStringLiteral("0.3")},
        {"2", "12.3456", QStringLiteral("24.6912")},
        {"8", "0", QStringLiteral("0")},
        {"", "12", std::nullopt},
        {"7.5", "", std::nullopt},
        {"abc", "12", std::nullopt},
        {"1", "1.23456", std::nullopt}, // a wage the currency column cannot hold
    };
    for (const Case& c : cases)
        EXPECT_EQ(jsgzAmountText(QString::fromUtf8(c.hours), QString::fromUtf8(c.wage)), c.amount)
            << c.hours << " × " << c.wage;
}

// readJsgzInput turns the texts into hours and wage and leaves message empty when they pass. The
// remark holds a quote and comes back unchanged, the validity flag reads 1 without being passed,
// and the employee code comes from the view. The sum is 7.5 × 12 = 90.
TEST_F(TimeDeduction, TimeWorkInsertStoresHoursAndWageAndLetsTheDatabaseFillValidityAndEntryMoment) {
    const qint64 zg = addEmployee(QStringLiteral("A1"), QStringLiteral("张三"));
    const JsgzInput input = readJsgzInput(dm.ADOConnection1, qint32(zg), kWorkDay.date(),
                                          QStringLiteral("7.5"), QStringLiteral("12"));
    ASSERT_EQ(input.message, QString());
    ASSERT_NO_THROW(ist_a_jsgz(dm, {qint32(zg), QStringLiteral("02"), QStringLiteral("管理员"),
                                    QStringLiteral("夜班'加"), kWorkDay, input.hours, input.wage}));
    EXPECT_EQ(
        value(QStringLiteral("select 工作小时数 || '|' || 小时工资 || '|' || 有效标志 || '|' || 车间代码 "
                             "|| '|' || 备注 || '|' || 加工日期 || '|' || 职工编号 from v_jsgzl"))
            .toString(),
        QStringLiteral("7.5|12.0|1|02|夜班'加|2026-03-02 09:15:00|A1"));
    // The database fills the entry moment with today's date.
    EXPECT_EQ(value(QStringLiteral("select substr(lrrq, 1, 10) from jsgzl")).toString(),
              QDate::currentDate().toString(Qt::ISODate));
    EXPECT_EQ(sumOf(QStringLiteral("select sum(gzsj * xsgz) from jsgzl")), 90.0);
}

// Hours of one day add up over all the employee's rows of that day, paid ones included: 10 + 6 =
// 16. So 8 more makes 24 and passes, while 8.5 makes 24.5 and is refused. Rows of another day or
// another employee do not count.
TEST_F(TimeDeduction, TimeWorkInputRefusesWhatIsNoNumberNegativeHoursAndMoreThanADay) {
    const qint64 zg = addEmployee(QStringLiteral("A1"), QStringLiteral("张三"));
    const qint64 other = addEmployee(QStringLiteral("A2"), QStringLiteral("李四"));
    addHours(zg, kWorkDay, 10);
    addHours(zg, QDateTime(kWorkDay.date(), QTime(18, 0, 0)), 6, false); // paid hours were worked too
    addHours(zg, kWorkDay.addDays(1), 20);                               // another day
    addHours(other, kWorkDay, 20);                                       // another employee
    struct Case {
        const char* hours;
        const char* wage;
        const char* messagePart; // empty: accepted
        bool aboutWage;
    } cases[] = {
        {"8", "12", "", false},
        {"abc", "12", "工作时间必须是数字", false},
        {"-1", "12", "负数", false},
        {"8", "十二", "每小时工资必须是数字", true},
        {"8", "1.23456", "四位小数", true},
        {"8.5", "12", "超过了一天24小时", false},
    };
    for (const Case& c : cases) {
        const JsgzInput input = readJsgzInput(dm.ADOConnection1, qint32(zg), kWorkDay.date(),
                                              QString::fromUtf8(c.hours), QString::fromUtf8(c.wage));
        // An empty message part means the input must be accepted. Otherwise the message must
        // contain the part, and aboutWage must say whether it concerns the wage.
        if (*c.messagePart == 0) {
            EXPECT_EQ(input.message, QString()) << c.hours;
        } else {
            EXPECT_TRUE(input.message.contains(QString::fromUtf8(c.messagePart)))
                << input.message.toStdString();
            EXPECT_EQ(input.aboutWage, c.aboutWage) << c.hours;
        }
    }
    // 16, because the paid 6 hours are counted.
    EXPECT_DOUBLE_EQ(jsgzHoursOfDay(dm.ADOConnection1, qint32(zg), kWorkDay.date()), 16.0);
}

// ist_a_kkjb stores the amount with its sign, so a -50 deduction takes the valid sum from 120 to
// 70.
TEST_F(TimeDeduction, DeductionIsStoredNegativeAndLowersTheSumOfValidRecords) {
    const qint64 zg = addEmployee(QStringLiteral("A1"), QStringLiteral("张三"));
    ASSERT_NO_THROW(
        ist_a_kkjb(dm, {qint32(zg), QStringLiteral("01"), QStringLiteral("加班"), QStringLiteral("管理员"),
                        kWorkDay, Money::fromString(QStringLiteral("120"))}));
    const QString sum = QStringLiteral("select sum(je) from kkjb where zgxh = :zg and yxbz = 1");
    const SqlParams params{{QStringLiteral(":zg"), zg}};
    EXPECT_EQ(sumOf(sum, params), 120.0);
    ASSERT_NO_THROW(
        ist_a_kkjb(dm, {qint32(zg), QStringLiteral("01"), QStringLiteral("迟到"), QStringLiteral("管理员"),
                        kWorkDay, Money::fromString(QStringLiteral("-50"))}));
    EXPECT_EQ(sumOf(sum, params), 70.0);
    EXPECT_EQ(value(QStringLiteral("select 金额 from v_kkjb where 备注 = '迟到'")).toDouble(), -50.0);
}

// Surrounding spaces are accepted, a value that is not a number is quoted in the message, and a
// fifth decimal is refused.
TEST_F(TimeDeduction, DeductionAmountProblemsNameTheValue) {
    EXPECT_EQ(kkjbAmountProblem(QStringLiteral("-50")), QString());
    EXPECT_EQ(kkjbAmountProblem(QStringLiteral(" 12.5 ")), QString());
    EXPECT_TRUE(kkjbAmountProblem(QStringLiteral("5o")).contains(QStringLiteral("“5o”不是数字")));
    EXPECT_TRUE(kkjbAmountProblem(QStringLiteral("0.00001")).contains(QStringLiteral("四位小数")));
}

class DeductionBatch : public TimeDeduction {
protected:
    // Ten employees of workshop 01; the seventh without a workshop when asked.
    QList<SelectionEntry> tenEmployees(bool seventhWithoutWorkshop) {
        QList<SelectionEntry> chosen;
        for (int i = 1; i <= 10; ++i) {
            // Codes run from B01 to B10: arg pads i to two digits with zeros, so 7 gives B07.
            const QString bh = QStringLiteral("B%1").arg(i, 2, 10, QLatin1Char('0'));
            const QString cjdm = seventhWithoutWorkshop && i == 7 ? QString() : QStringLiteral("01");
            addEmployee(bh, QStringLiteral("职工%1").arg(i), cjdm);
            // The chosen list mirrors the employees added, in the same order.
            chosen.append({bh, QStringLiteral("职工%1").arg(i), cjdm});
        }
        return chosen;
    }
    // Counts deduction rows of any validity.
    qint64 records() { return value(QStringLiteral("select count(*) from kkjb")).toLongLong(); }
    // A batch of the given amount text on the shared work moment, with a fixed remark and
    // operator.
    KkjbBatch batch(const QString& amount) {
        return {amount, kWorkDay, QStringLiteral("全厂扣款"), QStringLiteral("管理员")};
    }
};

// run writes the rows in the chosen order inside one transaction and calls back with each saved
// code. Ten rows of -20 sum to -200, and the transaction is closed afterwards.
TEST_F(DeductionBatch, WritesOneRecordPerChosenEmployeeInTheirOrder) {
    const QList<SelectionEntry> chosen = tenEmployees(false);
    QStringList saved;
    const KkjbBatch::Result result =
        batch(QStringLiteral("-20")).run(dm, chosen, [&](const QString& bh) { saved << bh; });
    EXPECT_TRUE(result.ok) << result.message.toStdString();
    EXPECT_EQ(saved.size(), 10);
    EXPECT_EQ(saved.first(), QStringLiteral("B01"));
    EXPECT_EQ(records(), 10);
    EXPECT_EQ(sumOf(QStringLiteral("select sum(je) from kkjb")), -200.0);
    EXPECT_FALSE(dm.ADOConnection1.inTransaction());
}

// On any failure, run rolls back the rows it already wrote and reports failedBh, which stays empty
// when the amount itself is refused.
TEST_F(DeductionBatch, WritesNothingWhenOneFailsOrTheAmountIsNoNumber) {
    struct Case {
        const char* name;
        bool seventhWithoutWorkshop;
        const char* amount;
        const char* messagePart;
        const char* failedBh;
    } cases[] = {
        {"seventh without a workshop", true, "-20", "请检查是否存在职工无车间信息", "B07"},
        {"amount not a number", false, "-2O", "“-2O”不是数字", ""},
        {"amount with five decimals", false, "1.00001", "四位小数", ""},
    };
    for (const Case& c : cases) {
        // Employees are removed so that tenEmployees can add the same codes again for each case.
        exec(QStringLiteral("delete from zgqk"));
        const QList<SelectionEntry> chosen = tenEmployees(c.seventhWithoutWorkshop);
        QStringList saved;
        const KkjbBatch::Result result =
            batch(QString::fromUtf8(c.amount)).run(dm, chosen, [&](const QString& bh) { saved << bh; });
        EXPECT_FALSE(result.ok) << c.name;
        EXPECT_TRUE(result.message.contains(QString::fromUtf8(c.messagePart)))
            << result.message.toStdString();
        EXPECT_EQ(result.failedBh, QString::fromUtf8(c.failedBh)) << c.name;
        EXPECT_EQ(records(), 0) << c.name;
        EXPECT_FALSE(dm.ADOConnection1.inTransaction()) << c.name;
        if (c.seventhWithoutWorkshop) {
            EXPECT_EQ(saved.size(), 6); // the six before were written, then rolled back
        }
    }
    // The connection takes the next write as usual.
    exec(QStringLiteral("delete from zgqk"));
    // One employee and no callback.
    EXPECT_TRUE(batch(QStringLiteral("5")).run(dm, tenEmployees(false).mid(0, 1)).ok);
    EXPECT_EQ(records(), 1);
}

// B03 is deleted after the choice was made, so run stops there and the rows of B01 and B02 are
// rolled back.
TEST_F(DeductionBatch, StopsAtAnEmployeeDeletedAfterChoosing) {
    QList<SelectionEntry> chosen = tenEmployees(false);
    exec(QStringLiteral("delete from zgqk where bh = 'B03'"));
    const KkjbBatch::Result result = batch(QStringLiteral("8")).run(dm, chosen);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.failedBh, QStringLiteral("B03"));
    EXPECT_EQ(records(), 0);
}

// deleteValidRecord works the same on both tables: a paid row is refused with kRecordPaidMessage,
// a valid row is deleted, and deleting it again reports it as gone. The group_concat of the
// remaining numbers is then just the paid row's number.
TEST_F(TimeDeduction, DeleteTakesOnlyValidRecords) {
    const qint64 zg = addEmployee(QStringLiteral("A1"), QStringLiteral("张三"));
    for (const QString& table : {QStringLiteral("jsgzl"), QStringLiteral("kkjb")}) {
        SCOPED_TRACE(table.toStdString());
        exec(QStringLiteral("insert into ") + table +
                 QStringLiteral("(zgxh, cjdm, gzrq) values(:zg, '01', '2026-03-02 08:00:00')"),
             {{QStringLiteral(":zg"), zg}});
        const qint64 valid = value(QStringLiteral("select max(xh) from ") + table).toLongLong();
        exec(QStringLiteral("insert into ") + table +
                 QStringLiteral(
                     "(zgxh, cjdm, gzrq, yxbz, pc) values(:zg, '01', '2026-03-02 08:00:00', 0, '202603')"),
             {{QStringLiteral(":zg"), zg}});
        const qint64 paid = value(QStringLiteral("select max(xh) from ") + table).toLongLong();

        EXPECT_EQ(deleteValidRecord(dm.ADOConnection1, table, paid), kRecordPaidMessage);
        EXPECT_EQ(deleteValidRecord(dm.ADOConnection1, table, valid), QString());
        EXPECT_EQ(deleteValidRecord(dm.ADOConnection1, table, valid), QStringLiteral("该记录已被删除!"));
        EXPECT_EQ(value(QStringLiteral("select group_concat(xh) from ") + table).toLongLong(), paid);
    }
}

// jsgzCorrectionProblem checks the corrected hours against the other rows of the target day,
// leaving out the row's own old hours. So 14 + 10 = 24 passes, 14.5 + 10 = 24.5 is refused, and 20
// on the next day passes because nothing is recorded there.
TEST_F(TimeDeduction, CorrectedHoursKeepToTheEntryRules) {
    const qint64 zg = addEmployee(QStringLiteral("A1"), QStringLiteral("张三"));
    addHours(zg, kWorkDay, 10);
    const qint64 corrected = value(QStringLiteral("select max(xh) from jsgzl")).toLongLong();
    addHours(zg, kWorkDay, 10);
    struct Case {
        double hours;
        QDate day;
        const char* messagePart; // empty: accepted
    } cases[] = {
        {14, kWorkDay.date(), ""}, // its own old hours do not count
        {14.5, kWorkDay.date(), "超过了一天24小时"},
        {-2, kWorkDay.date(), "负数"},
        {20, kWorkDay.date().addDays(1), ""}, // moved to a free day
    };
    for (const Case& c : cases) {
        const QString problem = jsgzCorrectionProblem(dm.ADOConnection1, corrected, c.hours, c.day);
        if (*c.messagePart == 0)
            EXPECT_EQ(problem, QString()) << c.hours;
        else
            EXPECT_TRUE(problem.contains(QString::fromUtf8(c.messagePart))) << problem.toStdString();
    }
}
