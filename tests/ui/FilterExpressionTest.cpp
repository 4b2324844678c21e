/*
 * Checks FilterCondition and RowFilter against expected outcomes. Each parameterized Case pairs a
 * condition string with a CellValue built by the helpers below and the expected result of
 * FilterCondition::matches. The suites group the cases by feature: prefixes, % wildcards, or/and
 * words, null, numbers, dates, quotes and comparisons. The RowFilter tests build a three-column
 * QStandardItemModel whose headers carry both a title and a FieldName role. They run a filter's
 * predicate over every row through acceptedCodes and compare the codes of the rows it accepts. The
 * last test inserts a column after the predicate is taken, so the predicate must find its field
 * again on each call instead of keeping a column number.
 */
#include "FilterExpression.h"
#include "ModelRoles.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QStandardItemModel>

using namespace Qt::Literals::StringLiterals;

namespace {

// A cell: a text value shows itself; other values give their stored value and
// the text shown separately.
CellValue text(const QString& value) {
    // Stored value and display are the same string, so a text cell gives a condition only one form
    // to match.
    return {QVariant(value), value};
}
// The shown text is given separately so it can differ from the double, e.g. 12.5 shown as "12.50"
// or 1234.5 as "1,234.50". The wildcard case on a number matches that text, while numeric cases
// compare the stored double.
CellValue number(double value, const QString& shown) {
    return {QVariant(value), shown};
}
// The display is the plain decimal form, so 123 shows as "123" and the stored and shown forms
// agree.
CellValue integer(qlonglong value) {
    return {QVariant(value), QString::number(value)};
}
// A null QVariant that still carries the QString type, with an empty display. The Null cases
// expect it to match "null", the prefix, wildcard and ordering cases expect it to fail, and
// "!=100" accepts it.
CellValue null() {
    return {QVariant(QMetaType(QMetaType::QString)), QString()};
}
// Stored code and shown name differ, so the ShownName and StoredCode cases require a match on
// either form: "一" hits the name, "01" hits the code.
CellValue coded(const QString& code, const QString& name) {
    return {QVariant(code), name};
}
// Date-times are stored as text; whole days are shown without their time.
CellValue dateTime(const QString& stored) {
    // Only a value ending in " 00:00:00" loses its time in the display. For example, "2023-03-05
    // 00:00:00" shows as left(10), "2023-03-05", while "2023-03-05 08:30:00" shows in full. The
    // stored text keeps the time, which StoredTimeOfWholeDay needs for "2023-03-05 00" to match a
    // cell whose display lacks it.
    return {QVariant(stored), stored.endsWith(QLatin1String(" 00:00:00")) ? stored.left(10) : stored};
}

// One test parameter. Its name becomes the test's name through caseName, so it must be unique
// within a suite and made only of letters, digits and underscores, as gtest requires.
struct Case {
    const char* name;
    QString condition;
    CellValue value;
    bool matches;
};

// Lets gtest print a failing parameter as its condition and shown text instead of the struct's raw
// bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.condition.toStdString() << " against \"" << c.value.display.toStdString() << "\"";
}

class ConditionTest : public ::testing::TestWithParam<Case> {};

TEST_P(ConditionTest, MatchesCell) {
    const Case& c = GetParam();
    // Each case builds a fresh FilterCondition, so the result depends only on the condition text
    // and the cell.
    EXPECT_EQ(FilterCondition(c.condition).matches(c.value), c.matches);
}

// Names each instantiated case after Case::name, e.g.
// Prefix/ConditionTest.MatchesCell/StartOfValue.
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

// Plain conditions match from the start of the value, ignoring case and outer blanks. Inner blanks
// belong to the condition, so "a  b" with two blanks fails "a b". A null cell never matches a
// prefix.
INSTANTIATE_TEST_SUITE_P(Prefix, ConditionTest,
                         ::testing::Values(Case{"StartOfValue", u"张"_s, text(u"张三"_s), true},
                                           Case{"NotInTheMiddle", u"三"_s, text(u"张三"_s), false},
                                           Case{"LongerThanValue", u"张三丰"_s, text(u"张三"_s), false},
                                           Case{"WholeValue", u"张三"_s, text(u"张三"_s), true},
                                           Case{"IgnoresCaseOfCondition", u"ABC"_s, text(u"abcdef"_s), true},
                                           Case{"IgnoresCaseOfValue", u"abc"_s, text(u"ABCDEF"_s), true},
                                           Case{"OuterBlanksDropped", u"  张  "_s, text(u"张三"_s), true},
                                           Case{"InnerBlanksKept", u"a  b"_s, text(u"a b"_s), false},
                                           Case{"InnerBlankMatches", u"a b"_s, text(u"a bc"_s), true},
                                           Case{"ShownName", u"一"_s, coded(u"01"_s, u"一车间"_s), true},
                                           Case{"StoredCode", u"01"_s, coded(u"01"_s, u"一车间"_s), true},
                                           Case{"EmptyValueNeverStarts", u"张"_s, null(), false}),
                         caseName);

