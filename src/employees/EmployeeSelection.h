#pragma once

#include "DbError.h"
#include "DbQuery.h"

#include <QList>
#include <QString>

#include <utility>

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
// never see or change each other's choice. The rows live in temporary tables
// of the system connection: nothing is written to the file, other users of
// the program folder are not disturbed, and a selection ends with its window
// (or at the latest with the connection).
//
// The operations keep the names the batch windows know them by. Statements
// that fail are kept, in order, for the window to show (takeProblems).
class EmployeeSelection {
public:
    explicit EmployeeSelection(TDataModule1& dm);
    ~EmployeeSelection();
    EmployeeSelection(const EmployeeSelection&) = delete;
    EmployeeSelection& operator=(const EmployeeSelection&) = delete;

    // Scbdzg, Zjzgdbd and Scyxzzg in this order. With stopAtFailure the
    // first failing step ends it. True when all three succeeded.
    bool prepare(bool stopAtFailure);

    // Empties the employee copy.
    bool Scbdzg();
    // Fills the copy with every employee whose status is set and not "离职",
    // in one statement over the account database.
    bool Zjzgdbd();
    // Empties the selection.
    bool Scyxzzg();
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

    // The statements' failures since the last call; clears the list.
    QList<DbError> takeProblems() { return std::exchange(m_problems, {}); }

private:
    // kSuccess when the statement ran, else the error's text (the error is
    // kept in the problems).
    QString ranOrError(void (*run)(const QString&, DbQuery&, const SqlParams&), const QString& sql,
                       DbQuery& q, const SqlParams& params);

    bool ensureTables();
    QString exec(const QString& sql, const SqlParams& params = {});

    TDataModule1& m_dm;
    int m_key;
    QList<DbError> m_problems;
};
