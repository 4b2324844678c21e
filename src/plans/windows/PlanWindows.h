#pragma once

class WindowCatalogue;

// Adds the plan windows (making, maintenance, query, the work cross-table)
// to the catalogue.
void registerPlanWindows(WindowCatalogue& catalogue);
