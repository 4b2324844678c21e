#pragma once

#include "Installation.h"

#include <QString>

class Messages;
struct AppState;

// Reads "jjgz.ini" of the program folder into the application state: the
// current account set's name and file (key absent: "None") and the database
// password (a setting; absent: the installation default). The keys without
// effect (LogOn, ClientServer, DataBaseName) are not read. A missing file is
// reported with "无法读取配置文件！" and the result is false.
bool LoadConfiguration(AppState& state, Messages& messages, QString* databasePassword,
                       const QString& fileName = Installation::kIniFileName);
