/*
 * Gives each plan test a clean account set with two chejian rows, '01' and '02', and a default
 * employee. Helpers then insert products, plans, lines and jjgzl records through exec with named
 * parameters. number opens a query and reads its column 0 as a double, and addEmployee uses it to
 * read back the xh the insert produced. addRecord falls back to that default employee when passed
 * 0, so most tests never create one.
 */
#include "PlanFixture.h"

#include "DbQuery.h"
#include "Setup.h"

#include <QDir>

PlanFixture::PlanFixture() : BooksFixture(Books::clean()) {
    exec(QStringLiteral("insert into chejian(dm, mc) values('01', '裁剪车间'), ('02', '缝纫车间')"));
    m_defaultEmployee = addEmployee(QStringLiteral("0001"), QStringLiteral("张三"));
    // Clears messages only after the seeding, so anything shown while seeding does not count
    // against tests that expect messages.shown() to be empty.
    messages.clear();
}

double PlanFixture::number(const QString& sql, const SqlParams& params) {
    DbQuery q(dm.ADOConnection1);
    OpenSql(sql, q, params);
    return q.asDouble(0);
}

void PlanFixture::addProduct(const QString& pmdm, int processes) {
    exec(QStringLiteral("insert into pinming(dm, mc, jldw) values(:dm, :mc, '件')"),
         {{QStringLiteral(":dm"), pmdm}, {QStringLiteral(":mc"), QStringLiteral("产品") + pmdm}});
    // With processes 3 this adds G1, G2 and G3, each at dj 0.5. With processes 0 the loop adds
    // none, which is how a product without processes is built.
    for (int i = 1; i <= processes; ++i)
        exec(QStringLiteral("insert into pmgx(pmdm, gxdm, gxmc, dj) values(:pmdm, :gxdm, :gxmc, 0.5)"),
             {{QStringLiteral(":pmdm"), pmdm},
              {QStringLiteral(":gxdm"), QStringLiteral("G%1").arg(i)},
              {QStringLiteral(":gxmc"), QStringLiteral("工序%1").arg(i)}});
}

qint64 PlanFixture::addEmployee(const QString& bh, const QString& xm) {
    exec(QStringLiteral("insert into zgqk(bh, xm, cjdm) values(:bh, :xm, '01')"),
         {{QStringLiteral(":bh"), bh}, {QStringLiteral(":xm"), xm}});
    // The xh comes back through number as a double and is cast to qint64.
    return qint64(
        number(QStringLiteral("select xh from zgqk where bh = :bh"), {{QStringLiteral(":bh"), bh}}));
}

void PlanFixture::addPlan(const QString& id) {
    // Every plan gets the same rq and dep_id '01', the chejian row the constructor inserts.
    exec(QStringLiteral("insert into plan(id, rq, dep_id) values(:id, '20240501', '01')"),
         {{QStringLiteral(":id"), id}});
}

void PlanFixture::addLine(const QString& id, const QString& pmdm, double amount) {
    exec(QStringLiteral("insert into workplan(ID, pmdm, amount) values(:id, :pmdm, :amount)"),
         {{QStringLiteral(":id"), id}, {QStringLiteral(":pmdm"), pmdm}, {QStringLiteral(":amount"), amount}});
}

void PlanFixture::addRecord(const QString& jhdm, const QString& pmdm, const QString& gxdm, double sl,
                            bool valid, qint64 employee, double dj) {
    // Each record gets cjdm '01' and the same gzrq. The yxbz column takes valid, and an employee
    // of 0 means m_defaultEmployee.
    exec(QStringLiteral("insert into jjgzl(zgxh, jhdm, pmdm, gxdm, cjdm, gzrq, sl, dj, yxbz) "
                        "values(:zg, :jh, :pm, :gx, '01', '2024-05-06 08:00:00', :sl, :dj, :yx)"),
         {{QStringLiteral(":zg"), employee ? employee : m_defaultEmployee},
          {QStringLiteral(":jh"), jhdm},
          {QStringLiteral(":pm"), pmdm},
          {QStringLiteral(":gx"), gxdm},
          {QStringLiteral(":sl"), sl},
          {QStringLiteral(":dj"), dj},
          {QStringLiteral(":yx"), valid}});
}
