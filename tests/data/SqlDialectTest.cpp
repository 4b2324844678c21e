/*
 * Checks each SQL fragment the connection's dialect hands out by running it against a real
 * database file in a temporary folder. The fixture creates table t with five rows chosen to
 * exercise the fragments: Chinese and mixed letter-digit names for sorting, a text '3' and a null
 * among the quantities, and timestamps on different days. The exec and column helpers run
 * statements through a fresh DbQuery on the one connection, splicing fragments into SQL and
 * binding named parameters. Extra connections are opened where a test checks what another
 * connection can or cannot reach.
 */
#include "SqlDialect.h"
#include "DbConnection.h"
#include "DbError.h"
#include "DbQuery.h"
#include "FakeMessages.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

namespace {

// The dialect's fragments run on a real connection of its engine.
class SqlDialectTest : public ::testing::Test {
protected:
    SqlDialectTest() {
        // The file lives under folder, which as an earlier member is built before db and destroyed
        // after it, so the connection never outlives its file.
        db.openForSetup(folder.file(QStringLiteral("dialect.db")));
        exec(QStringLiteral("create table t(id integer primary key, name text, qty real, made text)"));
        // Row 2 stores qty as the text '3' and row 3 leaves qty and made null, which the isNumber
        // and date checks below depend on; a10 and a9 check that digits sort as numbers.
        exec(QStringLiteral("insert into t values(1, '裁剪', 2, '2024-03-05 08:00:00'), "
                            "(2, '包装', '3', '2024-03-06 00:00:00'), (3, '缝纫', null, null), "
                            "(4, 'a10', 1.5, '2023-12-31 23:59:59'), (5, 'a9', 0, '2024-03-05 00:00:00')"));
    }
    void exec(const QString& sql, const SqlParams& params = {}) {
        DbQuery q(db);
        ExecSql(sql, q, params);
    }
    QStringList column(const QString& sql, const SqlParams& params = {}) {
        DbQuery q(db);
        OpenSql(sql, q, params);
        QStringList values;
        // Collects column 0 of every row as strings, in the order the query returns them; an empty
        // result gives an empty list.
        for (q.first(); !q.eof(); q.next())
            values << q.asString(0);
        return values;
    }
    const SqlDialect& dialect() const { return db.dialect(); }

