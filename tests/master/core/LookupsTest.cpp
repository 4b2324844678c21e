/*
 * Checks the single-row look-ups TCj, TChanPin, TGx and TCompany against a clean account set. Each
 * is given its code fields, its Get method fills the result fields, and a miss leaves them empty
 * or zero. Codes holding quotes must match as plain characters, and the look-ups must not move a
 * DbQuery the caller has open on the same connection.
 */
#include "DbQuery.h"
#include "MasterFixture.h"
#include "TChanPin.h"
#include "TCj.h"
#include "TCompany.h"
#include "TGx.h"

TEST_F(MasterFixture, LookupsFindExactlyOneRowByBoundCode) {
    addSampleData();
    TCj cj(dm);
    cj.fDm = QStringLiteral("01");
    cj.GetCjxx();
    EXPECT_EQ(cj.fMc, QStringLiteral("裁剪车间"));
    // There is no workshop 99 in the sample data, so the name read for 01 must be cleared, not
    // kept.
    cj.fDm = QStringLiteral("99");
    cj.GetCjxx();
    EXPECT_TRUE(cj.fMc.isEmpty());

    TChanPin product(dm);
    product.fDm = QStringLiteral("P'2"); // a quote in the code is just a character
    product.GetCPxx();
    EXPECT_EQ(product.fMc, QStringLiteral("裤子"));
    EXPECT_EQ(product.fjldw, QStringLiteral("条"));
    // Spliced into SQL this text would match every row; bound, it matches no code, so the name and
    // price come back empty and 0.
    product.fDm = QStringLiteral("' or '1'='1");
    product.GetCPxx();
    EXPECT_TRUE(product.fMc.isEmpty());
    EXPECT_EQ(product.fdj, 0.0);

    TGx gx(dm);
    gx.fpmdm = QStringLiteral("P1");
    gx.fgxdm = QStringLiteral("G2");
    gx.GetGxxx();
    EXPECT_EQ(gx.fgxmc, QStringLiteral("缝合"));
    EXPECT_DOUBLE_EQ(gx.fdj, 1.25);
    EXPECT_DOUBLE_EQ(gx.fmrbzgzl, 100.0);
    gx.fgxdm = QStringLiteral("G9");
    gx.GetGxxx();
    EXPECT_TRUE(gx.fgxmc.isEmpty());
    EXPECT_EQ(gx.fdj, 0.0);
    EXPECT_DOUBLE_EQ(gx.fmrbzgzl, 100.0) << "not found keeps the target workload";
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(MasterFixture, CompanyProfileReadsTheFirstRowOrNothing) {
    TCompany company(dm);
    exec("delete from company");
    // Preset so that an empty result proves GetInf clears the field when the table has no row.
    company.fName = QStringLiteral("old");
    company.GetInf();
    EXPECT_TRUE(company.fName.isEmpty());
    exec("insert into company(name, short_name, address, tel, fax, manager, account) "
         "values('晨星服饰', '晨星', '宁波', '1', '2', '陈', '6222')");
    company.GetInf();
    EXPECT_EQ(company.fName, QStringLiteral("晨星服饰"));
    EXPECT_EQ(company.fShortName, QStringLiteral("晨星"));
    EXPECT_EQ(company.fManager, QStringLiteral("陈"));
    EXPECT_EQ(company.fAccount, QStringLiteral("6222"));
    EXPECT_TRUE(company.fZip.isEmpty());
}

// An entry or review window walks the rows of the shared query and looks each
// code up; the look-ups must leave that walk where it was.
TEST_F(MasterFixture, LookupsLeaveTheSharedQueryWhereItWas) {
    addSampleData();
    DbQuery walk(dm.ADOConnection1);
    OpenSql(QStringLiteral("select dm from pinming order by dm"), walk);
    ASSERT_GE(walk.recordCount(), 2);
    // Leave the walk on its second row, so a look-up that reset or reran it would show up as a
    // different code at the end.
    walk.first();
    walk.next();
    const QString second = walk.asString(QStringLiteral("dm"));

    TCj cj(dm);
    cj.fDm = QStringLiteral("01");
    cj.GetCjxx();
    TChanPin product(dm);
    product.fDm = QStringLiteral("P1");
    product.GetCPxx();
    TGx gx(dm);
    gx.fpmdm = QStringLiteral("P1");
    gx.fgxdm = QStringLiteral("G2");
    gx.GetGxxx();
    TCompany company(dm);
    company.GetInf();

    ASSERT_TRUE(walk.isOpen());
    EXPECT_EQ(walk.asString(QStringLiteral("dm")), second);
    walk.close();
}
