#pragma once

#include "xbase/Status.h"

#include <string>

namespace xbase {

// Access for what a process makes inside a folder that several accounts of
// one group share: a new file or folder belongs to a table or a folder
// there, and whoever may write that must be able to write it too, whatever
// the umask of the process that made it.
//
// Gives the file or folder open as `fd`, which this process made, the group
// of `like` and its permission bits: for a file, the read and write bits of
// `like` (a table, or the folder the file is made in); for a folder, the
// bits of `like` (its parent folder), the set-group-ID bit included. `extra`
// bits are added. A group this process does not belong to, or a file system
// that keeps rules of its own (a share that refuses the change), leaves
// what it cannot change as it is; only a failed look at either side is an
// error.
Status shareAccess(int fd, const std::string& like, unsigned extra = 0);

// The same for the file or folder at `path`, which is opened without
// following a link in its last step (a link is never changed).
Status shareAccessAt(const std::string& path, const std::string& like, unsigned extra = 0);

// Makes the folder `path` and every folder missing on the way to it, as
// `mkdir -p` does; folders that exist are left as they are. A folder made
// inside a folder with the set-group-ID bit (a share of several accounts)
// takes that folder's group and permission bits, the set-group-ID bit
// included, whatever the umask; one made elsewhere keeps what the umask
// gives, so that a home folder is never opened to others.
//
// With `database`, `path` lies inside that folder, which must exist, and
// only the folders below it are made: each takes the access of the folder
// it is made in, set-group-ID or not, as every file of a database does.
Status makeFolders(const std::string& path, const std::string& database = {});

} // namespace xbase
