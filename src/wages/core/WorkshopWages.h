#pragma once

#include "Money.h"
#include "WageRange.h"

#include <QString>

class DbConnection;

// The totals of one workshop's unpaid records in a range, by the workshop code
// stored on each record, unrounded and summed like the employees' amounts (so
// a workshop's total is the sum of its records' amounts to the
// ten-thousandth). A failing statement gives kWorkshopTotalFailed; nothing
// is shown.
inline constexpr Money kWorkshopTotalFailed = Money::fromUnits(-Money::kScale); // -1
Money GetJjgz(DbConnection& account, const QString& cjdm, const WageRange& range);
Money GetJsgz(DbConnection& account, const QString& cjdm, const WageRange& range);
Money GetKkjb(DbConnection& account, const QString& cjdm, const WageRange& range);
