#pragma once

class WindowCatalogue;

// The piece-class wage windows: the payment (after the month dialog) and the
// budget.
void registerWageWindows(WindowCatalogue& catalogue);
