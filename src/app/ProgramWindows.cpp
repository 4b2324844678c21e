#include "ProgramWindows.h"

#include "MasterWindows.h"
#include "PlanWindows.h"

void registerProgramWindows(WindowCatalogue& catalogue) {
    registerMasterWindows(catalogue);
    registerPlanWindows(catalogue);
}