// % stands for any run of characters, but the match stays anchored at the start. "b%d" fails
// "abcde" because "b" must begin the value, and pieces must appear in the order written. "%" alone
// accepts any nonempty value, and on a number it is matched against the shown text, so "12%" hits
// "12.50".
INSTANTIATE_TEST_SUITE_P(Wildcard, ConditionTest,
                         ::testing::Values(Case{"Leading", u"%三"_s, text(u"张三"_s), true},
                                           Case{"Inner", u"张%丰"_s, text(u"张三丰"_s), true},
                                           Case{"InnerMissingEnd", u"张%丰"_s, text(u"张三"_s), false},
                                           Case{"OpenAtTheEnd", u"张%三"_s, text(u"张三丰"_s), true},
                                           Case{"PiecesInOrder", u"a%c%e"_s, text(u"abcde"_s), true},
                                           Case{"PiecesOutOfOrder", u"a%e%c"_s, text(u"abcde"_s), false},
                                           Case{"StillAnchoredAtStart", u"b%d"_s, text(u"abcde"_s), false},
                                           Case{"IgnoresCase", u"%SHI%"_s, text(u"beijing shi"_s), true},
                                           Case{"AloneMatchesAnyValue", u"%"_s, text(u"x"_s), true},
                                           Case{"AloneSkipsEmpty", u"%"_s, null(), false},
                                           Case{"OnNumberUsesText", u"12%"_s, number(12.5, u"12.50"_s),
                                                true}),
                         caseName);

// or and and count only as separate words, in any case, so "oregon" and "andy" stay plain text.
// Trailing or doubled keywords are dropped, and a condition made only of keywords accepts every
// value.
INSTANTIATE_TEST_SUITE_P(
    Words, ConditionTest,
    ::testing::Values(Case{"OrFirst", u"张 or 李"_s, text(u"张三"_s), true},
                      Case{"OrSecond", u"张 or 李"_s, text(u"李四"_s), true},
                      Case{"OrNeither", u"张 or 李"_s, text(u"王五"_s), false},
                      Case{"OrAnyCase", u"张 OR 李"_s, text(u"李四"_s), true},
                      Case{"AndBoth", u"张% and %丰"_s, text(u"张三丰"_s), true},
                      Case{"AndOnlyOne", u"张 And %丰"_s, text(u"张三"_s), false},
                      // "and" binds tighter: 王 or (张 and %丰)
                      Case{"PrecedenceLeftAlternative", u"王 or 张 and %丰"_s, text(u"王五"_s), true},
                      Case{"PrecedenceRightFails", u"王 or 张 and %丰"_s, text(u"张三"_s), false},
                      Case{"PrecedenceRightHolds", u"王 or 张 and %丰"_s, text(u"张三丰"_s), true},
                      Case{"KeywordInsideWord", u"oregon"_s, text(u"Oregon state"_s), true},
                      Case{"KeywordPrefixOfWord", u"andy"_s, text(u"Andy"_s), true},
                      Case{"TrailingKeywordIgnored", u"张 or"_s, text(u"张三"_s), true},
                      Case{"DoubledKeywordIgnored", u"张 or or 李"_s, text(u"李四"_s), true},
                      Case{"OnlyKeywordsMatchAll", u" or and "_s, text(u"王五"_s), true}),
    caseName);

