#pragma once

class WindowCatalogue;

// Adds the piece-work windows (entry, today's browse, correction list and
// correction of one record, review, query, re-pricing) to the catalogue.
void registerPieceWorkWindows(WindowCatalogue& catalogue);
