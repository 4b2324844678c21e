#include "ProgramWindows.h"

#include "MasterWindows.h"

void registerProgramWindows(WindowCatalogue& catalogue) {
    registerMasterWindows(catalogue);
}
