/*
 * Sets POSIX permissions for the program folder in one of two schemes, private to the owner or
 * shared by a group through the set-group-id bit. sharingOf reads the scheme back from the
 * folder's mode, and applyToProcess sets the umask to match so new files follow it. settle
 * corrects a single file the mask could not reach, and applyToTree rewrites the mode, and
 * optionally the group, of the folder and everything below it.
 */
#include "FileModes.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <grp.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace FileModes {

namespace {

constexpr mode_t kPrivateFolder = 0700;
constexpr mode_t kPrivateFile = 0600;
// The leading 2 is the set-group-id bit, so files made in the folder take the folder's group.
constexpr mode_t kGroupFolder = 02770;
constexpr mode_t kGroupFile = 0660;

std::string localPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

void change(const QString& path, mode_t mode, gid_t group) {
    const std::string local = localPath(path);
    // The group first: changing the owner group may clear the set-group-id bit.
    if (group != gid_t(-1) && ::chown(local.c_str(), uid_t(-1), group) != 0)
        throw std::runtime_error(("无法更改文件的所属组: " + path).toStdString());
    // Each function throws on the first entry it cannot change, and entries already changed stay
    // changed.
    if (::chmod(local.c_str(), mode) != 0)
        throw std::runtime_error(("无法更改文件的权限: " + path).toStdString());
}

} // namespace

Sharing sharingOf(const QString& folder) {
    struct stat info {};
    if (::stat(localPath(folder).c_str(), &info) != 0)
        return Sharing::Private;
    // Both the set-group-id bit and full group rwx are needed to count as shared. A folder that
    // cannot be stat'ed counts as private.
    const bool shared = (info.st_mode & S_ISGID) && (info.st_mode & S_IRWXG) == S_IRWXG;
    return shared ? Sharing::Group : Sharing::Private;
}

// The mask turns a requested 0666 into 0660 for a group and 0600 when private.
void applyToProcess(Sharing sharing) {
    ::umask(sharing == Sharing::Group ? 007 : 077);
}

void settle(const QString& file) {
    // The mask can only be read by setting it; it is set back at once.
    const mode_t mask = ::umask(077);
    ::umask(mask);
    ::chmod(localPath(file).c_str(), 0666 & ~mask);
}

bool groupExists(const QString& group) {
    return ::getgrnam(group.toLocal8Bit().constData()) != nullptr;
}

void applyToTree(const QString& folder, Sharing sharing, const QString& group) {
    gid_t gid = gid_t(-1);
    if (!group.isEmpty()) {
        const struct group* entry = ::getgrnam(group.toLocal8Bit().constData());
        if (entry == nullptr)
            throw std::runtime_error(("没有这个用户组: " + group).toStdString());
        gid = entry->gr_gid;
    }
    const bool shared = sharing == Sharing::Group;
    // The top folder is changed before the walk, because the iterator does not list the folder
    // itself.
    change(folder, shared ? kGroupFolder : kPrivateFolder, gid);
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        // chmod follows links, so links are skipped to keep the walk from changing files outside
        // the tree.
        if (entry.isSymLink())
            continue;
        if (entry.isDir())
            change(entry.filePath(), shared ? kGroupFolder : kPrivateFolder, gid);
        else
            change(entry.filePath(), shared ? kGroupFile : kPrivateFile, gid);
    }
}

} // namespace FileModes
