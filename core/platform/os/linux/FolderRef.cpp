// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/linux/FolderRef.h"

#include <sys/xattr.h>

namespace platform::posix {

// Each call goes to the descriptor when fd is 0 or more, otherwise to the access path, following a
// final link. errno stays as the system call left it, for callers to report.
int FolderRef::Stat(struct stat& st) const {
  return fd >= 0 ? ::fstat(fd, &st) : ::stat(access.c_str(), &st);
}

int FolderRef::ChangeMode(mode_t mode) const {
  return fd >= 0 ? ::fchmod(fd, mode) : ::chmod(access.c_str(), mode);
}

ssize_t FolderRef::GetXattr(const char* name, void* value, size_t size) const {
  return fd >= 0 ? ::fgetxattr(fd, name, value, size)
                 : ::getxattr(access.c_str(), name, value, size);
}

int FolderRef::SetXattr(const char* name, const void* value, size_t size) const {
  // Flags of 0 create the attribute or replace an existing one, so WriteDosAttrib need not know
  // which applies.
  return fd >= 0 ? ::fsetxattr(fd, name, value, size, 0)
                 : ::setxattr(access.c_str(), name, value, size, 0);
}

int FolderRef::RemoveXattr(const char* name) const {
  return fd >= 0 ? ::fremovexattr(fd, name) : ::removexattr(access.c_str(), name);
}

}  // namespace platform::posix
