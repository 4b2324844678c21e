/*
 * Rounds an entered sum to four decimals, then to a whole number with halves going to even.
 */
#include "PlanQuantity.h"

#include <cmath>

double RoundEnteredQuantity(double sum) {
    const double fourDecimals = std::round(sum * 10000.0) / 10000.0;
    const double whole = std::floor(fourDecimals);
    const double fraction = fourDecimals - whole;
    if (fraction > 0.5)
        return whole + 1;
    if (fraction < 0.5)
        return whole;
    // At an exact half, 2.5 gives 2 and 3.5 gives 4.
    return std::fmod(whole, 2.0) == 0 ? whole : whole + 1;
}
