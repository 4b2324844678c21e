/*
 * Tests the schemas that Schema::create builds for account and system databases. Each test makes
 * fresh files in a temporary folder, opens them through TDataModule1 and drives them with ExecSql
 * and OpenSql on a DbQuery of its own. The checks cover view columns and computed values, column
 * defaults, cascading and refused deletes, references, widths and unique codes. They also cover
 * writable views, views over records whose employee is gone, index use by the per-employee sums,
 * and the order kept by selection tables. Expected refusals are compared with the DbErrorText
 * helpers, so a changed message or a wrong column name fails the test.
 */
#include "Schema.h"
#include "DbError.h"
#include "DbQuery.h"
#include "FakeMessages.h"
#include "TDataModule1.h"
#include "TempFolder.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

namespace {

const QString kPassword = QStringLiteral("pw");

// Builds a file of the given kind under its own connection name, "make-" plus the file name, so
// the account and system files never share a connection.
QString makeDatabase(const TempFolder& folder, const QString& name, Schema::Kind kind) {
    FakeMessages messages;
    DbConnection c(QStringLiteral("make-") + name);
    c.openForSetup(folder.file(name));
    Schema::create(c, kind, kPassword);
    // The setup connection is closed before the path is returned, and the data module then opens
    // the file on its own connection.
    c.close();
    return folder.file(name);
}

// A fresh account database with one workshop, product, process, employee and
// bank/native place, opened on ADOConnection1, and a system database on
// ADOConnection2.
class AccountSchema : public ::testing::Test {
protected:
    // The employee row refers to workshop, bank, native place, nationality and job type '01', and
    // the refusals test shows zgqk checks most of these references, so those rows are inserted
    // first.
    void SetUp() override {
        dm.openDatabase(dm.ADOConnection1,
                        makeDatabase(folder, QStringLiteral("a.mdb"), Schema::Kind::Account));
        dm.openDatabase(dm.ADOConnection2,
                        makeDatabase(folder, QStringLiteral("db.mdb"), Schema::Kind::System));
        // Workshop '02' has no employee, which lets RefusedDeletesChangeNothing show that an
        // unreferenced delete still goes through.
        exec("insert into chejian(dm, mc) values('01', '一车间'), ('02', '二车间')");
        exec("insert into bank(id, name) values('01', '工商银行')");
        exec("insert into jg(id, name) values('01', '江苏')");
        exec("insert into mz(id, name) values('01', '汉族')");
        exec("insert into gwgz(id, name, gx) values('01', '车工', 'G01')");
        exec("insert into workproc(id, name, ckdj) values('G01', '裁剪', 0.5)");
        exec("insert into pinming(dm, mc, jldw, dj) values('P01', '衬衫', '件', 12.5)");
        exec("insert into pmgx(pmdm, gxdm, gxmc, dj, mrbzgzl) values('P01', 'G01', '裁剪', 0.35, 200)");
        exec("insert into zgqk(bh, xm, xb, cjdm, bank, jg, mz, gwgz, zt, gzsj) "
             "values('0001', '张三', '男', '01', '01', '01', '01', '01', '在职', '2020-01-01 00:00:00')");
        // The plan and its 1000-piece line feed the planned quantity that v_jjgz1_tj2 compares
        // with completed work.
        exec("insert into plan(id, rq, dep_id) values('JH1', '20230301', '01')");
        exec("insert into workplan(ID, pmdm, amount) values('JH1', 'P01', 1000)");
    }

