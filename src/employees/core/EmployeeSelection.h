#pragma once

#include "DbQuery.h"

#include <QList>
#include <QString>

class DbConnection;
class TDataModule1;
class TZg;

// An employee as the selection lists hold one.
struct SelectionEntry {
    QString bh;
    QString xm;
    QString cjdm;
    bool operator==(const SelectionEntry&) const = default;
};

// The employee selection of one batch window: a copy of the employees who
// have not left, and the employees chosen from it for the batch. Every
// selection has a key of its own, so batch windows open at the same time
// never see or change each other's choice. The rows live in work tables of
// the system connection (see SqlDialect::workTable): nothing is written to a
// file, other users of the program folder are not disturbed, and a selection
// ends with its window (or at the latest with the connection). The system
// connection keeps them apart from the account connection, whose long write
// transactions (a payment) must not disturb the lists a window is reading.
//
// The operations keep the names the batch windows know them by. A statement
// that fails throws DbError; the windows say so.
class EmployeeSelection {
public:
    explicit EmployeeSelection(TDataModule1& dm);
    ~EmployeeSelection();
    EmployeeSelection(const EmployeeSelection&) = delete;
    EmployeeSelection& operator=(const EmployeeSelection&) = delete;

    // Scbdzg, Zjzgdbd and Scyxzzg in this order.
    void prepare();

    // Empties the employee copy.
    void Scbdzg();
    // Fills the copy with every employee of the account database whose
    // status is set and not "离职", in one transaction.
    void Zjzgdbd();
    // Empties the selection.
    void Scyxzzg();
    // Selects one employee (as given; a number already selected is not
    // selected twice).
    void xzzg(const QString& bh, const QString& xm, const QString& cjdm);
    void xzzg(const TZg& employee);
    // Selects every employee of the copy, each once.
    void xzqbzg();
    // Selects none.
    void qbx() { Scyxzzg(); }
    // Selects every employee of the copy in workshop `cjdm`, each once; the
    // other workshops' choice stays.
    void xzcj(const QString& cjdm);
    // Takes one employee out of the selection.
    void unselect(const QString& bh);

    // Whether `bh` is in the copy and not selected.
    bool isUnselected(const QString& bh);
    // The selection in the order the batch works through it: grouped by
    // workshop code, then in the order chosen, then by name. Throws DbError.
    QList<SelectionEntry> selected();

    // The two lists as statements with their values, for the grids: the
    // employees still to choose by number (bh, xm, xb, cjdm), and the
    // selection in batch order (bh, xm, cjdm).
    QString unselectedSql() const;
    QString selectedSql() const;
    SqlParams listParams() const;
    DbConnection& connection() const;
    int key() const { return m_key; }

private:
    void ensureTables();
    void exec(const QString& sql, const SqlParams& params = {});
    // The statement with the work tables' names in place of {zgb} and {xzzgb}.
    QString withTables(QString sql) const;

    TDataModule1& m_dm;
    int m_key;
};