// The word null, in any case, matches a null value and empty or blank text, but not 0. "null%" is
// a wildcard over the letters, not the null test. With = it means the same, and with <> or <> plus
// a blank it means the opposite.
INSTANTIATE_TEST_SUITE_P(Null, ConditionTest,
                         ::testing::Values(Case{"NullValue", u"null"_s, null(), true},
                                           Case{"EmptyText", u"null"_s, text(QString()), true},
                                           Case{"BlankText", u"null"_s, text(u"   "_s), true},
                                           Case{"AnyCase", u"NULL"_s, null(), true},
                                           Case{"NotEmpty", u"null"_s, text(u"x"_s), false},
                                           Case{"ZeroIsNotEmpty", u"null"_s, integer(0), false},
                                           Case{"OrTextMatchesEmpty", u"null or 张"_s, null(), true},
                                           Case{"OrTextMatchesText", u"null or 张"_s, text(u"张三"_s), true},
                                           Case{"OrTextRefusesOther", u"null or 张"_s, text(u"李四"_s),
                                                false},
                                           Case{"PartOfWordIsText", u"null%"_s, text(u"nullable"_s), true},
                                           Case{"EqualsNull", u"=null"_s, null(), true},
                                           Case{"NotNullRefusesEmpty", u"<>null"_s, null(), false},
                                           Case{"NotNullTakesValue", u"<> null"_s, text(u"x"_s), true}),
                         caseName);

// On a numeric cell a number condition is an equality within a tolerance, not a prefix, so "12"
// fails 123. The cases put the bound at 0.0001: 12.4999 is that far from 12.5 and matches, while
// 12.4998 is 0.0002 away and fails. "1234.5" still matches a display of "1,234.50". On a text cell
// the same condition is a text prefix again, as with "12.5kg".
INSTANTIATE_TEST_SUITE_P(
    Numbers, ConditionTest,
    ::testing::Values(Case{"WithinTolerance", u"12.5"_s, number(12.50001, u"12.50"_s), true},
                      Case{"AtTolerance", u"12.5"_s, number(12.4999, u"12.50"_s), true},
                      Case{"BeyondTolerance", u"12.5"_s, number(12.4998, u"12.50"_s), false},
                      Case{"OtherNumber", u"12.5"_s, number(12.51, u"12.51"_s), false},
                      Case{"NotAPrefixOfNumbers", u"12"_s, integer(123), false},
                      Case{"IntegerEqual", u"12"_s, integer(12), true},
                      Case{"Negative", u"-3"_s, number(-3.00001, u"-3.00"_s), true},
                      Case{"FormattedDisplay", u"1234.5"_s, number(1234.5, u"1,234.50"_s), true},
                      Case{"TextColumnPrefix", u"12.5"_s, text(u"12.5kg"_s), true},
                      Case{"TextColumnNotInside", u"12.5"_s, text(u"112.5"_s), false},
                      Case{"CodeStartingWithDigits", u"01"_s, text(u"0102"_s), true}),
    caseName);

// A date condition is a prefix of the stored text, so "2023-03" hits any day of March and "2023"
// any day of that year. A partial date in a comparison covers its whole period. <2023-04 stops
// before April's first second, <=2023-03-31 keeps all of that day, and >2023-03-31 skips all of
// it. DateTimeValue stores a QDateTime rather than text and still matches "2023-03-05 0".
INSTANTIATE_TEST_SUITE_P(
    Dates, ConditionTest,
    ::testing::Values(
        Case{"Month", u"2023-03"_s, dateTime(u"2023-03-05 00:00:00"_s), true},
        Case{"OtherMonth", u"2023-03"_s, dateTime(u"2023-04-01 00:00:00"_s), false},
        Case{"YearIsTextPrefix", u"2023"_s, dateTime(u"2023-12-31 00:00:00"_s), true},
        Case{"Hour", u"2023-03-05 08"_s, dateTime(u"2023-03-05 08:30:00"_s), true},
        Case{"StoredTimeOfWholeDay", u"2023-03-05 00"_s, dateTime(u"2023-03-05 00:00:00"_s), true},
        Case{"DateTimeValue", u"2023-03-05 0"_s,
             CellValue{QVariant(QDateTime(QDate(2023, 3, 5), QTime(0, 0))), u"2023-03-05"_s}, true},
        Case{"RangeLastSecond", u">=2023-03 and <2023-04"_s, dateTime(u"2023-03-31 23:59:59"_s), true},
        Case{"RangeNextMonth", u">=2023-03 and <2023-04"_s, dateTime(u"2023-04-01 00:00:00"_s), false},
        Case{"RangeMonthBefore", u">=2023-03 and <2023-04"_s, dateTime(u"2023-02-28 10:00:00"_s), false},
        Case{"UpToDayKeepsThatDay", u"<=2023-03-31"_s, dateTime(u"2023-03-31 10:00:00"_s), true},
        Case{"AfterDaySkipsThatDay", u">2023-03-31"_s, dateTime(u"2023-03-31 10:00:00"_s), false}),
    caseName);

