// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reaching a list entry's folder as it was listed, for everything that changes it (deletion,
// the move to the trash, the attribute change). The parent is opened by its path (links above
// the entry are followed, as any lookup follows them, and a path longer than the system takes
// is opened piece by piece, each from the one before); the entry itself is opened from that
// parent without following a link, and the descriptor it gives must be the listed file (same
// device and inode). From then on only the two descriptors are used, so a rename, a move or a
// link swapped in anywhere above the entry can no longer send the action elsewhere.
#include <string>

#include "platform/FolderIdentity.h"
#include "platform/os/linux/FileIdentity.h"
#include "platform/os/linux/FolderRef.h"
#include "platform/os/posix/UniqueFd.h"

namespace platform::posix {

// The identity to list for what the path names now (a symbolic link's own, link set, when
// the path is a link to a folder); known = false when no folder is there. Returns 0 or the
// errno when the system cannot tell.
int ListedIdentityAt(const std::string& path, FolderIdentity& identity);

struct OpenedEntry {
  UniqueFd parent;   // O_PATH directory the entry is in (invalid for the root "/")
  std::string name;  // the entry's name in it ("/" for the root)
  // Not following a link: the listed directory, open for reading (readable) or, when its
  // owner locked it, as an O_PATH handle; or the link itself (O_PATH).
  UniqueFd entry;
  bool readable = false;
  FileIdentity identity;  // of entry
  // /proc/self/fd/N of entry: a path to exactly the opened file, for the calls that take
  // only a path (chmod and the extended attributes of an O_PATH handle).
  std::string Access() const { return "/proc/self/fd/" + std::to_string(entry.Get()); }
  // The folder for the attribute code, its failures naming shown.
  FolderRef Ref(const std::string& shown) const {
    return readable ? FolderRef{shown, {}, entry.Get()} : FolderRef{shown, Access(), -1};
  }
};

enum class EntryCheck {
  kSame,         // opened, and it is the listed one
  kGone,         // nothing at the path now (or a component on the way is gone)
  kNotListed,    // something else is there now: nothing may be done to it
  kUnreachable,  // the system refused (errno in *error)
};

// Opens the entry at the plain, tidied full path when it is still `listed` (an unknown
// identity is never the same). *error receives the errno for kUnreachable.
EntryCheck OpenListedEntry(const std::string& tidyPath, const FolderIdentity& listed,
                           OpenedEntry& opened, int* error);

// As OpenListedEntry, from a parent already open: opened.parent (invalid for the root) and
// opened.name are set, and the entry is opened from there.
EntryCheck OpenListedEntryInParent(const FolderIdentity& listed, OpenedEntry& opened, int* error);

// The FolderIdentity a statx identity stands for.
FolderIdentity ToFolderIdentity(const FileIdentity& identity, bool link);

}  // namespace platform::posix
