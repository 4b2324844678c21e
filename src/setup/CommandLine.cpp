/*
 * Reads the setup tool's arguments into a Command, then runs the install or prints the usage and
 * maps the outcome to an exit status. parseArguments walks the arguments once. Flags are matched
 * by exact text; each valued option goes through optionValue, which may move the index past a
 * separate value. Anything else starting with '-' is refused, and any other text becomes the
 * program folder. runCommandLine chooses the database password only when none was given, and
 * writes timed progress lines to `err` while layOutProgramFolder runs.
 */
#include "CommandLine.h"

#include "DbError.h"

#include <QElapsedTimer>

namespace Setup {

namespace {

// Upper bounds checked by parseArguments; a number outside 1..kMaxEmployees or 0..kMaxPieceRecords
// is reported as bad arguments, not clamped.
constexpr int kMaxEmployees = 100000;
constexpr qint64 kMaxPieceRecords = 100000000;

// Reads the value of an option given as "--name value" or "--name=value".
bool optionValue(const QStringList& arguments, int& i, const QString& name, QString& value, bool& matched) {
    // `matched` tells the caller whether this argument named the option; the return value is false
    // only when it did and no value follows. An argument that is not this option returns true with
    // matched false, so the caller goes on to try the next option.
    const QString& argument = arguments[i];
    matched = false;
    if (argument == name) {
        matched = true;
        // "--name" as the last argument has no value to take, e.g. "jjgz-setup DIR --employees".
        if (i + 1 >= arguments.size())
            return false;
        // Advances the caller's index past the value, so the loop in parseArguments does not read
        // the value again as a folder or an option.
        value = arguments[++i];
        return true;
    }
    // The '=' is part of the prefix, so "--employeesX" does not match "--employees". "--name="
    // yields an empty value, which the caller then checks.
    if (argument.startsWith(name + QLatin1Char('='))) {
        matched = true;
        value = argument.mid(name.size() + 1);
        return true;
    }
    return true;
}

} // namespace

QString usage() {
    return QStringLiteral(
        "用法 Usage: jjgz-setup [选项 options] DIR\n"
        "\n"
        "在 DIR 中建立程序目录：jjgz.ini、系统数据库 db.mdb 和标准帐套（标准.mdb）。\n"
        "Lays out the program folder DIR: jjgz.ini, the system database db.mdb and\n"
        "the clean account set 标准 (标准.mdb).\n"
        "\n"
        "选项 Options:\n"
        "  --demo                 同时建立演示帐套（演示.mdb）并设为当前帐套\n"
        "                         also make the demo account set and make it current\n"
        "  --employees N          演示帐套的职工人数（默认 60）\n"
        "                         employees in the demo (default 60)\n"
        "  --piece-records M      演示帐套的计件工作量记录数；计时和扣款加班记录各为其十分之一\n"
        "                         piece-work records in the demo; time-work and\n"
        "                         deduction records are a tenth of it each\n"
        "                         (default: one month of work)\n"
        "  --db-password P        数据库密码（默认：新安装随机生成一个；与 --force 一起时沿用\n"
        "                         原 jjgz.ini 中的密码），写入 jjgz.ini\n"
        "                         the database password, written into jjgz.ini (default:\n"
        "                         a fresh random one; with --force, the one jjgz.ini has)\n"
        "  --plans P              演示帐套的生产计划数，每个计划3至8种产品（默认每月3个）\n"
        "                         production plans in the demo, of 3 to 8 products\n"
        "                         each (default: three a month)\n"
        "  --group NAME           让用户组 NAME 的成员共用本安装（目录 2770，文件 0660）；\n"
        "                         默认只有安装者本人可以读写（目录 0700，文件 0600）\n"
        "                         share the installation with the members of group NAME\n"
        "                         (folders 2770, files 0660); by default only the\n"
        "                         installing user may read it (folders 0700, files 0600)\n"
        "  --force                覆盖已有的 jjgz.ini 和数据库文件\n"
        "                         replace an existing installation's files\n"
        "  -h, --help             显示本说明 show this help\n"
        "\n"
        "操作员 Operators: 系统管理员 (no password); in the demo also 王丽, password 1234.\n"
        "Exit status: 0 done, 1 failed or refused, 2 bad arguments.\n");
}

// Stops at the first problem and returns its text; `command` may be partly filled by then.
// Valueless flags are tested first, then each valued option in turn, then folder text.
QString parseArguments(const QStringList& arguments, Command& command) {
    bool employeesGiven = false;
    bool recordsGiven = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QStringLiteral("-h") || argument == QStringLiteral("--help")) {
            command.help = true;
            continue;
        }
        if (argument == QStringLiteral("--demo")) {
            command.options.demo = true;
            continue;
        }
        if (argument == QStringLiteral("--force")) {
            command.options.force = true;
            continue;
        }
        // `value` and `matched` are reused by every optionValue call below; each call resets
        // matched before the caller tests it.
        QString value;
        bool matched = false;
        if (!optionValue(arguments, i, QStringLiteral("--employees"), value, matched))
            return QStringLiteral("--employees needs a number");
        if (matched) {
            bool ok = false;
            const int n = value.toInt(&ok);
            if (!ok || n < 1 || n > kMaxEmployees)
                return QStringLiteral("--employees needs a whole number from 1 to %1, not '%2'")
                    .arg(kMaxEmployees)
                    .arg(value);
            command.options.employees = n;
            employeesGiven = true;
            continue;
        }
        if (!optionValue(arguments, i, QStringLiteral("--db-password"), value, matched))
            return QStringLiteral("--db-password needs a password");
        if (matched) {
            if (const QString problem = databasePasswordProblem(value); !problem.isEmpty())
                return QStringLiteral("--db-password: ") + problem;
            command.options.databasePassword = value;
            command.passwordGiven = true;
            continue;
        }
        if (!optionValue(arguments, i, QStringLiteral("--group"), value, matched))
            return QStringLiteral("--group needs a group name");
        if (matched) {
            command.options.group = value;
            continue;
        }
        if (!optionValue(arguments, i, QStringLiteral("--piece-records"), value, matched))
            return QStringLiteral("--piece-records needs a number");
        if (matched) {
            bool ok = false;
            // Read as 64 bits because the upper bound of 100000000 is checked after conversion; 0
            // is accepted and asks for a demo with no piece-work records.
            const qint64 m = value.toLongLong(&ok);
            if (!ok || m < 0 || m > kMaxPieceRecords)
                return QStringLiteral("--piece-records needs a whole number from 0 to %1, not '%2'")
                    .arg(kMaxPieceRecords)
                    .arg(value);
            command.options.pieceRecords = m;
            recordsGiven = true;
            continue;
        }
        if (!optionValue(arguments, i, QStringLiteral("--plans"), value, matched))
            return QStringLiteral("--plans needs a number");
        if (matched) {
            bool ok = false;
            const int n = value.toInt(&ok);
            if (!ok || n < 1 || n > 100000)
                return QStringLiteral("--plans needs a whole number from 1 to 100000, not '%1'").arg(value);
            command.options.plans = n;
            // --plans also counts as sizing the demo, so it too needs --demo.
            recordsGiven = true;
            continue;
        }
        // A lone "-" is longer than nothing but not than one character, so it is taken as the
        // folder name rather than as an unknown option.
        if (argument.startsWith(QLatin1Char('-')) && argument.size() > 1)
            return QStringLiteral("unknown option '%1'").arg(argument);
        if (!command.dir.isEmpty())
            return QStringLiteral("only one program folder may be given, not '%1' and '%2'")
                .arg(command.dir, argument);
        command.dir = argument;
    }
    // Help wins over every later check, so "--help" alone, or with --employees but no --demo or
    // folder, still prints the usage and exits 0.
    if (command.help)
        return {};
    // The sizing options only shape the demo set, so giving one without --demo is refused instead
    // of silently ignored.
    if ((employeesGiven || recordsGiven) && !command.options.demo)
        return QStringLiteral("--employees, --piece-records and --plans size the demo; add --demo");
    if (command.dir.isEmpty())
        return QStringLiteral("no program folder given");
    return {};
}