    TempFolder folder;
    FakeMessages messages;
    DbConnection db{QStringLiteral("dialect")};
};

TEST_F(SqlDialectTest, FragmentsSelectWhatTheySay) {
    const QString ids = QStringLiteral(":ids");
    // Id 99 has no row, so binding {4, 1, 99} as one list parameter yields just 1 and 4; the order
    // comes from the order by, not from the list.
    EXPECT_EQ(column(QStringLiteral("select id from t where ") +
                         dialect().inIdList(QStringLiteral("id"), ids) + QStringLiteral(" order by id"),
                     {{ids, dialect().idListValue({4, 1, 99})}}),
              (QStringList{"1", "4"}));
    // An empty id list must match nothing rather than fail or match every row.
    EXPECT_TRUE(
        column(QStringLiteral("select id from t where ") + dialect().inIdList(QStringLiteral("id"), ids),
               {{ids, dialect().idListValue({})}})
            .isEmpty());

    // Chinese by pinyin, then other text with digits as numbers, both as a
    // key and row by row.
    const QStringList chinese{"包装", "裁剪", "缝纫", "a9", "a10"};
    // textSortKey and textOrder must produce the same order.
    EXPECT_EQ(column(QStringLiteral("select name from t order by ") +
                     dialect().textSortKey(QStringLiteral("name"))),
              chinese);
    EXPECT_EQ(
        column(QStringLiteral("select name from t order by ") + dialect().textOrder(QStringLiteral("name"))),
        chinese);

    // Numbers are numbers (text the column's type turned into one as well);
    // null and text are not.
    EXPECT_EQ(column(QStringLiteral("select id from t where ") + dialect().isNumber(QStringLiteral("qty")) +
                     QStringLiteral(" order by id")),
              (QStringList{"1", "2", "4", "5"}));
    // Every name is text, a10 and a9 included, so none counts as a number.
    EXPECT_TRUE(column(QStringLiteral("select id from t where ") + dialect().isNumber(QStringLiteral("name")))
                    .isEmpty());

    // For row 1, made 2024-03-05 gives 2024 * 10000 + 3 * 100 + 5 = 20240305, which holds only if
    // the three fragments return numbers rather than text.
    EXPECT_EQ(
        column(QStringLiteral("select %1 * 10000 + %2 * 100 + %3 from t where id = 1")
                   .arg(dialect().yearOf(QStringLiteral("made")), dialect().monthOf(QStringLiteral("made")),
                        dialect().dayOf(QStringLiteral("made")))),
        (QStringList{"20240305"}));
    // Only row 3 gets the current time; the other rows hold fixed past dates, so isToday should
    // pick row 3 alone.
    exec(QStringLiteral("update t set made = ") + dialect().now() + QStringLiteral(" where id = 3"));
    EXPECT_EQ(column(QStringLiteral("select id from t where ") + dialect().isToday(QStringLiteral("made"))),
              (QStringList{"3"}));

    // No rows, but the columns of the table.
    DbQuery empty(db);
    // emptyResult takes a table name that is already quoted.
    OpenSql(dialect().emptyResult(QuoteIdentifier(QStringLiteral("t"))), empty);
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(empty.fieldNames(), (QStringList{"id", "name", "qty", "made"}));

    EXPECT_EQ(db.primaryKey(QStringLiteral("t")), QStringLiteral("id"));
}

TEST_F(SqlDialectTest, AnUpsertInsertsOnceAndThenUpdates) {
    // The generated statement binds each listed column as a parameter named with a leading colon,
    // with id as the conflict key.
    const QString upsert = dialect().upsert(
        QStringLiteral("t"), {QStringLiteral("id"), QStringLiteral("name")}, {QStringLiteral("id")});
    exec(upsert, {{QStringLiteral(":id"), 7}, {QStringLiteral(":name"), QStringLiteral("熨烫")}});
    // The same id again must update the name instead of adding a second row 7.
    exec(upsert, {{QStringLiteral(":id"), 7}, {QStringLiteral(":name"), QStringLiteral("检验")}});
    EXPECT_EQ(column(QStringLiteral("select name from t where id = 7")), (QStringList{"检验"}));
}

TEST_F(SqlDialectTest, WorkTablesBelongToTheirConnection) {
    // createWorkTable returns several statements, which are run in order.
    for (const QString& sql :
         dialect().createWorkTable(QStringLiteral("picked"), QStringLiteral("sel integer, bh text"),
                                   {{QStringLiteral("sel"), QStringLiteral("bh")}}))
        exec(sql);
    // Made again without harm.
    for (const QString& sql :
         dialect().createWorkTable(QStringLiteral("picked"), QStringLiteral("sel integer, bh text"),
                                   {{QStringLiteral("sel"), QStringLiteral("bh")}}))
        exec(sql);
    // workTable gives the name under which the work table is reached on this connection; it is
    // used instead of the bare name.
    const QString table = dialect().workTable(QStringLiteral("picked"));
    exec(QStringLiteral("insert into %1 values(1, 'A01')").arg(table));
    EXPECT_EQ(column(QStringLiteral("select bh from %1").arg(table)), (QStringList{"A01"}));

    // Another connection to the same file sees neither the table nor its rows.
    DbConnection other(QStringLiteral("dialect_other"));
    other.openForSetup(folder.file(QStringLiteral("dialect.db")));
    DbQuery q(other);
    // A second connection on the same file must fail with DbError when it queries that name.
    EXPECT_THROW(OpenSql(QStringLiteral("select bh from %1").arg(table), q), DbError);
}

TEST_F(SqlDialectTest, RowsAreCopiedAcrossConnectionsWhicheverWayTheEngineAllows) {
    DbConnection work(QStringLiteral("dialect_work"));
    work.openForSetup(folder.file(QStringLiteral("work.db")));
    for (const QString& sql : work.dialect().createWorkTable(
             QStringLiteral("copied"), QStringLiteral("sel integer, id integer, name text"), {})) {
        DbQuery make(work);
        ExecSql(sql, make);
    }
    const QString table = work.dialect().workTable(QStringLiteral("copied"));
    const QString select = QStringLiteral("select :sel, id, name from t where id <> :skip order by id");
    const SqlParams params{{QStringLiteral(":sel"), 7}, {QStringLiteral(":skip"), 2}};
    const QStringList columns{QStringLiteral("sel"), QStringLiteral("id"), QStringLiteral("name")};

    // Both copies append to the same table, first the dialect's own path and then the generic
    // row-by-row one, so the rows appear twice; :skip leaves out row 2 and :sel puts 7 into every
    // copied row.
    work.dialect().copyAcross(db, select, params, work, table, columns);
    SqlDialect::copyRowByRow(db, select, params, work, table, columns);
    DbQuery q(work);
    OpenSql(QStringLiteral("select group_concat(sel || '-' || id || '-' || name, ',') from %1").arg(table),
            q);
    // Rows 1, 3, 4 and 5 in id order, each led by sel 7.
    const QString once = QStringLiteral("7-1-裁剪,7-3-缝纫,7-4-a10,7-5-a9");
    EXPECT_EQ(q.asString(0), once + QLatin1Char(',') + once);
    // Nothing of the source stays attached.
    EXPECT_THROW(OpenSql(QStringLiteral("select count(*) from t"), q), DbError);
}

TEST_F(SqlDialectTest, BulkWriteTuningComesAndGoes) {
    const auto cacheSize = [&] { return column(QStringLiteral("PRAGMA cache_size")).value(0); };
    const QString before = cacheSize();
    {
        // The returned object holds the tuning; leaving the block destroys it, which must restore
        // the earlier cache size.
        const auto tuning = dialect().tuneForBulkWrite(db);
        EXPECT_NE(cacheSize(), before);
    }
    EXPECT_EQ(cacheSize(), before);
}

} // namespace
