#pragma once

#include "DbError.h"
#include "DbQuery.h"
#include "EmployeeSelection.h"
#include "WageRange.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class PreparedStatement;
class TDataModule1;
struct PieceWageAmounts;

// The budget rows of one budget window in the system database's gzb. Every
// budget has a key of its own, unique across the processes and users of the
// program folder, so windows never see or empty each other's rows. Rows that
// a crashed program left behind are removed when a budget is created: any
// row made more than a day earlier belongs to no open budget that still
// means anything.
class WageBudget {
public:
    using Progress = std::function<bool(int done, int total)>;

    explicit WageBudget(TDataModule1& dm);
    // Removes this budget's rows.
    ~WageBudget();
    WageBudget(const WageBudget&) = delete;
    WageBudget& operator=(const WageBudget&) = delete;

    // Empties this budget's rows only. Throws DbError.
    void ClsGzb();
    // One run: ClsGzb, then per employee (number, name and workshop as given)
    // the computation and a row (also for all-zero amounts). All rows are
    // written in one transaction of the system database. The first failure,
    // or progress returning false, leaves this budget empty and gives false.
    bool run(const QList<SelectionEntry>& employees, const WageRange& range, int mode,
             const Progress& progress = {});
    // Whether the last run was stopped through progress.
    bool cancelled() const { return m_cancelled; }
    // The database error that made the last run fail, for the window to show.
    const std::optional<DbError>& failure() const { return m_failure; }

    // The rows for the result grid, by number: bh, xm, cjdm, 计件工资, 计时工资,
    // 扣款加班, 合计.
    QString resultSql() const;
    SqlParams resultParams() const;
    const QString& key() const { return m_key; }

private:
    // The budget row of one employee through the run's prepared insert, made
    // at `made`. Throws DbError.
    void AddAGz(PreparedStatement& row, const SelectionEntry& e, const PieceWageAmounts& a,
                const QString& made);

    TDataModule1& m_dm;
    QString m_key;
    bool m_cancelled = false;
    std::optional<DbError> m_failure;
};