    // A failing statement throws DbError, as failure() relies on, so a broken setup row stops the
    // test at that line.
    void exec(const char* sql, const SqlParams& params = {}) {
        ExecSql(QString::fromUtf8(sql), comm, params);
    }
    // Reads the first column of the current row as an integer; used for counts and sums that yield
    // one row.
    qint64 scalar(const char* sql, const SqlParams& params = {}) {
        OpenSql(QString::fromUtf8(sql), comm, params);
        return comm.asInt(0);
    }
    // The sentinel text makes an EXPECT_EQ against an expected message fail visibly when the
    // statement was accepted.
    QString failure(const char* sql) {
        try {
            exec(sql);
        } catch (const DbError& e) {
            return e.text();
        }
        return QStringLiteral("(no error)");
    }
    // zgxh 1 is the xh of the one employee. With the defaults, 10 pieces at 0.35 give an amount of
    // 3.5, which is checked below.
    void addPieceRecord(double sl = 10, const char* gzrq = "2023-03-05 08:00:00") {
        exec("insert into jjgzl(zgxh, jhdm, pmdm, gxdm, cjdm, gzrq, sl, dj, czr) "
             "values(1, 'JH1', 'P01', 'G01', '01', :d, :sl, 0.35, '管理员')",
             {{":d", QString::fromUtf8(gzrq)}, {":sl", sl}});
    }

    TempFolder folder;
    FakeMessages messages;
    // Opens with the same password that makeDatabase gave the files. Declared after folder and
    // before comm, so comm, which holds a reference to dm.ADOConnection1, is destroyed first and
    // the folder last.
    TDataModule1 dm{messages, kPassword};
    DbQuery comm{dm.ADOConnection1}; // a query of the test's own on the account database
};

} // namespace

// Every view must return exactly one row, so each base table gets one matching record. v_pmgx
// lists no columns and only its row count is checked.
TEST_F(AccountSchema, EveryViewHasItsNamedColumns) {
    addPieceRecord();
    exec("insert into jsgzl(zgxh, cjdm, gzrq, gzsj, xsgz, czr) values(1, '01', '2023-03-05 08:00:00', 8, "
         "12.5, 'x')");
    exec("insert into kkjb(zgxh, cjdm, gzrq, je, czr) values(1, '01', '2023-03-05 08:00:00', -20, 'x')");
    exec("insert into sfgzb(bh, xm, cjdm, jjgz, jsgz, kkjb, pc, ny) values('0001', '张三', '01', 100, 50, "
         "-20, "
         "'202303', '202303')");
    // Department and operator rows give view_czy its one row.
    exec("insert into bumen(bm, mc) values(1, '财务部')");
    exec("insert into czy(xm, kl, bumen) values('管理员', '', 1)");

    struct Case {
        const char* view;
        QStringList columns;
    };
    const Case cases[] = {
        {"v_zgqk",
         {"职工编号",     "姓名",         "性别",     "出生日期", "身份证号", "家庭住址", "电话",
          "手机",         "邮编",         "聘用时间", "状态",     "备注",     "照片",     "车间代码",
          "社会保险号码", "岗位工种代码", "信用卡号", "车间名称", "岗位工种", "银行代码", "开户银行",
          "民族代码",     "民族",         "籍贯代码", "籍贯",     "xh"}},
        {"v_jjgzl", {"职工编号", "姓名",     "车间代码", "车间名称",   "生产计划代码", "品名代码", "产品名称",
                     "工序代码", "工序名称", "数量",     "其中不良数", "目标工作量",   "单价",     "金额",
                     "有效标志", "操作人",   "加工日期", "录入日期",   "流水号",       "zgxh"}},
        {"v_jjgzl1",
         {"职工编号", "姓名", "车间代码", "品名代码", "品名", "工序代码", "数量", "其中不良数", "目标工作量",
          "单价", "金额", "有效标志", "操作人", "加工日期", "录入日期", "流水号", "zgxh"}},
        {"v_jjgzl2", {"职工编号", "车间代码", "加工日期", "有效标志"}},
        {"v_jjgzhj", {"职工编号", "姓名", "工资合计"}},
        {"v_jsgzl",
         {"流水号", "职工编号", "姓名", "车间代码", "gzrq", "工作小时数", "小时工资", "有效标志", "lrrq",
          "备注", "操作人", "加工日期", "录入日期"}},
        {"v_kkjb",
         {"流水号", "职工编号", "姓名", "车间代码", "gzrq", "lrrq", "金额", "有效标志", "备注", "操作人",
          "工作日期", "录入日期"}},
        {"v_pmgzl", {"品名代码", "mc", "工序代码", "数量", "金额", "加工日期", "有效标志"}},
        {"v_pmgx", {}},
        {"v_plan", {"id", "日期", "部门", "备注", "完成"}},
        {"v_jjgz1_tj2", {"jhdm", "pmdm", "gxdm", "完成数量", "计划数量", "完成百分比"}},
        {"v_sfgzb",
         {"编号", "姓名", "车间代码", "计件工资", "计时工资", "扣款加班", "合计", "领取人", "批次"}},
        {"view_czy", {"xm", "mc"}},
    };
    for (const auto& c : cases) {
        const QString view = QString::fromUtf8(c.view);
        OpenSql(QStringLiteral("select * from ") + view, comm);
        EXPECT_EQ(comm.recordCount(), 1) << c.view;
        for (const QString& column : c.columns)
            EXPECT_GE(comm.fieldIndex(column), 0) << c.view << " lacks " << column.toStdString();
    }

    // 金额 = 10 × 0.35 = 3.5, which asCurrency holds as 35000 units, so a unit is one
    // ten-thousandth. 目标工作量 200 comes from pmgx.mrbzgzl.
    OpenSql(QStringLiteral("select 金额, 目标工作量, 车间名称, 产品名称, 工序名称 from v_jjgzl"), comm);
    EXPECT_EQ(comm.asCurrency(0).units(), 35000);
    EXPECT_EQ(comm.asDouble(1), 200.0);
    EXPECT_EQ(comm.asString(2), QStringLiteral("一车间"));
    EXPECT_EQ(comm.asString(3), QStringLiteral("衬衫"));
    EXPECT_EQ(comm.asString(4), QStringLiteral("裁剪"));
    // 合计 adds the three wage parts: 100 + 50 + (-20) = 130.
    EXPECT_EQ(scalar("select 合计 from v_sfgzb"), 130);
    // In v_jjgzl2, 加工日期 compares as a yyyymmdd number: the 2023-03-05 record matches 20230305 and
    // nothing reaches 20230306.
    EXPECT_EQ(scalar("select count(*) from v_jjgzl2 where 加工日期>=20230305 and 加工日期<=20230305"), 1);
    EXPECT_EQ(scalar("select count(*) from v_jjgzl2 where 加工日期>=20230306"), 0);
}

