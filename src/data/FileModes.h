#pragma once

#include <QString>

// Who may read the program folder's files. The folder holds the database
// password (jjgz.ini) and every set of books, so by default only the user who
// installed it may read anything in it: folders 0700, files 0600. An office
// where several system users share one installation makes it group-shared
// (jjgz-setup --group): the folder belongs to that group, folders are 2770
// (new files inherit the group) and files 0660.
namespace FileModes {

enum class Sharing { Private, Group };

// How the program folder at `folder` is shared: by group when it carries the
// set-group-id bit and group read, write and search, else privately.
Sharing sharingOf(const QString& folder);

// Makes every file and folder this process creates from now on follow
// `sharing` (the process's file-creation mask: 077, or 007 for a group).
void applyToProcess(Sharing sharing);

// Gives an existing file the mode the process's creation mask allows
// (0600 or 0660), whatever mode the code that created it asked for: the
// database engine creates its files 0644 before the mask.
void settle(const QString& file);

// Is there a system group of this name?
bool groupExists(const QString& group);

// Gives `folder`, everything in it and every folder below the modes of
// `sharing`; with a group name, also that group. Throws std::runtime_error
// naming the file it could not change, or an unknown group.
void applyToTree(const QString& folder, Sharing sharing, const QString& group = {});

} // namespace FileModes
