/*
 * Checks that FilterConditionsToSql, given a SQLite dialect, produces conditions that select
 * exactly the rows FilterCondition accepts in memory. The fixture fills an in-memory SQLite table
 * from its rows array, with text, real and text-date columns. bySql runs the translated WHERE
 * clause with its bound parameters, inMemory applies FilterCondition to the same values, and each
 * case compares the two id lists. A second test requires that or, and and quoted conditions yield
 * no translation at all.
 */
#include "FilterSql.h"
#include "DbQuery.h"
#include "SqlDialect.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// One const dialect shared by every test.
const SqliteDialect kDialect;

// The same rows filtered by the dialog's rules in memory and by the
// translated conditions in SQL must agree, for text, numbers and dates.
class FilterSqlTest : public ::testing::Test {
protected:
    FilterSqlTest() {
        // A named connection can be removed in the destructor without touching the default one.
        // ":memory:" gives each test's fixture an empty database of its own.
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("filter_sql"));
        db.setDatabaseName(QStringLiteral(":memory:"));
        db.open();
        QSqlQuery q(db);
        q.exec(QStringLiteral("create table t(id integer, 编号 text, 数量 real, 日期 text)"));
        int id = 0;
        // rows is a member, so it is initialised before this body runs. Ids follow array order
        // from 0, which inMemory relies on when it uses the index as the id.
        for (const Row& r : rows) {
            q.prepare(QStringLiteral("insert into t values(?, ?, ?, ?)"));
            q.addBindValue(id++);
            q.addBindValue(r.number);
            q.addBindValue(r.quantity);
            q.addBindValue(r.date);
            q.exec();
        }
    }
    // The handle is closed and replaced by an empty QSqlDatabase before removeDatabase, because Qt
    // warns about removing a connection still in use.
    ~FilterSqlTest() override {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("filter_sql"));
    }

    // The clause is appended directly after "select id from t", so when it is nonempty it must
    // bring its own leading blank and keyword. An empty clause selects every row. Named parameters
    // from params() are bound by name, and a failed exec prints the clause.
    QList<int> bySql(const QueryConditions& c) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("select id from t") + c.whereClause() + QStringLiteral(" order by id"));
        for (const auto& [name, value] : c.params())
            q.bindValue(name, value);
        EXPECT_TRUE(q.exec()) << qPrintable(c.whereClause());
        QList<int> ids;
        while (q.next())
            ids << q.value(0).toInt();
        return ids;
    }
    // The cell passed to matches uses the raw value both as stored value and as its display, with
    // an empty display for a null. The in-memory side therefore sees no formatting that the SQL
    // side lacks.
    QList<int> inMemory(const QString& field, const QString& condition) {
        const FilterCondition f(condition);
        QList<int> ids;
        for (int i = 0; i < int(std::size(rows)); ++i) {
            const QVariant raw = field == QStringLiteral("编号")   ? rows[i].number
                                 : field == QStringLiteral("数量") ? rows[i].quantity
                                                                   : rows[i].date;
            if (f.matches({raw, raw.isNull() ? QString() : raw.toString()}))
                ids << i;
        }
        return ids;
    }

    struct Row {
        QVariant number;
        QVariant quantity;
        QVariant date;
    };
    // The rows sit on the rules' edges: T001 and t002 for case, and 0105 beside 01_5, which a LIKE
    // that left _ unescaped would confuse. They also cover 12.50001 within tolerance of 12.5, a
    // row of nulls, a blank code with 0.0, and timestamps at month ends and starts.
    const Row rows[9] = {
        {QStringLiteral("T001"), 12.5, QStringLiteral("2024-03-01 08:00:00")},
        {QStringLiteral("t002"), 10.0, QStringLiteral("2024-03-31 23:59:59")},
        {QStringLiteral("0105"), 12.50001, QStringLiteral("2024-04-01 00:00:00")},
        {QStringLiteral("01_5"), 3.0, QStringLiteral("2024-02-29 12:00:00")},
        {QString(), QVariant(), QVariant()},
        {QStringLiteral("  "), 0.0, QStringLiteral("2023-12-31 00:00:00")},
        {QStringLiteral("A010"), 100.0, QStringLiteral("2024-03-15 10:00:00")},
        // The last character of the basic plane, and one beyond it (a
        // surrogate pair in UTF-16).
        {QString(QChar(0xFFFF)) + QStringLiteral("1"), 1.0, QStringLiteral("2024-03-02 00:00:00")},
        {QString::fromUcs4(U"\U00020000a"), 2.0, QStringLiteral("2024-03-03 00:00:00")},
    };
    QSqlDatabase db;
};

TEST_F(FilterSqlTest, TranslatedConditionsSelectWhatTheDialogsRulesAccept) {
    struct Case {
        const char* field;
        const char* condition;
        bool textOnly;
    };
    // Cases with textOnly set pass their field in FilterConditionsToSql's third argument; with or
    // without it, the SQL result must equal the in-memory one.
    const Case cases[] = {
        {"编号", "t00", false},
        {"编号", "T00", true},
        {"编号", "01", true},
        {"编号", "01_", false},
        {"编号", "%1", false},
        {"编号", "=t001", false},
        {"编号", "<>T001", false},
        {"编号", "null", false},
        {"编号", "<>null", false},
        {"编号", ">=A", false},
        {"数量", "12.5", false},
        {"数量", ">10", false},
        {"数量", "<=10", false},
        {"数量", "<>12.5", false},
        {"数量", "null", false},
        {"日期", "2024-03", true},
        {"日期", "<=2024-03-31", true},
        {"日期", ">=2024-03", false},
        {"日期", "2024-03-3", false},
        {"日期", "<2024", false},
        // Prefixes at the ends of the planes: the range's upper bound works
        // on code points.
        {"编号", "\xef\xbf\xbf", true},
        {"编号", "\xf0\xa0\x80\x80", true},
    };
    for (const Case& c : cases) {
        const QString field = QString::fromUtf8(c.field);
        const QString condition = QString::fromUtf8(c.condition);
        const auto sql = FilterConditionsToSql(kDialect, {{field, condition}},
                                               c.textOnly ? QStringList{field} : QStringList{});
        // ASSERT stops at the first case with no translation, since *sql below would otherwise
        // read an empty optional.
        ASSERT_TRUE(sql.has_value()) << c.field << " " << c.condition;
        EXPECT_EQ(bySql(*sql), inMemory(field, condition)) << c.field << " " << c.condition;
    }
    // The rules themselves select the rows those prefixes stand for.
    EXPECT_EQ(inMemory(QStringLiteral("编号"), QString(QChar(0xFFFF))), QList<int>{7});
    EXPECT_EQ(inMemory(QStringLiteral("编号"), QString::fromUcs4(U"\U00020000")), QList<int>{8});
}

// Combined or quoted conditions give no value at all, while a blank condition gives an empty set
// of conditions rather than none.
TEST_F(FilterSqlTest, CombinedOrQuotedConditionsAreLeftToTheRowsRead) {
    for (const char* condition : {"T001 or t002", "a and b", "\"x y\""})
        EXPECT_FALSE(FilterConditionsToSql(kDialect, {{QStringLiteral("编号"), QString::fromUtf8(condition)}})
                         .has_value())
            << condition;
    EXPECT_TRUE(FilterConditionsToSql(kDialect, {{QStringLiteral("编号"), QStringLiteral("  ")}})->isEmpty());
}

} // namespace
