#pragma once

class WindowCatalogue;

// Adds the employee windows to the program's catalogue.
void registerEmployeeWindows(WindowCatalogue& catalogue);
