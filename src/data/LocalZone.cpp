/*
 * Sets TZ to ":/etc/localtime" only when TZ is unset and that file exists, then reloads the zone.
 */
#include "LocalZone.h"

#include <QFileInfo>
#include <QtGlobal>

#include <ctime>

void ReadLocalZoneOnce() {
    if (qEnvironmentVariableIsSet("TZ") || !QFileInfo::exists(QStringLiteral("/etc/localtime")))
        return;
    qputenv("TZ", ":/etc/localtime");
    tzset();
}
