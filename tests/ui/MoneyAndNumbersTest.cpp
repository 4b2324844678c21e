/*
 * Checks that number text is read and typed by one set of rules, that money text keeps at least
 * two decimals, and that the money column declarations match the created schema. The schema test
 * builds a System and an Account database in a temporary folder and compares every table and view
 * column with MoneyColumns in both directions. The last test shows TableModel rounding a money
 * column to four decimals on post, and QueryModel formatting an undeclared column as money only
 * once setCurrencyFields names it.
 */
#include "CellText.h"
#include "DbConnection.h"
#include "DbError.h"
#include "DbQuery.h"
#include "FakeMessages.h"
#include "MoneyColumns.h"
#include "NumberText.h"
#include "QueryModel.h"
#include "Schema.h"
#include "TableModel.h"
#include "TempFolder.h"

#include <QSet>

#include <gtest/gtest.h>

// An exponent, or a dot with nothing after it, still counts as a number but not as a whole number:
// "1e3" is a number, yet wholeNumberFromText gives no value for it. Group separators, words,
// full-width digits and unit suffixes are refused outright.
TEST(NumberText, ReadsNumbersOneWayEverywhere) {
    struct Case {
        const char* text;
        bool number;
        bool whole;
    };
    const Case cases[] = {
        {"12", true, true},      {" -3 ", true, true},   {"+7", true, true},     {"0.125", true, false},
        {"12.", true, false},    {".5", true, false},    {"1e3", true, false},   {"1,5", false, false},
        {"1,000", false, false}, {"abc", false, false},  {"", false, false},     {"inf", false, false},
        {"nan", false, false},   {"12元", false, false}, {"１２", false, false},
    };
    for (const Case& c : cases) {
        // fromUtf8 because some cases carry Chinese and full-width characters.
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(isNumberText(text), c.number) << c.text;
        EXPECT_EQ(wholeNumberFromText(text).has_value(), c.whole) << c.text;
    }
}

