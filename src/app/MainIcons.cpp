/*
 * Turns an icon kind into an SVG in the Qt resource tree under ":/images/main/" and renders it
 * either as a QIcon or as a square pixmap. fileName holds one case for each enumerator; its final
 * return is reached only by a value outside the enumeration, and it gives an empty name.
 */
#include "MainIcons.h"

#include <QString>

namespace MainIcons {

namespace {

// The picture's file name in resources/images/main.
const char* fileName(Kind kind) {
    switch (kind) {
    case Kind::PieceWork:
        return "piece-work";
    case Kind::TimeWork:
        return "time-work";
    case Kind::Deduction:
        return "deduction";
    case Kind::Employee:
        return "employee";
    case Kind::Budget:
        return "budget";
    case Kind::Exit:
        return "exit";
    case Kind::Settings:
        return "settings";
    case Kind::Workshop:
        return "workshop";
    case Kind::Process:
        return "process";
    case Kind::Product:
        return "product";
    case Kind::Bank:
        return "bank";
    case Kind::Job:
        return "job";
    case Kind::Place:
        return "place";
    case Kind::Department:
        return "department";
    case Kind::Operator:
        return "operator";
    case Kind::Key:
        return "key";
    case Kind::Backup:
        return "backup";
    case Kind::Restore:
        return "restore";
    case Kind::BackupSetup:
        return "backup-setup";
    case Kind::Company:
        return "company";
    case Kind::Attendance:
        return "attendance";
    case Kind::Plan:
        return "plan";
    case Kind::Entry:
        return "entry";
    case Kind::Audit:
        return "audit";
    case Kind::Print:
        return "print";
    case Kind::Recalculate:
        return "recalculate";
    case Kind::Wage:
        return "wage";
    case Kind::WageTable:
        return "wage-table";
    case Kind::Query:
        return "query";
    case Kind::Statistics:
        return "statistics";
    case Kind::Help:
        return "help";
    case Kind::About:
        return "about";
    case Kind::Web:
        return "web";
    }
    return "";
}

} // namespace

QIcon icon(Kind kind) {
    // For example, Kind::WageTable gives ":/images/main/wage-table.svg".
    return QIcon(QStringLiteral(":/images/main/%1.svg").arg(QLatin1String(fileName(kind))));
}

QPixmap pixmap(Kind kind, int size) {
    // The request is square, size by size, because the pictures are drawn for a square box; the
    // SVG is rendered for that size rather than scaled from a fixed bitmap.
    return icon(kind).pixmap(size, size);
}

} // namespace MainIcons
