/*
 * Sets up each master-data test on a fresh clean account set, with the master windows registered
 * in the fixture's catalogue. It adds SQL helpers that take UTF-8 text, and a fixed sample data
 * set that the look-up and reference-list tests read.
 */
#include "MasterFixture.h"

#include "DbQuery.h"
#include "MasterWindows.h"
#include "Setup.h"

#include <QDir>

MasterFixture::MasterFixture() : BooksFixture(Books::clean()) {
    registerMasterWindows(catalogue);
}

void MasterFixture::exec(const char* sql, const SqlParams& params) {
    BooksFixture::exec(QString::fromUtf8(sql), params);
}

qint64 MasterFixture::scalar(const char* sql, const SqlParams& params) {
    return value(QString::fromUtf8(sql), params).toLongLong();
}

void MasterFixture::addSampleData() {
    exec("insert into chejian(dm, mc) values('01', '裁剪车间'), ('02', '缝纫车间')");
    exec("insert into workproc(id, name, ckdj) values('G1', '裁剪', 0.35), ('G2', '缝合', 1.2)");
    // 'P''2' is the SQL-escaped quote, so the stored code is P'2, the quoted code the tests look
    // up.
    exec("insert into pinming(dm, mc, jldw) values('P1', '衬衫', '件'), ('P''2', '裤子', '条')");
    exec("insert into pmgx(pmdm, gxdm, gxmc, dj, mrbzgzl) values('P1', 'G1', '裁剪', 0.4, 300), "
         "('P1', 'G2', '缝合', 1.25, 100)");
    exec("insert into bank(id, name) values('B1', '测试银行')");
    exec("insert into jg(id, name) values('J1', '测试')");
    exec("insert into zgqk(bh, xm, cjdm, bank, jg) values('0001', '张三', '01', 'B1', 'J1')");
    exec("insert into jjgzl(zgxh, pmdm, gxdm, cjdm, gzrq, sl, dj) "
         "values((select xh from zgqk where bh='0001'), 'P1', 'G1', '01', '2024-05-06 08:00:00', 10, 0.4)");
}