// Without explicit values, each record table defaults yxbz to 1 and lrrq to the current time
// (checked within 5 seconds), and leaves pc null.
TEST_F(AccountSchema, RecordsGetValidityAndEntryTimeByDefault) {
    addPieceRecord();
    exec("insert into jsgzl(zgxh, cjdm, gzrq, gzsj, xsgz, czr) values(1, '01', '2023-03-05 08:00:00', 8, "
         "12.5, 'x')");
    exec("insert into kkjb(zgxh, cjdm, gzrq, je, czr) values(1, '01', '2023-03-05 08:00:00', -20, 'x')");
    for (const char* table : {"jjgzl", "jsgzl", "kkjb"}) {
        OpenSql(QStringLiteral("select yxbz, lrrq, pc from ") + QString::fromUtf8(table), comm);
        EXPECT_EQ(comm.asInt(0), 1) << table;
        EXPECT_LE(qAbs(comm.asDateTime(1).secsTo(QDateTime::currentDateTime())), 5) << table;
        EXPECT_TRUE(comm.isNull(QStringLiteral("pc"))) << table;
    }
    // Entered today by this operator: the day's tally of the entry windows.
    EXPECT_EQ(
        scalar(
            "select count(*) from v_jjgzl where 有效标志=true and 操作人=:czr and year(录入日期)=year(now()) "
            "and month(录入日期)=month(now()) and day(录入日期)=day(now())",
            {{":czr", QStringLiteral("管理员")}}),
        1);
    // New plan lines and plans start unfinished, and workplan.makedate is stamped with the current
    // time.
    OpenSql(QStringLiteral("select finished, makedate from workplan"), comm);
    EXPECT_EQ(comm.asInt(0), 0);
    EXPECT_LE(qAbs(comm.asDateTime(1).secsTo(QDateTime::currentDateTime())), 5);
    EXPECT_EQ(scalar("select finished from plan"), 0);
}

