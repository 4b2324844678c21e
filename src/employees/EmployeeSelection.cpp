/*
 * Keeps one batch window's employee choice in two temporary tables of the system connection, with
 * every row tagged by a process-wide key taken at construction. Every statement goes through exec,
 * which binds the key whenever the text names :sel, and through ranOrError, which turns a DbError
 * into its text and records the error for takeProblems. prepare rebuilds the copy from the account
 * database (empty the copy, fill it by attach/insert/detach, clear the choice). The select,
 * unselect and list methods then touch only this key's rows, and the destructor deletes them.
 */
#include "EmployeeSelection.h"

#include "DbConnection.h"
#include "DbError.h"
#include "TDataModule1.h"
#include "TZg.h"

#include <atomic>

namespace {

// Keys are unique within the process, which is all temporary tables need.
std::atomic<int> g_nextKey{1};

// The placeholder every statement uses for this selection's key; exec adds its value only when a
// statement's text contains it.
const QString kKey = QStringLiteral(":sel");
// The alias under which the account file is attached for the one copying statement.
const QString kAccount = QStringLiteral("jjgz_employees");

} // namespace

// Tables are created here and again in Scbdzg; a failure here is only recorded among the problems.
EmployeeSelection::EmployeeSelection(TDataModule1& dm) : m_dm(dm), m_key(g_nextKey++) {
    ensureTables();
}

EmployeeSelection::~EmployeeSelection() {
    // The rows would go with the connection anyway; a failure here only
    // leaves them until then.
    if (!connection().isOpen())
        return;
    // The DbError is swallowed because a destructor must not throw.
    try {
        DbQuery q(connection());
        ExecSql(QStringLiteral("delete from temp.sel_xzzgb where sel = :sel"), q, listParams());
        ExecSql(QStringLiteral("delete from temp.sel_zgb where sel = :sel"), q, listParams());
    } catch (const DbError&) {
    }
}

QString EmployeeSelection::ranOrError(void (*run)(const QString&, DbQuery&, const SqlParams&),
                                      const QString& sql, DbQuery& q, const SqlParams& params) {
    try {
        run(sql, q, params);
        return kSuccess;
    } catch (const DbError& e) {
        q.close();
        m_problems << e;
        return e.text();
    }
}

DbConnection& EmployeeSelection::connection() const {
    return m_dm.ADOConnection2;
}

SqlParams EmployeeSelection::listParams() const {
    return {{kKey, m_key}};
}

QString EmployeeSelection::exec(const QString& sql, const SqlParams& params) {
    DbQuery q(connection());
    SqlParams all = params;
    // Statements without :sel (attach, detach) run with only the values given, e.g. "detach
    // database jjgz_employees" runs with an empty list.
    if (sql.contains(kKey))
        all.append(listParams());
    return ranOrError(&ExecSql, sql, q, all);
}

bool EmployeeSelection::ensureTables() {
    // The selected rows number themselves (xh) in the order chosen.
    const QStringList statements{
        QStringLiteral("create temp table if not exists sel_zgb "
                       "(sel integer not null, bh text, xm text, cjdm text, xb text)"),
        QStringLiteral("create index if not exists temp.sel_zgb_key on sel_zgb (sel, bh)"),
        QStringLiteral(
            "create temp table if not exists sel_xzzgb "
            "(xh integer primary key autoincrement, sel integer not null, bh text, xm text, cjdm text)"),
        QStringLiteral("create index if not exists temp.sel_xzzgb_key on sel_xzzgb (sel, bh)"),
    };
    // Each statement gets a fresh query, and the first failure returns false, so the tables after
    // it are not created on this pass.
    for (const QString& sql : statements) {
        DbQuery q(connection());
        if (ranOrError(&ExecSql, sql, q, {}) != kSuccess)
            return false;
    }
    return true;
}

bool EmployeeSelection::prepare(bool stopAtFailure) {
    // Without stopAtFailure every later step still runs after a failure and the result is false if
    // any step failed; with it, a failed Scbdzg returns before the copy is touched.
    bool ok = Scbdzg();
    if (!ok && stopAtFailure)
        return false;
    // Zjzgdbd is called on its own line so it runs even when ok is already false; "ok &&
    // Zjzgdbd()" would skip it.
    const bool filled = Zjzgdbd();
    ok = ok && filled;
    if (!ok && stopAtFailure)
        return false;
    const bool emptied = Scyxzzg();
    return ok && emptied;
}

bool EmployeeSelection::Scbdzg() {
    // A connection opened again since (another account set) lost its
    // temporary tables.
    if (!ensureTables())
        return false;
    return exec(QStringLiteral("delete from temp.sel_zgb where sel = :sel")) == kSuccess;
}

