// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the attribute code reaches one folder: through an open descriptor of it when there is
// one (fstat, fgetxattr, fchmod: no path is looked up at all), otherwise through a path that
// leads to it (for a folder its owner locked against reading, the /proc/self/fd path of an
// O_PATH handle, which still names exactly that folder). Failures name `shown`, the path the
// user knows the folder by.
#include <sys/stat.h>
#include <sys/types.h>

#include <string>

namespace platform::posix {

struct FolderRef {
  std::string shown;   // for messages
  std::string access;  // the path the calls take when fd < 0
  int fd = -1;         // an O_RDONLY descriptor of the folder, or -1

  // The calls, on the descriptor or the path: 0 / the count, or -1 with errno set.
  int Stat(struct stat& st) const;
  int ChangeMode(mode_t mode) const;
  ssize_t GetXattr(const char* name, void* value, size_t size) const;
  int SetXattr(const char* name, const void* value, size_t size) const;
  int RemoveXattr(const char* name) const;
};

}  // namespace platform::posix
