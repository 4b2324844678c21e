/*
 * Exercises TableModel, an editable model over one table, and QueryModel, a paged model over a
 * statement, against a schema the fixture creates in a temporary file. TableModel moves between
 * Browse, Edit and Insert: setValue starts an edit, post writes it, cancel drops it, and moving to
 * another row posts first. Further tests cover master values that filter and fill a detail, money
 * rounding, sorting that keeps the current record, fields read only for the current row, and keys
 * listed and values read a page at a time. QueryModel's test covers paging, field names and
 * sorting.
 */
#include "TableModel.h"
#include "DbConnection.h"
#include "DbError.h"
#include "DbQuery.h"
#include "FakeMessages.h"
#include "ModelRoles.h"
#include "QueryModel.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

namespace {

// A database of a few tables shaped like the program's (a code list, a
// master with its details, a list other rows refer to, a view with Chinese
// column names), made by the test itself.
class TableModelTest : public ::testing::Test {
protected:
    // The check on dm refuses an empty code, and the unique index refuses a second pmgx row with
    // the same pmdm and gxdm. zgqk's reference to chejian has no cascade, and the refused delete
    // of workshop 01, which has an employee, depends on it.
    TableModelTest() {
        db.openForSetup(folder.file(QStringLiteral("kit.db")));
        for (
            const char* sql : {
                "create table chejian (dm text not null primary key check (dm <> ''), mc text, fzr text)",
                "create table workproc (id text not null primary key, name text)",
                "create table pinming (dm text not null primary key, mc text)",
                "create table pmgx (id integer primary key autoincrement,"
                " pmdm text references pinming (dm) on delete cascade on update cascade, gxdm text, dj real)",
                "create unique index pmgx_pmdm_gxdm on pmgx (pmdm, gxdm)",
                "create table zgqk (xh integer primary key autoincrement, bh text not null unique, xm text,"
                " cjdm text references chejian (dm))",
                "create table jsgzl (xh integer primary key autoincrement, zgxh integer references zgqk (xh),"
                " gzrq text, gzsj real, czr text)",
                "create view v_jsgzl as select r.xh as 流水号, z.bh as 职工编号, z.xm as 姓名,"
                " r.gzsj as 工作小时数, r.czr as 操作人, r.gzrq as 加工日期"
                " from jsgzl as r join zgqk as z on z.xh = r.zgxh",
            })
            exec(sql);
    }

    void exec(const char* sql, const SqlParams& params = {}) {
        DbQuery q(db);
        ExecSql(QString::fromUtf8(sql), q, params);
    }
    // Returns column 0 of the row the query stands on, as an integer; used for counts and keys.
    qint64 scalar(const char* sql, const SqlParams& params = {}) {
        DbQuery q(db);
        OpenSql(QString::fromUtf8(sql), q, params);
        return q.asInt(0);
    }
    // Two workshops, the first with an employee; a product with two processes
    // and one without any.
    void addSampleData() {
        exec("insert into chejian(dm, mc) values('01', '裁剪车间'), ('02', '缝纫车间')");
        // 'P''2' stores the code P'2, used later as a master value containing a quote.
        exec("insert into pinming(dm, mc) values('P1', '衬衫'), ('P''2', '裤子')");
        exec("insert into pmgx(pmdm, gxdm, dj) values('P1', 'G1', 0.4), ('P1', 'G2', 1.25)");
        exec("insert into zgqk(bh, xm, cjdm) values('0001', '张三', '01')");
    }