// These rows omit cjdm or czr, so the cascade from zgqk reaches records inserted in either form.
TEST_F(AccountSchema, DeletingAnEmployeeRemovesTheRecords) {
    addPieceRecord();
    exec("insert into jsgzl(zgxh, gzrq, gzsj, xsgz) values(1, '2023-03-05 08:00:00', 8, 12.5)");
    exec("insert into kkjb(zgxh, cjdm, gzrq, je) values(1, '01', '2023-03-05 08:00:00', -20)");
    exec("delete from zgqk where bh = '0001'");
    EXPECT_EQ(scalar("select (select count(*) from jjgzl) + (select count(*) from jsgzl) + (select count(*) "
                     "from kkjb)"),
              0);
}

// Each delete must fail with the relatedRecordsExist text naming the table that still refers to
// the row. pinming is held by the piece record from addPieceRecord.
TEST_F(AccountSchema, RefusedDeletesChangeNothing) {
    addPieceRecord();
    struct Case {
        const char* sql;
        const char* holder;
    };
    const Case cases[] = {
        {"delete from chejian where dm = '01'", "zgqk"}, {"delete from pinming where dm = 'P01'", "jjgzl"},
        {"delete from bank where id = '01'", "zgqk"},    {"delete from jg where id = '01'", "zgqk"},
        {"delete from gwgz where id = '01'", "zgqk"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(failure(c.sql), DbErrorText::relatedRecordsExist(QString::fromUtf8(c.holder))) << c.sql;
    // Expected total is the SetUp rows plus the one piece record: 2 workshops, 1 product, 1 bank,
    // 1 native place, 1 job type and 1 piece record.
    EXPECT_EQ(
        scalar("select (select count(*) from chejian) + (select count(*) from pinming) + "
               "(select count(*) from bank) + (select count(*) from jg) + (select count(*) from gwgz) + "
               "(select count(*) from jjgzl)"),
        2 + 1 + 1 + 1 + 1 + 1);
    // Without employees or records the deletes go through.
    exec("delete from chejian where dm = '02'");
    // Only workshop '01', which the employee still refers to, remains.
    EXPECT_EQ(scalar("select count(*) from chejian"), 1);
    // A job type no list holds is refused; an empty one means none.
    EXPECT_EQ(failure("update zgqk set gwgz = '99'"),
              DbErrorText::relatedRecordRequired(QStringLiteral("gwgz")));
    // An empty job type is accepted and stored as null, as the next check shows.
    exec("update zgqk set gwgz = ''");
    EXPECT_EQ(scalar("select count(*) from zgqk where gwgz is null"), 1);
}

TEST_F(AccountSchema, NativePlacesTakeFiftyCharacters) {
    exec("insert into jg(id, name) values('02', '浙江省温州市鹿城区五马街道')");
    // hex(zeroblob(50)) is 100 '0' characters; replacing each '00' pair gives 50 characters, the
    // widest value accepted. The same with 51 is refused below.
    exec("insert into jg(id, name) values('03', replace(hex(zeroblob(50)), '00', '浙'))");
    EXPECT_EQ(failure("insert into jg(id, name) values('04', replace(hex(zeroblob(51)), '00', '浙'))"),
              DbErrorText::valueTooLong(QStringLiteral("name")));
}

// Product codes, plan ids, product/process pairs and workshop codes must each be unique; any
// duplicate text that isDuplicateValue recognises passes.
TEST_F(AccountSchema, DuplicateCodesAreRefused) {
    const char* const statements[] = {
        "insert into pinming(dm, mc) values('P01', '另一个')",
        "insert into plan(id, rq) values('JH1', '20230302')",
        "insert into pmgx(pmdm, gxdm, gxmc, dj) values('P01', 'G01', '又一个', 1)",
        "insert into chejian(dm, mc) values('01', '重复')",
    };
    for (const char* sql : statements)
        EXPECT_TRUE(DbErrorText::isDuplicateValue(failure(sql))) << sql;
    // Account set names in the system database's zt are unique too; this insert runs outside
    // failure() because that helper only uses the account connection.
    DbQuery system(dm.ADOConnection2);
    ExecSql(
        QStringLiteral("insert into zt(name, filename, memo, filepath) values('帐套', '帐套.mdb', '', './')"),
        system);
    try {
        ExecSql(QStringLiteral(
                    "insert into zt(name, filename, memo, filepath) values('帐套', 'b.mdb', '', './')"),
                system);
        ADD_FAILURE() << "duplicate account set name accepted";
    } catch (const DbError& e) {
        EXPECT_TRUE(DbErrorText::isDuplicateValue(e.text()));
    }
}

// Updates, deletes and inserts through v_jsgzl, v_kkjb and v_zgqk must reach jsgzl, kkjb and zgqk
// under their own column names.
TEST_F(AccountSchema, EditableViewsWriteTheirBaseTables) {
    exec("insert into jsgzl(zgxh, cjdm, gzrq, gzsj, xsgz) values(1, '01', '2023-03-05 08:00:00', 8, 12.5)");
    exec("insert into kkjb(zgxh, cjdm, gzrq, je) values(1, '01', '2023-03-05 08:00:00', -20)");
    exec("update v_jsgzl set 车间代码='02', 工作小时数=7.5, 小时工资=:w, 备注='改', 加工日期='2023-03-06 "
         "08:00:00'",
         {{":w", 13.123456}});
    OpenSql(QStringLiteral("select cjdm, gzsj, xsgz, bz, gzrq from jsgzl"), comm);
    EXPECT_EQ(comm.asString(0), QStringLiteral("02"));
    EXPECT_EQ(comm.asDouble(1), 7.5);
    // 13.123456 reads back as 13.1235, so xsgz keeps four decimal places, rounding the fifth.
    EXPECT_EQ(comm.asDouble(2), 13.1235);
    EXPECT_EQ(comm.asString(3), QStringLiteral("改"));
    // Dates written through the view are stored as "yyyy-MM-dd HH:mm:ss" text.
    EXPECT_EQ(comm.asString(4), QStringLiteral("2023-03-06 08:00:00"));

    exec("update v_kkjb set 车间代码='02', 金额=-35.5, 备注='迟到', 工作日期='2023-03-07 00:00:00'");
    OpenSql(QStringLiteral("select cjdm, je, bz, gzrq from kkjb"), comm);
    EXPECT_EQ(comm.asString(0), QStringLiteral("02"));
    EXPECT_EQ(comm.asDouble(1), -35.5);
    EXPECT_EQ(comm.asString(2), QStringLiteral("迟到"));
    EXPECT_EQ(comm.asString(3), QStringLiteral("2023-03-07 00:00:00"));

    exec("delete from v_jsgzl");
    exec("delete from v_kkjb");
    EXPECT_EQ(scalar("select (select count(*) from jsgzl) + (select count(*) from kkjb)"), 0);

    exec("insert into v_zgqk(职工编号, 姓名, 性别, 车间代码, 状态, 开户银行) values('0002', '李四', '女', "
         "'02', '在职', 'x')");
    EXPECT_EQ(scalar("select count(*) from zgqk where bh = '0002' and xm = '李四' and cjdm = '02'"), 1);
    exec("update v_zgqk set 姓名='李四四', 车间代码='01', 状态='离职', 银行代码='01' where 职工编号='0002'");
    OpenSql(QStringLiteral("select xm, cjdm, zt, bank from zgqk where bh = '0002'"), comm);
    EXPECT_EQ(comm.asString(0), QStringLiteral("李四四"));
    EXPECT_EQ(comm.asString(1), QStringLiteral("01"));
    EXPECT_EQ(comm.asString(2), QStringLiteral("离职"));
    EXPECT_EQ(comm.asString(3), QStringLiteral("01"));
    // The view refuses what the table refuses.
    EXPECT_EQ(failure("update v_zgqk set 车间代码='99' where 职工编号='0002'"),
              DbErrorText::relatedRecordRequired(QStringLiteral("chejian")));
    exec("delete from v_zgqk where 职工编号='0002'");
    // Only employee 0001 from SetUp is left.
    EXPECT_EQ(scalar("select count(*) from zgqk"), 1);
}

TEST_F(AccountSchema, RecordsOfAMissingEmployeeStillShow) {
    addPieceRecord();
    // raw shares the data module's connection, so switching foreign keys off there lets the
    // employee row go while its piece record stays.
    QSqlQuery raw(dm.ADOConnection1.database());
    ASSERT_TRUE(raw.exec(QStringLiteral("pragma foreign_keys = off")));
    ASSERT_TRUE(raw.exec(QStringLiteral("delete from zgqk")));
    // Checks are switched back on before the remaining statements run on the same connection.
    ASSERT_TRUE(raw.exec(QStringLiteral("pragma foreign_keys = on")));
    // The piece record must still be listed in v_jjgzl, v_jjgzl1 and v_pmgzl, with 职工编号 null in
    // v_jjgzl.
    EXPECT_EQ(scalar("select count(*) from v_jjgzl where 职工编号 is null"), 1);
    EXPECT_EQ(scalar("select count(*) from v_jjgzl1"), 1);
    EXPECT_EQ(scalar("select count(*) from v_pmgzl"), 1);
}

// Asks SQLite for the plan of each per-employee sum with the same parameters bound. Any step that
// begins "SCAN jjgzl", "SCAN jsgzl" or "SCAN kkjb" fails the test, and the whole plan is printed.
TEST_F(AccountSchema, PerEmployeeSumsUseIndexes) {
    const QString sums[] = {
        QStringLiteral("select sum(金额) from v_jjgzl where 职工编号=:bh and 加工日期>=:qsrq and "
                       "加工日期<=:jzrq and 有效标志=true"),
        QStringLiteral("select sum(工作小时数*小时工资) from v_jsgzl where 职工编号=:bh and 加工日期>=:qsrq "
                       "and 加工日期<=:jzrq and 有效标志=true"),
        QStringLiteral("select sum(金额) from v_kkjb where 职工编号=:bh and 工作日期>=:qsrq and "
                       "工作日期<=:jzrq and 有效标志=true"),
    };
    const SqlParams p = {{":bh", "0001"}, {":qsrq", "2023-03-01 00:00:01"}, {":jzrq", "2023-03-31 23:59:59"}};
    for (const QString& sql : sums) {
        OpenSql(QStringLiteral("explain query plan ") + sql, comm, p);
        QStringList plan;
        // q is a reference to comm, so the loop walks comm's rows.
        for (auto& q = comm; !q.eof(); q.next())
            plan << q.asString(QStringLiteral("detail"));
        for (const QString& step : plan)
            for (const char* table : {"jjgzl", "jsgzl", "kkjb"})
                EXPECT_FALSE(step.startsWith(QStringLiteral("SCAN ") + QString::fromUtf8(table)))
                    << sql.toStdString() << "\n  " << plan.join(QStringLiteral("\n  ")).toStdString();
    }
}

// In the system database, xzzgb holds the chosen employees in the order they were chosen, and
// v_wxzzgb lists the zgb rows not chosen.
TEST_F(AccountSchema, SelectionTablesKeepInsertionOrder) {
    DbQuery system(dm.ADOConnection2);
    ExecSql(QStringLiteral("insert into zgb(bh, xm, cjdm) values('003', '丙', '01'), ('001', '甲', '02'), "
                           "('002', '乙', '01')"),
            system);
    ExecSql(QStringLiteral("insert into xzzgb select * from zgb where bh = '003'"), system);
    ExecSql(QStringLiteral("insert into xzzgb select * from zgb where bh = '001'"), system);
    // Ordering by xh gives 003 before 001, the order of insertion and not of bh.
    OpenSql(QStringLiteral("select bh from xzzgb order by xh"), system);
    ASSERT_EQ(system.recordCount(), 2);
    EXPECT_EQ(system.asString(0), QStringLiteral("003"));
    system.next();
    EXPECT_EQ(system.asString(0), QStringLiteral("001"));
    // 003 and 001 are chosen, so only 002 remains unchosen.
    OpenSql(QStringLiteral("select bh from v_wxzzgb"), system);
    ASSERT_EQ(system.recordCount(), 1);
    EXPECT_EQ(system.asString(0), QStringLiteral("002"));
}
