#pragma once

#include <QString>
#include <QStringList>

// The program folder: the one given with "--home DIR", else the environment
// variable JJGZ_HOME, else the executable's folder. Absolute, with a trailing
// "/".
QString findProgramFolder(const QStringList& arguments, const QString& executableFolder);
