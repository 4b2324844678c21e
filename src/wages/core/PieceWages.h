#pragma once

#include "Money.h"
#include "PreparedStatement.h"
#include "WageRange.h"

class DbConnection;

// The three piece-class amounts of one employee over a range.
struct PieceWageAmounts {
    Money jjgz; // piece wage
    Money jsgz; // time wage
    Money kkjb; // deductions (negative) and overtime (positive)
    Money total() const { return jjgz + jsgz + kkjb; }
    bool operator==(const PieceWageAmounts&) const = default;
};

// Sums the unpaid work records (yxbz true) of one employee (by zgxh) whose
// work date lies in a range, straight from the record tables through their
// (zgxh, yxbz, gzrq) indexes. The statements are prepared once, so a run over
// many employees reuses them. Each record's amount is taken at four decimals
// (quantity × unit price and hours × hourly wage rounded half away from zero,
// the deduction as stored) and the amounts are added as whole ten-thousandths,
// so no sum drifts. Statements throw DbError.
class PieceWageSums {
public:
    explicit PieceWageSums(DbConnection& account);

    // The exact sums, unrounded.
    PieceWageAmounts exact(qint32 zgxh, const WageRange& range);
    // gzjs: each sum rounded by itself with RoundByMode(mode); the total is the
    // sum of the three rounded amounts.
    PieceWageAmounts gzjs(qint32 zgxh, const WageRange& range, int mode);

private:
    PreparedStatement m_piece;
    PreparedStatement m_time;
    PreparedStatement m_deduction;
};

// One computation, for a caller that needs a single employee. Throws DbError.
PieceWageAmounts gzjs(DbConnection& account, qint32 zgxh, const WageRange& range, int mode);
