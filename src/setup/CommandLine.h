#pragma once

#include "Setup.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

class Messages;

namespace Setup {

// What the command line asks for.
struct Command {
    bool help = false;
    QString dir;
    Options options;
    // --db-password was given; otherwise the run chooses the password with
    // databasePasswordFor.
    bool passwordGiven = false;
};

// Parses the arguments that follow the program name. Returns an empty text
// on success, otherwise what is wrong with them.
QString parseArguments(const QStringList& arguments, Command& command);

QString usage();

// Runs the tool: 0 done, 1 the installation failed or was refused,
// 2 bad arguments. Progress and errors go to `err`, the usage to `out`.
int runCommandLine(const QStringList& arguments, QTextStream& out, QTextStream& err, Messages& messages);

} // namespace Setup
