#pragma once

class WindowCatalogue;

// The attendance window under its action.
void registerAttendanceWindows(WindowCatalogue& catalogue);
