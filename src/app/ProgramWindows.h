#pragma once

class WindowCatalogue;

// Adds the windows of every subsystem to the catalogue: the one list the
// program, the developer launcher and the tests open windows from.
void registerProgramWindows(WindowCatalogue& catalogue);
