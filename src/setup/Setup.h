#pragma once

#include "Installation.h"

#include <QDate>
#include <QString>
#include <functional>
#include <stdexcept>

class Messages;

// The installation tool: lays out a program folder with its configuration
// file, the system database and account sets built from the schema scripts.
namespace Setup {

using Installation::kDefaultDatabasePassword;
using Installation::kHelpFileName;
using Installation::kIniFileName;
using Installation::kSystemDatabaseFileName;
inline const QString kCleanSetName = QStringLiteral("标准");
inline const QString kDemoSetName = QStringLiteral("演示");
// Operator 1 of every account set; signs in with an empty password.
inline const QString kAdministratorName = QStringLiteral("系统管理员");
// The demo's second operator, a wage clerk holding the recording and query roles.
inline const QString kDemoClerkName = QStringLiteral("王丽");
inline const QString kDemoClerkPassword = QStringLiteral("1234");

struct Options {
    // Also make the demo account set and make it the current one.
    bool demo = false;
    // Replace the files of an existing program folder.
    bool force = false;
    // Size of the demo books.
    int employees = 60;
    // Piece-work records of the demo; negative means a natural month's work
    // (one to three records per employee and work day). When given, time-work
    // and deduction/overtime records are a tenth of it each and the records
    // spread over as many months before today as they need.
    qint64 pieceRecords = -1;
    // Production plans of the demo spread evenly over its months (at least
    // one a month, so every record has a plan line), each of three to eight
    // products; 0 means three plans a month sharing the products.
    int plans = 0;
    // The database password; every database file records a hash of it.
    // The command line gives each new installation its own (see
    // databasePasswordFor).
    QString databasePassword = kDefaultDatabasePassword;
    // The day the demo's dates are relative to; invalid means the current date.
    QDate today;
    // The system group that shares the program folder; empty: only the
    // installing user may read it (folders 0700, files 0600). With a group,
    // folders are 2770 and files 0660, owned by that group.
    QString group;
    // Receives progress lines; may be empty.
    std::function<void(const QString&)> progress;
};

// A failure of the installation, with the text to show.
class SetupError : public std::runtime_error {
public:
    explicit SetupError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

// Lays out the program folder `dir` (created when missing): jjgz.ini, db.mdb
// registering the account sets, the clean account set and, with
// options.demo, the demo account set, which jjgz.ini then names as current.
//
// The databases are built in a work folder inside `dir` and moved into place
// when complete, and jjgz.ini is written last: a folder holding jjgz.ini is
// a complete installation, which is refused unless options.force, as is a
// folder holding one of the other files without a sign of an unfinished
// run. A run that was killed leaves its work folder behind; the next run
// removes it, and where that run had begun to move files in (no jjgz.ini
// yet) it lays the folder out again without options.force. One run at a
// time works in a folder. Throws SetupError or DbError.
void layOutProgramFolder(const QString& dir, const Options& options, Messages& messages);

// The database password for a new installation in `dir` when none is given:
// with `force`, the one the folder's jjgz.ini already holds, so that the
// account sets made there keep opening; otherwise a fresh random one, so
// that installations do not share one password.
QString databasePasswordFor(const QString& dir, bool force);

// Why a database password cannot be used, empty when it can: it is written
// into jjgz.ini as one line.
QString databasePasswordProblem(const QString& password);

} // namespace Setup
