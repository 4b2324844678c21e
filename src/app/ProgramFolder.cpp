/*
 * Takes the first "--home" argument unless it is the last argument or empty, then falls back in
 * turn. A relative folder is resolved against the current directory.
 */
#include "ProgramFolder.h"

#include <QDir>

QString findProgramFolder(const QStringList& arguments, const QString& executableFolder) {
    QString folder;
    const int at = arguments.indexOf(QStringLiteral("--home"));
    if (at >= 0 && at + 1 < arguments.size())
        folder = arguments.at(at + 1);
    if (folder.isEmpty())
        folder = qEnvironmentVariable("JJGZ_HOME");
    if (folder.isEmpty())
        folder = executableFolder;
    return QDir(folder).absolutePath() + QLatin1Char('/');
}
