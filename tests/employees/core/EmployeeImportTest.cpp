// The employee import's rules over a worksheet in memory and a small demo
// account set: which rows go in, which are refused and why, what a sound
// identity number fills in, and what "全部删除" takes away.
#include "EmployeeImport.h"
#include "DbQuery.h"
#include "EmployeeIdentity.h"
#include "FakeMessages.h"
#include "ProgramFolder.h"
#include "Setup.h"
#include "TDataModule1.h"
#include "Worksheet.h"

#include <gtest/gtest.h>

namespace {

using namespace EmployeeImport;

// Passed as today to every import and identity judgement, so results do not depend on the clock.
const QDate kToday(2024, 3, 15);

// Cells of the default layout: 编号, 姓名, 性别, 车间代码, 出生日期, 身份证号,
// 住址, 移动电话, 邮编, 入厂时间, 民族代码, 备注.
using SheetRow = QStringList;

// The heading goes in sheet row 1 and rows[r] in sheet row r + 2, so rows[0] is sheet row 2; rows
// shorter than twelve cells leave the rest empty.
Worksheet sheetOf(const QList<SheetRow>& rows) {
    Worksheet sheet;
    const QStringList heading = {"编号", "姓名",     "性别", "车间代码", "出生日期", "身份证号",
                                 "住址", "移动电话", "邮编", "入厂时间", "民族代码", "备注"};
    for (int c = 0; c < heading.size(); ++c)
        sheet.setCell(1, c + 1, heading[c]);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            sheet.setCell(r + 2, c + 1, rows[r][c]);
    return sheet;
}

class EmployeeImportTest : public ::testing::Test {
protected:
    // Opens the demo account set and takes its lowest workshop code and lowest employee number,
    // giving one workshop that exists and one number already in use.
    EmployeeImportTest() : dm(messages, Setup::kDefaultDatabasePassword) {
        dm.openDatabase(dm.ADOConnection1, folder.file(Setup::kDemoSetName + QStringLiteral(".mdb")));
        workshop = text("select min(dm) from chejian");
        existing = text("select min(bh) from zgqk");
    }
    ~EmployeeImportTest() override { dm.closeAll(); }

    // Returns column 0 of the first row as text.
    QString text(const char* sql) {
        DbQuery q(dm.ADOConnection1);
        OpenSql(QString::fromUtf8(sql), q);
        return q.asString(0);
    }
    qint64 number(const char* sql) { return text(sql).toLongLong(); }
    // Joins xm, xb, sr, gddh and zt with '|', nulls as empty, so one string checks five fields; a
    // missing employee gives an empty string.
    QString employee(const QString& bh) {
        DbQuery q(dm.ADOConnection1);
        OpenSql(QStringLiteral(
                    "select coalesce(xm,'') || '|' || coalesce(xb,'') || '|' || coalesce(sr,'') || '|' || "
                    "coalesce(gddh,'') || '|' || coalesce(zt,'') from zgqk where bh = :bh"),
                q, {{QStringLiteral(":bh"), bh}});
        return q.isEmpty() ? QString() : q.asString(0);
    }

