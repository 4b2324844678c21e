/*
 * Gives employee tests a clean book from BooksFixture with workshops 01 and 02 and one job type,
 * then clears setup messages so tests see only their own. addEmployee inserts by number, stores an
 * empty workshop as null, and reads back the internal xh by that number.
 */
#include "EmployeeFixture.h"

#include "Installation.h"
#include "Setup.h"

#include <QDir>

EmployeeFixture::EmployeeFixture() : BooksFixture(Books::clean(true)) {
    exec(QStringLiteral("insert into chejian(dm, mc) values('01', '裁剪车间'), ('02', '缝纫车间')"));
    exec(QStringLiteral("insert into gwgz(id, name, gx) values('1', '裁剪工', 'G7')"));
    messages.clear();
}

qint64 EmployeeFixture::addEmployee(const QString& bh, const QString& xm, const QString& workshop,
                                    const QVariant& zt) {
    exec(QStringLiteral("insert into zgqk(bh, xm, cjdm, zt) values(:bh, :xm, nullif(:cjdm, ''), :zt)"),
         {{QStringLiteral(":bh"), bh},
          {QStringLiteral(":xm"), xm},
          {QStringLiteral(":cjdm"), workshop},
          {QStringLiteral(":zt"), zt}});
    return value(QStringLiteral("select xh from zgqk where bh = :bh"), {{QStringLiteral(":bh"), bh}})
        .toLongLong();
}
