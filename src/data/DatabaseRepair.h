#pragma once

#include <QString>

class TDataModule1;

// Repair of a database file. It runs only with exclusive use of the file:
// a file another program holds is not damaged, and replacing it under that
// program would lose its writes. The file is compacted through the engine
// into a temporary file; once that copy is sound and a pre-repair copy of
// the file lies in the current folder, the compacted content replaces the
// file's content in place. The three connections of the data module are
// closed first and reopen when next used.
namespace DatabaseRepair {

enum class Result {
    FileMissing,   // nothing was done
    InUse,         // another program holds the file; nothing was done
    CompactFailed, // the file cannot be compacted; it is unchanged
    CopyFailed,    // the pre-repair copy cannot be written; the file is unchanged
    ReplaceFailed, // the compacted content could not be written; the file is unchanged
    Done,          // the file holds the compacted content
};

Result repair(TDataModule1& dm, const QString& path, const QString& temp);

// Why a repair was refused for a file in use, naming the file.
QString inUseText(const QString& path);

} // namespace DatabaseRepair

// Repairs a database in place, keeping a pre-repair copy in the current
// folder. Returns the text that tells the user the outcome, for the caller
// to show.
QString RepairDatabase(TDataModule1& dm, const QString& path);
