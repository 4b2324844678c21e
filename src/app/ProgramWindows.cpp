/*
 * Fills one catalogue by calling the eight subsystem registration functions in turn, from the
 * account and master-data windows through to the wage windows, each adding its entries to the same
 * object.
 */
#include "ProgramWindows.h"

#include "AccountWindows.h"
#include "AttendanceWindows.h"
#include "EmployeeWindows.h"
#include "MasterWindows.h"
#include "PieceWorkWindows.h"
#include "PlanWindows.h"
#include "TimeDeductionWindows.h"
#include "WageWindows.h"

void registerProgramWindows(WindowCatalogue& catalogue) {
    registerAccountWindows(catalogue);
    registerMasterWindows(catalogue);
    registerPlanWindows(catalogue);
    registerEmployeeWindows(catalogue);
    registerTimeAndDeductionWindows(catalogue);
    registerAttendanceWindows(catalogue);
    registerPieceWorkWindows(catalogue);
    registerWageWindows(catalogue);
}
