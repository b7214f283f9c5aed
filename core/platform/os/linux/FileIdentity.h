// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the POSIX file-system service needs to know of a directory entry to decide whether a
// walk may go into it: its type, its device and inode, and whether it is the root of a mount.
// One statx call gives all of it; the mount-root flag also catches a bind mount, whose
// device is the same as its parent's.
#include <sys/types.h>

namespace platform::posix {

struct FileIdentity {
  mode_t mode = 0;
  dev_t device = 0;
  ino_t inode = 0;
  uid_t owner = 0;
  bool mountRoot = false;       // the entry is the root of a mount (when mountRootKnown)
  bool mountRootKnown = false;  // the kernel reports the flag (Linux 5.8 and later)
};

// statx of name relative to dirFd, never following a symbolic link and never triggering an
// automount. An empty name asks about dirFd itself. Returns 0 or the errno.
int IdentityOf(int dirFd, const char* name, FileIdentity& identity);

}  // namespace platform::posix
