// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the POSIX file-system service reaches a path longer than the system takes in one call
// (PATH_MAX, 4,096 bytes on Linux), which the file system itself allows at any length. Which
// paths the service accepts at all is platform::IsPlainAbsolutePath (PathForm.h): a relative
// path depends on the program's working folder, and ".." on links on the disk, never on what
// the user chose; such a path names no drive and no folder, and the deleter refuses it.
//
// A long path is opened in pieces: every piece but the last is opened as a directory from the
// one before (following links, as the system's own lookup would), and what is left is named
// relative to that directory, through its /proc/self/fd entry where a call takes only a path.
#include <sys/stat.h>

#include <string>

#include "platform/os/posix/UniqueFd.h"

namespace platform::posix {

// A path made reachable: Access() names the same file in fewer than PATH_MAX bytes, valid
// while the object lives; At() and Rest() are the directory and the name relative to it for
// the *at calls (At() is AT_FDCWD for a short path, Rest() then the path itself).
class ReachedPath {
 public:
  // Returns 0, or the errno of opening one of the leading pieces (ENOENT, ENOTDIR, EACCES...).
  int Reach(const std::string& path);

  int At() const;
  const std::string& Rest() const { return rest_; }
  const std::string& Access() const { return access_; }

 private:
  UniqueFd dir_;
  std::string rest_;
  std::string access_;
};

// Opens path with flags (O_CLOEXEC added), however long it is. -1 with errno set on failure.
UniqueFd OpenPath(const std::string& path, int flags);

// fstatat of path (flags as for fstatat), however long it is: 0 or the errno.
int StatPath(const std::string& path, struct stat& st, int flags = 0);

}  // namespace platform::posix