// Status 2 for any parse problem, 0 for help or success, 1 when layOutProgramFolder throws
// SetupError or DbError; other exceptions are not caught here.
int runCommandLine(const QStringList& arguments, QTextStream& out, QTextStream& err, Messages& messages) {
    Command command;
    const QString problem = parseArguments(arguments, command);
    if (!problem.isEmpty()) {
        err << "jjgz-setup: " << problem << "\n"
            << "Try 'jjgz-setup --help'.\n";
        err.flush();
        return 2;
    }
    if (command.help) {
        out << usage();
        out.flush();
        return 0;
    }
    QElapsedTimer timer;
    timer.start();
    // The lambda holds `err` and `timer` by reference, so it is valid only while this call runs,
    // which covers layOutProgramFolder. Elapsed milliseconds are shown in seconds with one
    // decimal, e.g. 12345 ms prints " (12.3 s)".
    command.options.progress = [&](const QString& text) {
        err << "jjgz-setup: " << text << QStringLiteral(" (%1 s)").arg(timer.elapsed() / 1000.0, 0, 'f', 1)
            << "\n";
        err.flush();
    };
    // Chosen after parsing and before any file is written; with --force, databasePasswordFor is
    // told to keep the password the existing jjgz.ini holds.
    if (!command.passwordGiven)
        command.options.databasePassword = databasePasswordFor(command.dir, command.options.force);
    try {
        layOutProgramFolder(command.dir, command.options, messages);
    } catch (const SetupError& e) {
        err << "jjgz-setup: " << e.text() << "\n";
        err.flush();
        return 1;
    } catch (const DbError& e) {
        err << "jjgz-setup: " << e.text() << "\n";
        err.flush();
        return 1;
    }
    return 0;
}

} // namespace Setup
