#include "EmployeeSelection.h"

#include "DbConnection.h"
#include "DbError.h"
#include "SqlDialect.h"
#include "TDataModule1.h"
#include "TZg.h"

#include <atomic>

namespace {

// Keys are unique within the process, which is all work tables need.
std::atomic<int> g_nextKey{1};

const QString kKey = QStringLiteral(":sel");
const QString kCopy = QStringLiteral("sel_zgb");
const QString kChosen = QStringLiteral("sel_xzzgb");

} // namespace

EmployeeSelection::EmployeeSelection(TDataModule1& dm) : m_dm(dm), m_key(g_nextKey++) {
    try {
        ensureTables();
    } catch (const DbError&) {
        // Made again by the first operation, which then reports the failure.
    }
}

EmployeeSelection::~EmployeeSelection() {
    // The rows would go with the connection anyway; a failure here only
    // leaves them until then.
    if (!connection().isOpen())
        return;
    try {
        exec(QStringLiteral("delete from {xzzgb} where sel = :sel"));
        exec(QStringLiteral("delete from {zgb} where sel = :sel"));
    } catch (const DbError&) {
    }
}

DbConnection& EmployeeSelection::connection() const {
    return m_dm.ADOConnection2;
}

SqlParams EmployeeSelection::listParams() const {
    return {{kKey, m_key}};
}

QString EmployeeSelection::withTables(QString sql) const {
    const SqlDialect& dialect = connection().dialect();
    return sql.replace(QStringLiteral("{zgb}"), dialect.workTable(kCopy))
        .replace(QStringLiteral("{xzzgb}"), dialect.workTable(kChosen));
}

void EmployeeSelection::exec(const QString& sql, const SqlParams& params) {
    DbQuery q(connection());
    SqlParams all = params;
    if (sql.contains(kKey))
        all.append(listParams());
    ExecSql(withTables(sql), q, all);
}

void EmployeeSelection::ensureTables() {
    // The copy keeps the employees' own order (xh); the selected rows number
    // themselves (xh) in the order chosen.
    const SqlDialect& dialect = connection().dialect();
    QStringList statements =
        dialect.createWorkTable(kCopy,
                                QStringLiteral("sel integer not null, xh integer not null, bh text, "
                                               "xm text, cjdm text, xb text"),
                                {{QStringLiteral("sel"), QStringLiteral("bh")}});
    statements << dialect.createWorkTable(kChosen,
                                          QStringLiteral("xh integer primary key autoincrement, sel integer "
                                                         "not null, bh text, xm text, cjdm text"),
                                          {{QStringLiteral("sel"), QStringLiteral("bh")}});
    for (const QString& sql : statements) {
        DbQuery q(connection());
        ExecSql(sql, q);
    }
}

void EmployeeSelection::prepare() {
    Scbdzg();
    Zjzgdbd();
    Scyxzzg();
}

void EmployeeSelection::Scbdzg() {
    // A connection opened again since (another program folder's system
    // database) lost its work tables.
    ensureTables();
    exec(QStringLiteral("delete from {zgb} where sel = :sel"));
}

void EmployeeSelection::Zjzgdbd() {
    // The account database may live on another engine than the system
    // database; the dialect copies across as well as the engines allow. A
    // null status is not "not 离职", so such an employee is not copied.
    connection().dialect().copyAcross(
        m_dm.ADOConnection1,
        QStringLiteral("select :sel, xh, bh, xm, cjdm, xb from zgqk where zt <> :left order by xh"),
        {{kKey, m_key}, {QStringLiteral(":left"), QStringLiteral("离职")}}, connection(),
        connection().dialect().workTable(kCopy),
        {QStringLiteral("sel"), QStringLiteral("xh"), QStringLiteral("bh"), QStringLiteral("xm"),
         QStringLiteral("cjdm"), QStringLiteral("xb")});
}

void EmployeeSelection::Scyxzzg() {
    exec(QStringLiteral("delete from {xzzgb} where sel = :sel"));
}

void EmployeeSelection::xzzg(const QString& bh, const QString& xm, const QString& cjdm) {
    exec(QStringLiteral("insert into {xzzgb} (sel, bh, xm, cjdm) select :sel, :bh, :xm, :cjdm "
                        "where not exists (select 1 from {xzzgb} where sel = :sel and bh = :bh)"),
         {{QStringLiteral(":bh"), bh}, {QStringLiteral(":xm"), xm}, {QStringLiteral(":cjdm"), cjdm}});
}

void EmployeeSelection::xzzg(const TZg& employee) {
    xzzg(employee.fbh, employee.fxm, employee.fcjdm);
}

void EmployeeSelection::xzqbzg() {
    Scyxzzg();
    exec(QStringLiteral("insert into {xzzgb} (sel, bh, xm, cjdm) "
                        "select sel, bh, xm, cjdm from {zgb} where sel = :sel order by xh"));
}

void EmployeeSelection::xzcj(const QString& cjdm) {
    const SqlParams workshop{{QStringLiteral(":cjdm"), cjdm}};
    exec(QStringLiteral("delete from {xzzgb} where sel = :sel and cjdm = :cjdm"), workshop);
    exec(QStringLiteral("insert into {xzzgb} (sel, bh, xm, cjdm) "
                        "select sel, bh, xm, cjdm from {zgb} where sel = :sel and cjdm = :cjdm order by xh"),
         workshop);
}

void EmployeeSelection::unselect(const QString& bh) {
    exec(QStringLiteral("delete from {xzzgb} where sel = :sel and bh = :bh"), {{QStringLiteral(":bh"), bh}});
}

bool EmployeeSelection::isUnselected(const QString& bh) {
    DbQuery q(connection());
    SqlParams params = listParams();
    params.append({QStringLiteral(":bh"), bh});
    OpenSql(QStringLiteral("select count(*) from (") + unselectedSql() + QStringLiteral(") u where bh = :bh"),
            q, params);
    return q.asInt(0) > 0;
}

QList<SelectionEntry> EmployeeSelection::selected() {
    DbQuery q(connection());
    OpenSql(selectedSql(), q, listParams());
    QList<SelectionEntry> rows;
    rows.reserve(q.recordCount());
    for (q.first(); !q.eof(); q.next())
        rows.append({q.asString(0), q.asString(1), q.asString(2)});
    return rows;
}

QString EmployeeSelection::unselectedSql() const {
    // Null numbers are skipped in the subquery: one would make every
    // "not in" unknown and empty the list.
    return withTables(
        QStringLiteral("select bh, xm, xb, cjdm from {zgb} where sel = :sel and bh not in "
                       "(select bh from {xzzgb} where sel = :sel and bh is not null) order by bh"));
}

QString EmployeeSelection::selectedSql() const {
    return withTables(
        QStringLiteral("select bh, xm, cjdm from {xzzgb} where sel = :sel order by cjdm, xh, xm"));
}