// Double quotes make their contents literal, so keywords, null, % and operators inside them are
// plain text, still matched as a prefix. A doubled quote inside stands for one quote character.
// Quoted parts may be followed by an unquoted % or joined with or. Quoted "12" on a number cell is
// a text prefix, so it hits 123.
INSTANTIATE_TEST_SUITE_P(
    Quotes, ConditionTest,
    ::testing::Values(Case{"KeywordLiteral", uR"("a or b")"_s, text(u"a or b c"_s), true},
                      Case{"KeywordNotSplit", uR"("a or b")"_s, text(u"a"_s), false},
                      Case{"NullLiteral", uR"("null")"_s, null(), false},
                      Case{"NullLiteralPrefix", uR"("null")"_s, text(u"nullable"_s), true},
                      Case{"PercentLiteral", uR"("50%")"_s, text(u"50%off"_s), true},
                      Case{"PercentNotWildcard", uR"("50%")"_s, text(u"500"_s), false},
                      Case{"NumberAsText", uR"("12")"_s, integer(123), true},
                      Case{"OperatorLiteral", uR"(">100")"_s, text(u">100元"_s), true},
                      Case{"DoubledQuote", uR"("a ""b""")"_s, text(uR"(a "b" c)"_s), true},
                      Case{"QuotedPartThenWildcard", uR"("a or"%z)"_s, text(u"a or b z"_s), true},
                      Case{"QuotedAlternatives", uR"("x y" or "a b")"_s, text(u"a b"_s), true}),
    caseName);

// Operators share the equality tolerance, so 100.00005 counts as 100: > and < reject it while >=
// and <= accept it. <> and != accept a null cell, but the ordering operators skip it. = on text
// wants the whole value, ignoring case, and a lone operator is plain text. In the range cases, and
// binds tighter than or, so 99 passes through "=99" and 21 fails both sides.
INSTANTIATE_TEST_SUITE_P(
    Comparisons, ConditionTest,
    ::testing::Values(Case{"GreaterNumber", u">100"_s, number(150, u"150"_s), true},
                      Case{"GreaterWithinToleranceIsEqual", u">100"_s, number(100.00005, u"100"_s), false},
                      Case{"GreaterSmaller", u">100"_s, integer(50), false},
                      Case{"AtLeastWithinTolerance", u">=100"_s, number(99.99995, u"100"_s), true},
                      Case{"LessWithinToleranceIsEqual", u"<100"_s, number(99.99995, u"100"_s), false},
                      Case{"AtMostWithinTolerance", u"<=100"_s, number(100.00005, u"100"_s), true},
                      Case{"NotEqualSame", u"<>100"_s, integer(100), false},
                      Case{"NotEqualOther", u"<>100"_s, integer(101), true},
                      Case{"NotEqualTakesEmpty", u"!=100"_s, null(), true},
                      Case{"EqualWholeText", u"=张三"_s, text(u"张三"_s), true},
                      Case{"EqualNotPrefix", u"=张三"_s, text(u"张三丰"_s), false},
                      Case{"EqualIgnoresCase", u"= ab"_s, text(u"AB"_s), true},
                      Case{"TextOrder", u"<b"_s, text(u"Apple"_s), true},
                      Case{"ComparisonSkipsEmpty", u"<b"_s, null(), false},
                      Case{"LoneOperatorIsText", u">"_s, text(u">abc"_s), true},
                      Case{"RangeOfNumbers", u">=10 and <=20 or =99"_s, integer(99), true},
                      Case{"OutsideRange", u">=10 and <=20 or =99"_s, integer(21), false}),
    caseName);

// The model of the row tests: code, name and amount.
std::unique_ptr<QStandardItemModel> makeModel() {
    // Zero rows and three columns. Rows are appended below, with the code in column 0, which
    // acceptedCodes reads.
    auto model = std::make_unique<QStandardItemModel>(0, 3);
    const QStringList fields{u"bh"_s, u"xm"_s, u"je"_s};
    const QStringList titles{u"职工编号"_s, u"姓名"_s, u"金额"_s};
    for (int column = 0; column < 3; ++column) {
        model->setHeaderData(column, Qt::Horizontal, titles.at(column), Qt::DisplayRole);
        // Each header carries a title under DisplayRole and a field name under
        // ModelRoles::FieldName. The FieldsFoundByNameOrTitle test expects findFieldColumn to
        // match either, ignoring case.
        model->setHeaderData(column, Qt::Horizontal, fields.at(column), ModelRoles::FieldName);
    }
    const struct {
        const char* code;
        QString name;
        double amount;
    } rows[] = {{"001", u"张三"_s, 12.5}, {"002", u"李四"_s, 100}, {"010", u"张三丰"_s, 12.51}};
    for (const auto& row : rows) {
        QList<QStandardItem*> items{new QStandardItem(QString::fromLatin1(row.code)),
                                    new QStandardItem(row.name),
                                    new QStandardItem(QString::number(row.amount, 'f', 2))};
        items.at(2)->setData(row.amount, ModelRoles::RawValue);
        model->appendRow(items);
    }
    return model;
}

// Collects the column-0 code of each accepted row in row order. An empty predicate accepts every
// row; RowFilter returns one when it has no conditions, as the second test expects.
QStringList acceptedCodes(const QAbstractItemModel& model, const RowFilterProxy::Predicate& accepts) {
    QStringList codes;
    for (int row = 0; row < model.rowCount(); ++row)
        if (!accepts || accepts(model, row))
            codes << model.index(row, 0).data().toString();
    return codes;
}

TEST(RowFilterTest, ConditionsOfAllFieldsMustHold) {
    const auto model = makeModel();
    // Conditions on different fields must all hold. Row 2 (010) has "张" in its name, but its 12.51
    // fails "12.5", so only 001 remains.
    const RowFilter filter({{u"xm"_s, u"张"_s}, {u"je"_s, u"12.5"_s}});
    EXPECT_EQ(acceptedCodes(*model, filter.predicate()), QStringList{u"001"_s});
    EXPECT_TRUE(filter.acceptsRow(*model, 0));
    EXPECT_FALSE(filter.acceptsRow(*model, 2));
}

TEST(RowFilterTest, EmptyConditionsAndUnknownFieldsAreIgnored) {
    const auto model = makeModel();
    // Blank and empty conditions count as none, so the filter is empty and its predicate converts
    // to false.
    const RowFilter blank({{u"xm"_s, u"  "_s}, {u"bh"_s, QString()}});
    EXPECT_TRUE(blank.isEmpty());
    EXPECT_FALSE(bool(blank.predicate()));

    // An unknown field name is skipped rather than rejecting every row, and "XM" finds xm
    // regardless of case, leaving 002.
    const RowFilter unknown({{u"nosuchfield"_s, u"x"_s}, {u"XM"_s, u"李"_s}});
    EXPECT_EQ(acceptedCodes(*model, unknown.predicate()), QStringList{u"002"_s});
}

TEST(RowFilterTest, FieldsFoundByNameOrTitle) {
    const auto model = makeModel();
    // The lookup takes a field name or a title and gives -1 when neither matches.
    EXPECT_EQ(findFieldColumn(*model, u"JE"_s), 2);
    EXPECT_EQ(findFieldColumn(*model, u"姓名"_s), 1);
    EXPECT_EQ(findFieldColumn(*model, u"dm"_s), -1);
}

TEST(RowFilterTest, PredicateFollowsColumnsThatMove) {
    const auto model = makeModel();
    // The predicate is taken once, before the model changes, and is reused afterwards.
    const RowFilterProxy::Predicate accepts = RowFilter({{u"xm"_s, u"李"_s}}).predicate();
    EXPECT_EQ(acceptedCodes(*model, accepts), QStringList{u"002"_s});

    // A reload that puts another column first: the name moves to column 2.
    model->insertColumn(0);
    // Every row's new column 0 holds "李", and the codes now sit in column 1. A predicate still
    // reading column 1 would accept no row, and one reading column 0 would accept all three, so
    // the single result shows it found xm in column 2.
    model->setHeaderData(0, Qt::Horizontal, u"dm"_s, ModelRoles::FieldName);
    for (int row = 0; row < model->rowCount(); ++row)
        model->setItem(row, 0, new QStandardItem(u"李"_s));
    QStringList names;
    for (int row = 0; row < model->rowCount(); ++row)
        if (accepts(*model, row))
            names << model->index(row, 2).data().toString();
    EXPECT_EQ(names, QStringList{u"李四"_s});
}

} // namespace
