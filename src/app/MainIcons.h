#pragma once

#include <QIcon>

// The main window's images for menus, the tool bar and the navigation bar:
// SVG pictures compiled into the program (resources/images/main), so they
// stay sharp at every size.
namespace MainIcons {

enum class Kind {
    PieceWork,   // clipboard with a pencil
    TimeWork,    // clock
    Deduction,   // coins with plus and minus
    Employee,    // person card
    Budget,      // calculator
    Exit,        // door with an arrow
    Settings,    // gear
    Workshop,    // factory
    Process,     // wrench
    Product,     // parcel
    Bank,        // columned building
    Job,         // briefcase
    Place,       // map pin
    Department,  // group of people
    Operator,    // person at a screen
    Key,         // key
    Backup,      // disk
    Restore,     // disk with a turning arrow
    BackupSetup, // disk with a gear
    Company,     // office tower
    Attendance,  // calendar
    Plan,        // calendar with a tick
    Entry,       // form with a pencil
    Audit,       // form with a tick
    Print,       // printer
    Recalculate, // turning arrows
    Wage,        // coin with the yuan sign
    WageTable,   // sheet with a grid
    Query,       // magnifier
    Statistics,  // bar chart
    Help,        // question mark
    About,       // information mark
    Web,         // globe
};

QIcon icon(Kind kind);
// The image at an exact size, for the client area and the about box.
QPixmap pixmap(Kind kind, int size);

} // namespace MainIcons