    ProgramFolder folder{testInstallation(true, 6, 40)};
    FakeMessages messages;
    TDataModule1 dm;
    QString workshop;
    QString existing;
};

TEST_F(EmployeeImportTest, RefusedRowsAreListedWithTheirReasonAndTheOthersGoIn) {
    // Used as is for E09; E10 differs from it only in the last character.
    const QString valid = QStringLiteral("11010519491231002X");
    const QList<SheetRow> rows = {
        {"E01", "王一", "男", workshop, "1990-01-02", "", "宁波", "13800000001", "315000", "2020-03-01", "01",
         ""},
        {"E01", "王二", "男", workshop},
        {existing, "王三"},
        {"E04", "王四", "", "X9"},
        {"E05", "王五", "", "", "", "", "", "", "", "", "99"},
        {"E06", "一二三四五六七八九"},
        {"E07", "王七", "", "", "1990-02-30"},
        {"E08", ""},
        {"E09", "王九", "", "", "", valid},
        {"E10", "王十", "女", "", "", "110105194912310021"},
        {"E11", "王十一", "", "", "", "", "", "", "", "明年"},
        // Five characters as the database counts them, ten UTF-16 units.
        {"E12", "😀😀😀😀😀"},
    };
    // Data fills sheet rows 2 to 13: rows 2, 10, 11 and 13 go in, the other eight are refused.
    const Result result = importEmployees(dm.ADOConnection1, sheetOf(rows), Layout{}, kToday);
    struct Expected {
        int sheetRow;
        QString reason;
        bool imported;
    };
    // Notes come in sheet order: row 3 repeats E01 from row 2, row 4 repeats a number already in
    // the database, and row 7's nine-character name exceeds the limit of 8. Row 10 is imported
    // without a note, while row 11 is imported with one because its check digit is wrong.
    const QList<Expected> expected = {
        {3, kDuplicateNumber, false},
        {4, kDuplicateNumber, false},
        {5, unknownWorkshop("X9"), false},
        {6, unknownNationality("99"), false},
        {7, textTooLong(Name, 8), false},
        {8, notADate(Birth, "1990-02-30"), false},
        {9, kNameMissing, false},
        {11, QStringLiteral("已导入，但身份证号的校验位不正确"), true},
        {12, notADate(Hired, "明年"), false},
    };
    // Checking the size first keeps the loop from indexing past the notes.
    ASSERT_EQ(result.notes.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(result.notes[i].sheetRow, expected[i].sheetRow);
        EXPECT_EQ(result.notes[i].reason, expected[i].reason);
        EXPECT_EQ(result.notes[i].imported, expected[i].imported);
    }
    // 4 imported and 8 refused add up to the 12 data rows.
    EXPECT_EQ(result.imported, 4);
    EXPECT_EQ(result.refused, 8);
    EXPECT_EQ(endMessage(result), QStringLiteral("已导入4条，8条未能导入，原因见列表。"));
    // E12 went in with its name whole: the five emoji count as five characters to the database,
    // inside the limit, though they take ten UTF-16 units.
    EXPECT_EQ(number("select count(*) from zgqk where bh = 'E12' and length(xm) = 5"), 1);
    // Imported employees start as employed; a sound identity number fills the
    // birth date and sex left empty, a doubtful one fills nothing.
    EXPECT_EQ(employee("E01"), QStringLiteral("王一|男|1990-01-02 00:00:00||在职"));
    // E09 left birth and sex empty, so both come from the sound identity number.
    EXPECT_EQ(employee("E09"), QStringLiteral("王九|女|1949-12-31 00:00:00||在职"));
    // E10's number is doubtful, so birth and sex stay empty even though the row was imported.
    EXPECT_EQ(employee("E10"), QStringLiteral("王十|女|||在职"));
    // None of the refused rows with new numbers reached zgqk.
    EXPECT_EQ(number("select count(*) from zgqk where bh in ('E04','E05','E06','E07','E08','E11')"), 0);
}

TEST_F(EmployeeImportTest, DataEndsAtTheFirstEmptyNumberAndFollowsTheLayout) {
    Worksheet sheet;
    // Data from row 4, numbers in column 3, names in 1, telephones in 2.
    sheet.setCell(4, 3, QStringLiteral("'T1"));
    sheet.setCell(4, 1, QStringLiteral("甲"));
    sheet.setCell(4, 2, QStringLiteral("0574-1"));
    sheet.setCell(5, 3, QStringLiteral("T2"));
    sheet.setCell(5, 1, QStringLiteral("乙"));
    // Row 6 has a name but no number, so reading stops there and row 7's T4 is never imported.
    sheet.setCell(6, 1, QStringLiteral("空号"));
    sheet.setCell(7, 3, QStringLiteral("T4"));
    sheet.setCell(7, 1, QStringLiteral("丁"));
    // Column 0 leaves a field unread; clearing every field first means only number, name and
    // telephone are read.
    Layout layout;
    layout.firstRow = 4;
    layout.columns.fill(0);
    layout.columns[Number] = 3;
    layout.columns[Name] = 1;
    layout.columns[Telephone] = 2;
    const Result result = importEmployees(dm.ADOConnection1, sheet, layout, kToday);
    EXPECT_EQ(result.imported, 2);
    EXPECT_TRUE(result.notes.isEmpty());
    EXPECT_EQ(endMessage(result), QStringLiteral("导入完成!"));
    // The leading apostrophe is kept as part of the number.
    EXPECT_EQ(employee("'T1"), QStringLiteral("甲|||0574-1|在职"));
    EXPECT_EQ(employee("T2"), QStringLiteral("乙||||在职"));
    EXPECT_TRUE(employee("T4").isEmpty());

    // With no number column nothing counts as data, so nothing is imported.
    layout.columns[Number] = 0;
    EXPECT_EQ(importEmployees(dm.ADOConnection1, sheet, layout, kToday).imported, 0);
}

TEST_F(EmployeeImportTest, DeleteAllNamesWhatGoesAndTakesTheRecordsAlong) {
    // countHoldings must agree with direct counts of jjgzl, jsgzl and kkjb.
    const Holdings before = countHoldings(dm.ADOConnection1);
    EXPECT_EQ(before.employees, 6);
    EXPECT_GT(before.pieceWork, 0);
    EXPECT_EQ(before.pieceWork, number("select count(*) from jjgzl"));
    EXPECT_EQ(before.timeWork, number("select count(*) from jsgzl"));
    EXPECT_EQ(before.deductions, number("select count(*) from kkjb"));
    // The confirmation question states how many employees will go.
    EXPECT_TRUE(deleteAllQuestion(before).contains(QStringLiteral("全部6名职工")));
    // Deleting must empty the three record tables along with the employees.
    deleteAll(dm.ADOConnection1);
    const Holdings after = countHoldings(dm.ADOConnection1);
    EXPECT_EQ(after.employees + after.pieceWork + after.timeWork + after.deductions, 0);
    EXPECT_EQ(number("select count(*) from jjgzl") + number("select count(*) from jsgzl") +
                  number("select count(*) from kkjb"),
              0);
}

// parseLayout takes fifteen texts; the defaults must parse to the default columns.
TEST(EmployeeImportLayout, IsFifteenWholeNumbers) {
    const QStringList defaults = {"1", "2", "1", "2", "3",  "4",  "5", "6",
                                  "7", "0", "8", "9", "10", "11", "12"};
    const std::optional<Layout> parsed = parseLayout(defaults);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->columns, Layout{}.columns);
    const struct {
        int field;
        const char* text;
    } refused[] = {{0, "0"}, {1, "0"}, {2, "a"}, {5, "1.5"}, {14, "-1"}, {9, ""}};
    for (const auto& c : refused) {
        QStringList texts = defaults;
        texts[c.field] = QString::fromUtf8(c.text);
        EXPECT_FALSE(parseLayout(texts)) << c.field << " " << c.text;
    }
    // Fourteen texts are refused.
    EXPECT_FALSE(parseLayout(defaults.mid(1)));
}

