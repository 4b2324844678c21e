/*
 * Hands the arguments after the program name to the setup command line and returns its result as
 * the exit status.
 */
#include "CommandLine.h"
#include "LocalZone.h"
#include "Messages.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char** argv) {
    ReadLocalZoneOnce();
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    ConsoleMessages messages;
    return Setup::runCommandLine(app.arguments().mid(1), out, err, messages);
}