// maxDecimals caps the digits after the dot: "1.2345" passes at 4 but "1.23456" does not. -1 lifts
// the cap, and 0 refuses the dot itself. Empty text and a lone "-" pass because a number can still
// follow. "1e3" is refused here even though isNumberText accepts it.
TEST(NumberText, TypingAllowsOnlyWhatCanStillBecomeANumber) {
    struct Case {
        const char* text;
        int maxDecimals;
        bool allowed;
    };
    const Case cases[] = {
        {"", 4, true},         {"-", 4, true},    {"12.", 4, true},   {"1.2345", 4, true},
        {"1.23456", 4, false}, {"1,5", 4, false}, {"abc", -1, false}, {"1.234567", -1, true},
        {"12", 0, true},       {"12.", 0, false}, {"1e3", -1, false}, {"1.2.3", -1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isNumberBeingTyped(QString::fromUtf8(c.text), c.maxDecimals), c.allowed) << c.text;
}

namespace {

// Returns column 0 of the row the query stands on after OpenSql, as an integer; used for count(*)
// checks.
qint64 scalar(DbConnection& db, const QString& sql) {
    DbQuery q(db);
    OpenSql(sql, q);
    return q.value(0).toLongLong();
}

} // namespace

// Every declared money column exists, and a column name declared as money
// somewhere is money in every table and view that has it: query results are
// recognised by name alone.
TEST(MoneyText, ShowsTwoDecimalsAndEveryFurtherOne) {
    // Digits past the second are kept, not rounded: "0.01875" stays as written, while "23.5" is
    // padded to "23.50".
    const struct {
        const char* plain;
        const char* shown;
    } cases[] = {
        {"51", "51.00"}, {"23.5", "23.50"}, {"0.01875", "0.01875"}, {"-3", "-3.00"}, {"4.375", "4.375"}};
    for (const auto& c : cases)
        EXPECT_EQ(moneyText(QString::fromLatin1(c.plain)), QString::fromLatin1(c.shown)) << c.plain;
}

TEST(MoneyColumns, DeclarationMatchesTheSchema) {
    TempFolder folder;
    FakeMessages messages;
    QSet<QString> seen;
    for (const auto kind : {Schema::Kind::System, Schema::Kind::Account}) {
        // Each kind gets its own connection name and file, so the two schemas are built side by
        // side. Names are lowercased before they go into seen, so the lookup below ignores case.
        DbConnection db(QStringLiteral("money%1").arg(int(kind)));
        db.openForSetup(folder.file(QStringLiteral("db%1.sqlite").arg(int(kind))));
        Schema::create(db, kind, QString());
        DbQuery columns(db);
        OpenSql(QStringLiteral("select m.name, c.name from sqlite_master m, pragma_table_info(m.name) c"
                               " where m.type in ('table', 'view')"),
                columns);
        for (columns.first(); !columns.eof(); columns.next()) {
            const QString table = columns.asString(0), column = columns.asString(1);
            if (MoneyColumns::isMoney(table, column))
                seen.insert(table.toLower() + QLatin1Char('.') + column.toLower());
            else
                EXPECT_FALSE(MoneyColumns::isMoneyName(column))
                    << (table + QLatin1Char('.') + column).toStdString() << " is not declared as money";
        }
    }
    // The reverse check: each declared pair must have turned up in one of the two schemas.
    for (const auto& [table, column] : MoneyColumns::declared())
        EXPECT_TRUE(seen.contains(table.toLower() + QLatin1Char('.') + column.toLower()))
            << (table + QLatin1Char('.') + column).toStdString() << " is declared but not in the schema";
}

// The models round declared money columns without being told.
TEST(MoneyColumns, BothModelsRoundMoneyByThemselves) {
    TempFolder folder;
    FakeMessages messages;
    DbConnection db(QStringLiteral("money"));
    db.openForSetup(folder.file(QStringLiteral("money.sqlite")));
    DbQuery q(db);
    // The NumberKind checks below require ckdj to be recognised as money and sl as a plain
    // decimal, with no setCurrencyFields call on the table model.
    ExecSql(QStringLiteral("create table workproc(id text primary key, name text, ckdj real, sl real)"), q);
    ExecSql(QStringLiteral("insert into workproc values('G1', '裁剪', 1, 0.123456)"), q);

    TableModel table(db);
    table.setTable(QStringLiteral("workproc"));
    table.open();
    // Posting "0.123456" stores 0.1235, so the value is rounded to four decimals on write, and the
    // cell shows the stored value.
    table.setValue(QStringLiteral("ckdj"), QStringLiteral("0.123456"));
    table.post();
    EXPECT_EQ(scalar(db, QStringLiteral("select count(*) from workproc where ckdj = 0.1235")), 1);
    const int ckdj = table.fieldIndex(QStringLiteral("ckdj")), sl = table.fieldIndex(QStringLiteral("sl"));
    EXPECT_EQ(table.index(0, ckdj).data().toString(), QStringLiteral("0.1235"));
    EXPECT_EQ(table.index(0, ckdj).data(ModelRoles::NumberKindRole).toInt(), int(NumberKind::Currency));
    EXPECT_EQ(table.index(0, sl).data(ModelRoles::NumberKindRole).toInt(), int(NumberKind::Decimal));
    // "1,5" is not number text, so the post throws; cancel then drops the refused edit before the
    // query model reads the table.
    table.setValue(QStringLiteral("ckdj"), QStringLiteral("1,5"));
    EXPECT_THROW(table.post(), DbError);
    table.cancel();

    QueryModel query(db);
    query.open(QStringLiteral("select ckdj, sl, 2 as ckdj2 from workproc"));
    EXPECT_EQ(query.index(0, 0).data().toString(), QStringLiteral("0.1235"));
    // ckdj2 is a computed column that no declaration covers. It shows "2" until setCurrencyFields
    // names it, and "2.00" after.
    EXPECT_EQ(query.index(0, 2).data().toString(), QStringLiteral("2"));
    query.setCurrencyFields({QStringLiteral("ckdj2")});
    EXPECT_EQ(query.index(0, 2).data().toString(), QStringLiteral("2.00"));
}
