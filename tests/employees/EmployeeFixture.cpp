/*
 * Builds a clean program folder for employee tests: the working directory moves into it, the
 * system database opens on ADOConnection2 and the clean account set on ADOConnection1, and two
 * workshops plus one job type are inserted. The destructor closes every connection before
 * restoring the directory. exec, value and addEmployee all run on ADOConnection1.
 */
#include "EmployeeFixture.h"

#include "Installation.h"
#include "Setup.h"

#include <QDir>

EmployeeFixture::EmployeeFixture() : dm(messages, Setup::kDefaultDatabasePassword) {
    // Saved first so the destructor can put it back after the test.
    m_savedCurrent = QDir::currentPath();
    QDir::setCurrent(folder.path());
    dm.openDatabase(dm.ADOConnection2, folder.file(Installation::kSystemDatabaseFileName));
    dm.openDatabase(dm.ADOConnection1, folder.file(Setup::kCleanSetName + QStringLiteral(".mdb")));
    exec(QStringLiteral("insert into chejian(dm, mc) values('01', '裁剪车间'), ('02', '缝纫车间')"));
    exec(QStringLiteral("insert into gwgz(id, name, gx) values('1', '裁剪工', 'G7')"));
    // Setup may leave messages behind; clearing them lets tests check only their own.
    messages.clear();
}

EmployeeFixture::~EmployeeFixture() {
    dm.closeAll();
    QDir::setCurrent(m_savedCurrent);
}

void EmployeeFixture::exec(const QString& sql, const SqlParams& params) {
    DbQuery q(dm.ADOConnection1);
    ExecSql(sql, q, params);
}

QVariant EmployeeFixture::value(const QString& sql, const SqlParams& params) {
    DbQuery q(dm.ADOConnection1);
    OpenSql(sql, q, params);
    // No rows gives a null QVariant rather than an error.
    return q.isEmpty() ? QVariant() : q.value(0);
}

qint64 EmployeeFixture::addEmployee(const QString& bh, const QString& xm, const QString& workshop,
                                    const QVariant& zt) {
    // nullif turns an empty workshop into a null cjdm.
    exec(QStringLiteral("insert into zgqk(bh, xm, cjdm, zt) values(:bh, :xm, nullif(:cjdm, ''), :zt)"),
         {{QStringLiteral(":bh"), bh},
          {QStringLiteral(":xm"), xm},
          {QStringLiteral(":cjdm"), workshop},
          {QStringLiteral(":zt"), zt}});
    // The new row's xh is found again by bh, so this relies on bh picking out one employee.
    return value(QStringLiteral("select xh from zgqk where bh = :bh"), {{QStringLiteral(":bh"), bh}})
        .toLongLong();
}
