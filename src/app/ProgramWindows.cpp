#include "ProgramWindows.h"

#include "AccountWindows.h"
#include "MasterWindows.h"
#include "PieceWorkWindows.h"
#include "PlanWindows.h"

void registerProgramWindows(WindowCatalogue& catalogue) {
    registerAccountWindows(catalogue);
    registerMasterWindows(catalogue);
    registerPlanWindows(catalogue);
    registerPieceWorkWindows(catalogue);
}
