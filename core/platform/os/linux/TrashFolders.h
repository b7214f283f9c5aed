// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Finding and opening the trash a folder goes to, and telling the trash's own folders apart
// from every other, for FreedesktopTrash. The home trash is $XDG_DATA_HOME/Trash; a volume
// other than the home's has its trash at the top of its mount: $topdir/.Trash/$uid where an
// administrator made $topdir/.Trash (a real folder with the sticky bit), else
// $topdir/.Trash-$uid. Each trash holds files/ (what was moved) and info/ (the records);
// whatever is missing is made for the user alone (0700).
//
// Every refusal is an FsError naming the folder the user wanted moved and a reason that names
// the trash's folder at fault; nothing is made outside the trash's own folders.
#include <sys/types.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/FsError.h"
#include "platform/os/linux/MountTable.h"
#include "platform/os/posix/UniqueFd.h"

namespace platform::posix {

struct TrashFolders {
  UniqueFd trash;      // the trash folder itself (O_RDONLY, O_DIRECTORY)
  UniqueFd files;      // its files/, where the folder goes
  UniqueFd info;       // its info/, where the record goes
  std::string path;    // the trash folder's path, for the reasons
  std::string topdir;  // the mount point records are relative to; empty for the home trash
};

// The folder the home trash lies in: $XDG_DATA_HOME when it is an absolute path, else
// $HOME/.local/share when HOME is one (a relative value names no place and is ignored).
std::optional<std::string> HomeDataFolder();

// Opens the home trash in dataHome, making what is missing. folderPath names the refusal.
TrashFolders OpenHomeTrash(const std::string& dataHome, const std::string& folderPath);

// Opens the trash of the volume mounted at topdir (whose file system is `device`), making
// what is missing.
TrashFolders OpenVolumeTrash(const std::string& topdir, dev_t device,
                             const std::string& folderPath);

using FileKey = std::pair<dev_t, ino_t>;

// What every home trash is (the one of $XDG_DATA_HOME and the one of $HOME/.local/share),
// followed where it is a link; those that do not exist are left out.
std::vector<FileKey> HomeTrashKeys();

// True when the directory dirFd (O_PATH will do), or one of the folders above it up to the
// root, is one of keys: found by climbing "..", so no spelling and no link can hide it.
bool AtOrBelow(int dirFd, const std::vector<FileKey>& keys);

// True when realPath (a path without links) lies in a volume's trash: in .Trash or
// .Trash-N at the top of its file system, or is one of them.
bool InVolumeTrash(const std::vector<MountEntry>& mounts, const std::string& realPath);

// The mount the real path lies on: the one whose mount point is the longest leading part
// of it (of mounts stacked on one point, the last).
std::optional<MountEntry> MountOf(const std::vector<MountEntry>& mounts,
                                  const std::string& realPath);

// The reason for a system error met on the way to the trash, always in Japanese: the
// system's own sentence where there is one, else "could not be moved" with the number.
std::string TrashSystemReason(int error);

// A failure on one of the trash's own folders (trashFolder): not writable, not a folder of
// ours, the disk full, or the system's reason.
FsError TrashFolderRefusal(const std::string& folderPath, int error,
                           const std::string& trashFolder);

// The path the kernel has for an open file (/proc/self/fd/N); empty when it has none that
// fits (a path of more than a page, or a file no longer in any folder).
std::string KernelPathOf(int fd);

}  // namespace platform::posix
