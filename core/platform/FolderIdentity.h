// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a folder was when it was listed: the file system's own name for it, which no rename,
// move or link swapped in above it changes. On Linux the device and inode; on Windows the
// volume serial number and the 128-bit file ID. Each list entry keeps one, and every action
// on the entry (deletion, the move to the trash, the attribute change) reaches the folder
// without following a link that was not there and acts only when it is still this one.
#include <cstdint>

namespace platform {

struct FolderIdentity {
  std::uint64_t volume = 0;
  std::uint64_t fileLow = 0;   // the inode; the file ID's low half
  std::uint64_t fileHigh = 0;  // the file ID's high half (0 on Linux)
  bool known = false;          // false: nothing was recorded, and no action may go ahead
  // The path itself was a symbolic link (on Windows a junction or directory link) to a
  // folder; the identity is then the link's own, and actions take the link, never its target.
  bool link = false;

  // The same file: both known, same volume and file. (link follows from those.)
  bool Same(const FolderIdentity& other) const {
    return known && other.known && volume == other.volume && fileLow == other.fileLow &&
           fileHigh == other.fileHigh;
  }
};

}  // namespace platform
