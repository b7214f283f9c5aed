// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/linux/FileIdentity.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cerrno>

namespace platform::posix {

// One statx call fills identity; on failure the errno is returned and identity keeps what it held.
int IdentityOf(int dirFd, const char* name, FileIdentity& identity) {
  struct statx stx {};
  int flags = AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | AT_STATX_DONT_SYNC;
  // Without this flag an empty name fails with ENOENT instead of describing dirFd.
  if (name[0] == '\0') flags |= AT_EMPTY_PATH;
  if (::statx(dirFd, name, flags, STATX_TYPE | STATX_MODE | STATX_INO | STATX_UID, &stx) != 0)
    return errno;
  identity.mode = stx.stx_mode;
  identity.device = makedev(stx.stx_dev_major, stx.stx_dev_minor);
  identity.inode = stx.stx_ino;
  identity.owner = stx.stx_uid;
  // While this is false, a false mountRoot proves nothing, so OpenChild turns such a mount
  // candidate away.
  identity.mountRootKnown = (stx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0;
  identity.mountRoot = (stx.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
  return 0;
}

}  // namespace platform::posix