// Dash, slash and dot separators, a trailing time and eight bare digits all read as dates; an
// impossible day, five digits and plain words give an invalid QDate.
TEST(EmployeeImportDates, ReadAsClerksTypeThem) {
    const struct {
        const char* text;
        QDate date;
    } cases[] = {{"1990-01-02", {1990, 1, 2}},
                 {"1990-01-02 00:00:00", {1990, 1, 2}},
                 {"1990/1/2", {1990, 1, 2}},
                 {"1990.12.31", {1990, 12, 31}},
                 {"19900102", {1990, 1, 2}},
                 {"1990-02-30", {}},
                 {"33000", {}},
                 {"明年", {}}};
    for (const auto& c : cases)
        EXPECT_EQ(readDate(QString::fromUtf8(c.text)), c.date) << c.text;
}

TEST(EmployeeIdentityJudgement, WarnsOrFillsBirthAndSex) {
    // Surrounding spaces are ignored; a sound 18-digit number yields birth date and sex without a
    // warning.
    const EmployeeIdentity sound = EmployeeIdentity::judge(QStringLiteral(" 440524188001010014 "), kToday);
    EXPECT_TRUE(sound.warning.isEmpty());
    EXPECT_EQ(sound.birth, QDate(1880, 1, 1));
    EXPECT_EQ(sound.sex, QStringLiteral("男"));
    // A 15-digit number only warns and fills neither birth nor sex.
    const EmployeeIdentity old = EmployeeIdentity::judge(QStringLiteral("110105491231002"), kToday);
    EXPECT_EQ(old.warning, QStringLiteral("身份证号不是18位"));
    EXPECT_FALSE(old.birth.isValid());
    EXPECT_TRUE(old.sex.isEmpty());
    // An empty number gives no warning.
    EXPECT_TRUE(EmployeeIdentity::judge(QString(), kToday).warning.isEmpty());
}

} // namespace
