// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The trash on Linux desktops, as every freedesktop.org desktop lays it out, written by
// Quillmo itself: a folder on the home trash's file system goes to $XDG_DATA_HOME/Trash, one
// on another volume to that volume's own trash at the top of its mount (TrashFolders.h), each
// with a record in info/ that the desktop's trash restores it from.
//
// The order never leaves a folder without its record, nor a record without a folder for
// long: the record first (made exclusively, written whole and flushed), then one rename of
// the folder, from the descriptor of its parent, into files/; a failed rename takes the
// record back. A folder no trash on its file system can take stays where it is: nothing is
// ever copied and deleted. The folder is the one listed (ListedEntry.h); the trash's own
// folders are refused wherever and however they are named.
#include "platform/FolderTrash.h"
#include "platform/os/linux/MountTableWatch.h"

namespace platform::posix {

class FreedesktopTrash : public FolderTrash {
 public:
  void MoveToTrash(const std::string& path, const FolderIdentity& listed) const override;

 private:
  MountTableWatch mounts_{"/proc/self/mountinfo"};
};

}  // namespace platform::posix
