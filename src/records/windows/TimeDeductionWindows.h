#pragma once

class WindowCatalogue;

// The time-work and deduction/overtime windows.
void registerTimeAndDeductionWindows(WindowCatalogue& catalogue);
