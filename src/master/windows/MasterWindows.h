#pragma once

class WindowCatalogue;

// Adds the windows of the master data (workshops, processes, products,
// reference lists, company profile) to the catalogue.
void registerMasterWindows(WindowCatalogue& catalogue);