    TempFolder folder;
    FakeMessages messages;
    DbConnection db{QStringLiteral("table-model-test")};
};

TEST_F(TableModelTest, EditsPostsAndCancels) {
    addSampleData();
    TableModel model(db);
    model.setTable(QStringLiteral("chejian"));
    model.open();
    ASSERT_EQ(model.recordCount(), 2);
    EXPECT_EQ(model.state(), TableModel::State::Browse);

    // Edit and cancel: nothing stored.
    model.setValue(QStringLiteral("mc"), QStringLiteral("改名"));
    EXPECT_EQ(model.state(), TableModel::State::Edit);
    model.cancel();
    EXPECT_EQ(model.value(QStringLiteral("mc")).toString(), QStringLiteral("裁剪车间"));
    EXPECT_EQ(scalar("select count(*) from chejian where mc='改名'"), 0);

    // Edit and move away: the change is posted first.
    model.setValue(QStringLiteral("fzr"), QStringLiteral("李四"));
    model.setCurrentRow(1);
    EXPECT_EQ(model.state(), TableModel::State::Browse);
    EXPECT_EQ(scalar("select count(*) from chejian where dm='01' and fzr='李四'"), 1);

    // Insert with bound values; a failing post keeps the row and its state.
    model.insert();
    model.setValue(QStringLiteral("dm"), QStringLiteral("01"));
    model.setValue(QStringLiteral("mc"), QStringLiteral("重复"));
    // The duplicate code 01 breaks the primary key, so the post throws and the error text is
    // recognised as a duplicate. The row stays in Insert with its values, so only dm changes
    // before the next post, and mc is still "重复". The code 0'3 needs no escaping.
    try {
        model.post();
        ADD_FAILURE() << "duplicate code posted";
    } catch (const DbError& e) {
        EXPECT_TRUE(DbErrorText::isDuplicateValue(e.text()));
    }
    EXPECT_EQ(model.state(), TableModel::State::Insert);
    model.setValue(QStringLiteral("dm"), QStringLiteral("0'3"));
    model.post();
    EXPECT_EQ(model.recordCount(), 3);
    EXPECT_EQ(scalar("select count(*) from chejian where dm='0''3' and mc='重复'"), 1);

    // Insert then cancel removes the blank row.
    model.insert();
    model.cancel();
    EXPECT_EQ(model.recordCount(), 3);

    // A refused delete leaves the row; an allowed one removes it.
    model.setCurrentRow(0);
    ASSERT_EQ(model.value(QStringLiteral("dm")).toString(), QStringLiteral("01"));
    // Workshop 01 is referred to by employee 0001, so the delete throws and the row stays.
    EXPECT_THROW(model.deleteCurrent(), DbError);
    EXPECT_EQ(model.recordCount(), 3);
    model.setCurrentRow(2);
    model.deleteCurrent();
    EXPECT_EQ(model.recordCount(), 2);
    EXPECT_EQ(scalar("select count(*) from chejian"), 2);
}

TEST_F(TableModelTest, DetailFollowsItsMasterAndRoundsMoney) {
    addSampleData();
    TableModel processes(db);
    processes.setTable(QStringLiteral("pmgx"));
    processes.setCurrencyFields({QStringLiteral("dj")});
    // The master value limits the rows to pmdm P1 and fills pmdm on insert, as the check after
    // insert shows.
    processes.setMasterValue(QStringLiteral("pmdm"), QStringLiteral("P1"));
    processes.open();
    EXPECT_EQ(processes.recordCount(), 2);
    processes.insert();
    EXPECT_EQ(processes.value(QStringLiteral("pmdm")).toString(), QStringLiteral("P1"));
    processes.setValue(QStringLiteral("gxdm"), QStringLiteral("G9"));
    // 0.123456 is stored as 0.1235 because dj is named a currency field.
    processes.setValue(QStringLiteral("dj"), 0.123456);
    processes.post();
    EXPECT_EQ(scalar("select count(*) from pmgx where pmdm='P1' and gxdm='G9' and dj=0.1235"), 1);
    EXPECT_FALSE(processes.value(QStringLiteral("id")).isNull()) << "the new row shows its counter";

    // Closed before the master value changes, then reopened: P'2 has no processes, and its quote
    // does not break the statement.
    processes.close();
    processes.setMasterValue(QStringLiteral("pmdm"), QStringLiteral("P'2"));
    processes.open();
    EXPECT_EQ(processes.recordCount(), 0);
}

TEST_F(TableModelTest, SortsInMemoryKeepingTheCurrentRow) {
    exec("insert into workproc(id, name) values('A', '乙'), ('B', '甲'), ('C', '丙')");
    TableModel model(db);
    model.setTable(QStringLiteral("workproc"));
    model.open();
    // true sorts descending, giving C, B, A, and the current record stays B.
    model.setCurrentRow(1); // B
    model.sortBy(QStringLiteral("id"), true);
    QStringList ids;
    for (int r = 0; r < model.recordCount(); ++r)
        ids << model.rowValue(r, QStringLiteral("id")).toString();
    EXPECT_EQ(ids, (QStringList{"C", "B", "A"}));
    EXPECT_EQ(model.value(QStringLiteral("id")).toString(), QStringLiteral("B"));
}

// A photo column read only for the current row: the rows hold none, a
// change of another field leaves the stored photo alone, and a new photo is
// written.
TEST_F(TableModelTest, DeferredFieldsAreReadForTheCurrentRowOnly) {
    addSampleData();
    exec("alter table zgqk add column photo blob");
    exec("insert into zgqk(bh, xm, photo) values('0002', '李四', x'0102')");
    exec("update zgqk set photo = x'0909' where bh = '0001'");
    TableModel model(db);
    model.setTable(QStringLiteral("zgqk"));
    model.setDeferredFields({QStringLiteral("photo")});
    model.open();
    ASSERT_EQ(model.recordCount(), 2);
    // With photo deferred, no row holds a photo in RawValue. value() reads it for the current row
    // only: x'0909' for 0001 at row 0, and x'0102' for 0002 at row 1.
    const int photo = model.fieldIndex(QStringLiteral("photo"));
    for (int row = 0; row < 2; ++row)
        EXPECT_TRUE(model.index(row, photo).data(ModelRoles::RawValue).isNull()) << row;
    EXPECT_EQ(model.value(QStringLiteral("photo")).toByteArray(), QByteArray("\x09\x09"));
    model.setCurrentRow(1);
    EXPECT_EQ(model.value(QStringLiteral("photo")).toByteArray(), QByteArray("\x01\x02"));

    // Changing xm leaves the loaded photo as it is, and the post writes back x'0102' unchanged.
    model.setValue(QStringLiteral("xm"), QStringLiteral("李四四"));
    EXPECT_EQ(model.value(QStringLiteral("photo")).toByteArray(), QByteArray("\x01\x02"));
    model.post();
    EXPECT_EQ(scalar("select count(*) from zgqk where photo = x'0102'"), 1);

    // A new photo is written, and it shows as the current row's value.
    model.setValue(QStringLiteral("photo"), QByteArray("\x05"));
    model.post();
    EXPECT_EQ(scalar("select count(*) from zgqk where photo = x'05'"), 1);
    EXPECT_EQ(model.value(QStringLiteral("photo")).toByteArray(), QByteArray("\x05"));
}

// Opening reads the keys only; a row's values are read with its page when
// first asked for, so a change made meanwhile shows. Edits, sorting and the
// rows on both sides of a page's end keep working.
TEST_F(TableModelTest, ReadsTheRowsValuesAPageAtATime) {
    addSampleData();
    DbQuery q(db);
    for (int i = 1; i <= 250; ++i)
        ExecSql(QStringLiteral("insert into jsgzl(zgxh, gzrq, gzsj) values(1, '2024-05-06', :h)"), q,
                {{QStringLiteral(":h"), i}});
    TableModel model(db);
    model.setTable(QStringLiteral("jsgzl"));
    // Ordered by gzsj descending, row r holds 250 - r hours: row 249 holds 1, and row 150 holds
    // 100.
    model.setOrderBy(QStringLiteral("gzsj desc"));
    model.open();
    ASSERT_EQ(model.recordCount(), 250);
    // Made after open but before row 249's values are read, so that row shows 后改.
    exec("update jsgzl set czr = '后改' where gzsj = 1");
    const auto hours = [&](int row) { return model.rowValue(row, QStringLiteral("gzsj")).toInt(); };
    EXPECT_EQ(model.rowValue(249, QStringLiteral("czr")).toString(), QStringLiteral("后改"));
    // The pairs straddle rows 100 and 200, so rows on both sides of those points must read
    // correctly.
    EXPECT_EQ((QList<int>{hours(0), hours(99), hours(100), hours(199), hours(200), hours(249)}),
              (QList<int>{250, 151, 150, 51, 50, 1}));
    // The real value 100 is displayed as "100", without decimals.
    EXPECT_EQ(model.index(150, model.fieldIndex(QStringLiteral("gzsj"))).data().toString(),
              QStringLiteral("100"));

    // Row 120 holds 250 - 120 = 130 hours, the row the count below checks.
    model.setCurrentRow(120);
    model.setValue(QStringLiteral("czr"), QStringLiteral("王五"));
    model.post();
    EXPECT_EQ(scalar("select count(*) from jsgzl where gzsj = 130 and czr = '王五'"), 1);
    // After an ascending sort, 130 hours sits at row 129, and the current record is still the
    // edited one.
    model.sortBy(QStringLiteral("gzsj"), false);
    EXPECT_EQ((QList<int>{hours(0), hours(129), hours(249)}), (QList<int>{1, 130, 250}));
    EXPECT_EQ(model.value(QStringLiteral("czr")).toString(), QStringLiteral("王五"));
}

TEST_F(TableModelTest, ListsKeysAsTheViewScrollsAndAllOfThemBeforeAChange) {
    addSampleData();
    DbQuery q(db);
    Transaction t(db);
    // 1200 rows inside one transaction. With gzsj descending, row r holds 1200 - r hours.
    for (int i = 1; i <= 1200; ++i)
        ExecSql(QStringLiteral("insert into jsgzl(zgxh, gzrq, gzsj) values(1, '2024-05-06', :h)"), q,
                {{QStringLiteral(":h"), i}});
    t.commit();
    const auto keyOfHours = [&](int h) {
        return scalar("select xh from jsgzl where gzsj = :h", {{QStringLiteral(":h"), h}});
    };
    TableModel model(db);
    model.setTable(QStringLiteral("jsgzl"));
    model.setWhere(QStringLiteral("gzsj > :min"), {{QStringLiteral(":min"), 0}});
    model.setOrderBy(QStringLiteral("gzsj desc"));
    model.open();
    // Open lists only some keys; fetchMore lists more, and the first newly listed row holds 1200 -
    // listed hours.
    EXPECT_LT(model.recordCount(), 1200);
    ASSERT_TRUE(model.canFetchMore({}));
    const int listed = model.recordCount();
    model.fetchMore({});
    EXPECT_GT(model.recordCount(), listed);
    EXPECT_EQ(model.rowValue(listed, QStringLiteral("gzsj")).toInt(), 1200 - listed);

    // A search by key lists on until it finds the row; a refresh keeps it.
    const int row = model.rowOfKey(keyOfHours(3));
    // gzsj 3 sits at row 1200 - 3 = 1197.
    ASSERT_EQ(row, 1197);
    model.setCurrentRow(row);
    model.refresh();
    EXPECT_EQ(model.currentRow(), 1197);
    EXPECT_EQ(model.value(QStringLiteral("gzsj")).toInt(), 3);

    // A delete lists every row first, so none is skipped or listed twice.
    TableModel other(db);
    other.setTable(QStringLiteral("jsgzl"));
    other.setWhere(QStringLiteral("gzsj > :min"), {{QStringLiteral(":min"), 0}});
    other.setOrderBy(QStringLiteral("gzsj desc"));
    other.open();
    // Row 5 holds 1195 hours. After the delete, 1199 distinct rows remain, 1195 is gone, and
    // nothing is left to fetch.
    other.setCurrentRow(5);
    other.deleteCurrent();
    EXPECT_FALSE(other.canFetchMore({}));
    ASSERT_EQ(other.recordCount(), 1199);
    QSet<int> hours;
    for (int i = 0; i < other.recordCount(); ++i)
        hours.insert(other.rowValue(i, QStringLiteral("gzsj")).toInt());
    EXPECT_EQ(hours.size(), 1199);
    EXPECT_FALSE(hours.contains(1195));
    // A key that no row has gives -1.
    EXPECT_EQ(other.rowOfKey(-5), -1);
}

TEST_F(TableModelTest, QueryModelFetchesInPages) {
    exec("insert into chejian(dm, mc) values('01', 'x')");
    exec("insert into zgqk(bh, xm, cjdm) values('0001', '张三', '01')");
    DbQuery q(db);
    Transaction t(db);
    // gzsj is i % 7 + 2.5, so it runs from 2.5 to 8.5.
    for (int i = 0; i < 3000; ++i)
        ExecSql(QStringLiteral("insert into jsgzl(zgxh, gzrq, gzsj) values(1, :d, :h)"), q,
                {{QStringLiteral(":d"), QStringLiteral("2024-05-06 08:00:00")},
                 {QStringLiteral(":h"), i % 7 + 2.5}});
    t.commit();
    QueryModel model(db);
    // 操作人 is never set, so it is null. The is null branch is what lets the rows through, since
    // null <> 'nobody' is not true.
    model.open(QStringLiteral("select * from v_jsgzl where 操作人 is null or 操作人 <> :czr"),
               {{QStringLiteral(":czr"), QStringLiteral("nobody")}});
    // Lazy: fewer than 3000 rows until fetchAll reads the rest.
    EXPECT_LT(model.rowCount(), 3000);
    EXPECT_TRUE(model.canFetchMore());
    EXPECT_GE(model.fieldIndex(QStringLiteral("职工编号")), 0);
    EXPECT_EQ(
        model.headerData(model.fieldIndex(QStringLiteral("加工日期")), Qt::Horizontal, ModelRoles::FieldName)
            .toString(),
        QStringLiteral("加工日期"));
    model.fetchAll();
    EXPECT_EQ(model.rowCount(), 3000);
    EXPECT_EQ(model.index(0, model.fieldIndex(QStringLiteral("职工编号"))).data().toString(),
              QStringLiteral("0001"));

    // Sorting orders every row by value, the bound values kept, and stays lazy.
    const int hours = model.fieldIndex(QStringLiteral("工作小时数"));
    ASSERT_GE(hours, 0);
    // true sorts descending, so 8.5 comes first, and after false 2.5 does. More rows remain to
    // fetch, yet the first row is the extreme over all 3000 rows.
    model.sortBy(QStringLiteral("工作小时数"), true);
    EXPECT_TRUE(model.canFetchMore());
    EXPECT_DOUBLE_EQ(model.index(0, hours).data(ModelRoles::RawValue).toDouble(), 8.5);
    model.sortBy(QStringLiteral("工作小时数"), false);
    EXPECT_DOUBLE_EQ(model.index(0, hours).data(ModelRoles::RawValue).toDouble(), 2.5);
    // A name that matches no column, even one shaped like SQL, leaves the previous order, with 2.5
    // first.
    model.sortBy(QStringLiteral("no such column\" or 1=1 --"), false);
    EXPECT_EQ(model.index(0, hours).data(ModelRoles::RawValue).toDouble(), 2.5)
        << "unknown columns keep the written order";

    // A statement that cannot be wrapped for sorting stays readable as it was.
    model.open(QStringLiteral("select bh, xm from zgqk order by bh;"));
    // sortBy throws on this statement; reopen then reads it as written, giving zgqk's one row.
    EXPECT_THROW(model.sortBy(QStringLiteral("xm"), true), DbError);
    EXPECT_NO_THROW(model.reopen());
    EXPECT_EQ(model.rowCount(), 1);
}

} // namespace
