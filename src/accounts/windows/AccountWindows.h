#pragma once

class WindowCatalogue;

// Adds the windows of operators, departments, permissions and the password
// change to the catalogue.
void registerAccountWindows(WindowCatalogue& catalogue);
