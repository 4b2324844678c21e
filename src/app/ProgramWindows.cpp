#include "ProgramWindows.h"

#include "AccountWindows.h"
#include "MasterWindows.h"

void registerProgramWindows(WindowCatalogue& catalogue) {
    registerAccountWindows(catalogue);
    registerMasterWindows(catalogue);
}