bool EmployeeSelection::Zjzgdbd() {
    // The account database is attached to the system connection for the one
    // statement that copies its employees. A null status is not "not 离职",
    // so such an employee is not copied.
    const QString file = m_dm.ADOConnection1.path();
    // If the attach fails, nothing is copied or detached.
    if (exec(QStringLiteral("attach database :file as ") + kAccount, {{QStringLiteral(":file"), file}}) !=
        kSuccess)
        return false;
    const QString copied =
        exec(QStringLiteral(
                 "insert into temp.sel_zgb (sel, bh, xm, cjdm, xb) select :sel, bh, xm, cjdm, xb from ") +
                 kAccount + QStringLiteral(".zgqk where zt <> :left"),
             {{QStringLiteral(":left"), QStringLiteral("离职")}});
    // Detach runs even after a failed insert, so the alias does not stay attached to the system
    // connection for the next prepare.
    const QString detached = exec(QStringLiteral("detach database ") + kAccount);
    return copied == kSuccess && detached == kSuccess;
}

bool EmployeeSelection::Scyxzzg() {
    return exec(QStringLiteral("delete from temp.sel_xzzgb where sel = :sel")) == kSuccess;
}

void EmployeeSelection::xzzg(const QString& bh, const QString& xm, const QString& cjdm) {
    // The not-exists guard keeps one row per number within this key; the autoincrement xh records
    // the order in which employees were chosen.
    exec(QStringLiteral("insert into temp.sel_xzzgb (sel, bh, xm, cjdm) select :sel, :bh, :xm, :cjdm "
                        "where not exists (select 1 from temp.sel_xzzgb where sel = :sel and bh = :bh)"),
         {{QStringLiteral(":bh"), bh}, {QStringLiteral(":xm"), xm}, {QStringLiteral(":cjdm"), cjdm}});
}

void EmployeeSelection::xzzg(const TZg& employee) {
    xzzg(employee.fbh, employee.fxm, employee.fcjdm);
}

void EmployeeSelection::xzqbzg() {
    if (!Scyxzzg())
        return;
    // Clearing first and then copying in rowid order selects every employee exactly once, numbered
    // in the copy's order.
    exec(QStringLiteral("insert into temp.sel_xzzgb (sel, bh, xm, cjdm) "
                        "select sel, bh, xm, cjdm from temp.sel_zgb where sel = :sel order by rowid"));
}

void EmployeeSelection::xzcj(const QString& cjdm) {
    const SqlParams workshop{{QStringLiteral(":cjdm"), cjdm}};
    // Only this workshop's rows are replaced; a failed delete stops here, so the insert cannot add
    // duplicates.
    if (exec(QStringLiteral("delete from temp.sel_xzzgb where sel = :sel and cjdm = :cjdm"), workshop) !=
        kSuccess)
        return;
    exec(QStringLiteral("insert into temp.sel_xzzgb (sel, bh, xm, cjdm) "
                        "select sel, bh, xm, cjdm from temp.sel_zgb where sel = :sel and cjdm = :cjdm "
                        "order by rowid"),
         workshop);
}

void EmployeeSelection::unselect(const QString& bh) {
    exec(QStringLiteral("delete from temp.sel_xzzgb where sel = :sel and bh = :bh"),
         {{QStringLiteral(":bh"), bh}});
}

// A failed query gives false, the same answer as for a selected or unknown number; the error sits
// in the problems.
bool EmployeeSelection::isUnselected(const QString& bh) {
    DbQuery q(connection());
    SqlParams params = listParams();
    params.append({QStringLiteral(":bh"), bh});
    if (ranOrError(&OpenSql,
                   QStringLiteral("select count(*) from (") + unselectedSql() +
                       QStringLiteral(") where bh = :bh"),
                   q, params) != kSuccess)
        return false;
    return q.asInt(0) > 0;
}

QList<SelectionEntry> EmployeeSelection::selected() {
    DbQuery q(connection());
    // OpenSql is called directly here, so a DbError reaches the caller and is not recorded in the
    // problems.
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
    return QStringLiteral("select bh, xm, xb, cjdm from temp.sel_zgb where sel = :sel and bh not in "
                          "(select bh from temp.sel_xzzgb where sel = :sel and bh is not null) order by bh");
}

QString EmployeeSelection::selectedSql() const {
    // xh is unique within the table, so xm never decides the order between two rows.
    return QStringLiteral("select bh, xm, cjdm from temp.sel_xzzgb where sel = :sel order by cjdm, xh, xm");
}
