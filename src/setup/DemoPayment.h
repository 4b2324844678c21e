#pragma once

#include <QString>

class Messages;

namespace Setup {

struct Options;

// Pays the demo month of the demo account set at `accountPath` as one batch
// (the wage month as its number, rounded to 元) with the payment the program
// itself makes, so that the demo holds paid rows beside this month's unpaid
// work, and makes that month's wage sheet with the piece-class wages. Books of a given size are left unpaid:
// they measure the program on exactly the work asked for. Throws SetupError when the payment fails.
void payDemoMonth(const QString& accountPath, const Options& options, Messages& messages);

} // namespace Setup
