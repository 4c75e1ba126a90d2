/*
 * Gives new files and folders the group and permission bits of a reference file or folder, and
 * makes the missing folders along a path. shareAccess works on an open descriptor, and
 * shareAccessAt opens a path for it. makeFolders walks up from the path to the first folder that
 * exists, then makes the missing ones from the outside in. Each made folder goes to shareAccessAt,
 * with its parent as the reference, when a database folder is given or the parent has the
 * set-group-ID bit. Paths are handled by name only.
 */
#include "xbase/FileAccess.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace xbase {
namespace {

// What a share or a foreign group refuses is not ours to insist on.
bool refusedByTheFileSystem(int err)
{
    // These errors mean the change is not allowed here, so shareAccess leaves the group or bits as
    // they are instead of failing.
    return err == EPERM || err == EROFS || err == ENOTSUP || err == EOPNOTSUPP || err == ENOSYS;
}

// The path without the slashes that end it ("/" stays).
std::string trimmed(std::string path)
{
    // Keeping size above 1 spares a lone "/"; "a/b//" becomes "a/b".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// The folder holding `path` (trimmed), by its name alone.
std::string parentOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    // "/a" gives "/", and "a/b" gives "a".
    return slash == 0 ? std::string("/") : trimmed(path.substr(0, slash));
}

// Whether `path` is `folder` or lies inside it, by their names.
bool within(const std::string& path, const std::string& folder)
{
    if (folder == "/")
        return path.front() == '/';
    // Requiring a slash after the prefix keeps "/db2" from counting as inside "/db".
    return path == folder
        || (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/');
}

bool setGroupId(const std::string& folder)
{
    struct stat st {};
    return ::stat(folder.c_str(), &st) == 0 && (st.st_mode & S_ISGID);
}

} // namespace

Status shareAccess(int fd, const std::string& like, unsigned extra)
{
    struct stat ref {};
    struct stat self {};
    if (::stat(like.c_str(), &ref) != 0)
        return Status::fromErrno("cannot stat", like, errno);
    if (::fstat(fd, &self) != 0)
        return Status::ioError("cannot stat a new file beside " + like);
    // The group first: a change of group may clear the set-group-ID bit.
    if (self.st_gid != ref.st_gid && ::fchown(fd, uid_t(-1), ref.st_gid) != 0 && !refusedByTheFileSystem(errno))
        return Status::fromErrno("cannot give the group of", like, errno);
    const bool folder = S_ISDIR(self.st_mode);
    // A folder takes the set-group-ID bit and all read, write and search bits of the reference,
    // while a file takes only the read and write bits. With a reference of 02775, a folder gets
    // 02775 and a file 0664, plus extra.
    const mode_t mode = (ref.st_mode & (folder ? 02777 : 0666)) | mode_t(extra);
    if ((self.st_mode & 07777) != mode && ::fchmod(fd, mode) != 0 && !refusedByTheFileSystem(errno))
        return Status::fromErrno("cannot give the permissions of", like, errno);
    return Status::ok();
}

Status shareAccessAt(const std::string& path, const std::string& like, unsigned extra)
{
    int fd;
    do {
        // O_NOFOLLOW makes the open fail on a link instead of following it. O_NONBLOCK keeps it
        // from waiting on a FIFO, and the loop retries an open that a signal interrupted.
        fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return Status::fromErrno("cannot open", path, errno);
    Status s = shareAccess(fd, like, extra);
    ::close(fd);
    return s;
}

Status makeFolders(const std::string& path, const std::string& database)
{
    if (path.empty())
        return Status::invalidArgument("no folder to make");
    const std::string base = database.empty() ? std::string() : trimmed(database);
    // The folders to make, the innermost first.
    std::vector<std::string> missing;
    // For "db/a/b" with only "db" existing, missing becomes "db/a/b" then "db/a".
    for (std::string at = trimmed(path);; at = parentOf(at)) {
        struct stat st {};
        if (::stat(at.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode))
                return Status::fromErrno("cannot make a folder in", at, ENOTDIR);
            if (!base.empty() && !within(at, base))
                return Status::invalidArgument(path + " is not inside " + database);
            break;
        }
        if (errno != ENOENT)
            return Status::fromErrno("cannot look at", at, errno);
        if (at == base || at == "." || at == "/")
            return Status::fromErrno("cannot make a folder in", at, ENOENT);
        missing.push_back(at);
    }
    for (auto level = missing.rbegin(); level != missing.rend(); ++level) {
        if (::mkdir(level->c_str(), 0777) != 0) {
            // Made meanwhile by someone else, who gave it its access.
            struct stat st {};
            if (errno == EEXIST && ::stat(level->c_str(), &st) == 0 && S_ISDIR(st.st_mode))
                continue;
            return Status::fromErrno("cannot make the folder", *level, errno);
        }
        const std::string parent = parentOf(*level);
        // With a database every new folder copies its parent, and without one only folders under a
        // set-group-ID parent do. Each folder made this way becomes the reference for the next one
        // down.
        if (!base.empty() || setGroupId(parent))
            XB_RETURN_IF_ERROR(shareAccessAt(*level, parent));
    }
    return Status::ok();
}

} // namespace xbase
