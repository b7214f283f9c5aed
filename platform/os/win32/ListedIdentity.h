// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a folder is on Windows for a list entry: the volume serial number and the file ID of
// the path's own entry (a junction or directory link itself, not its target), read through a
// handle opened without following a reparse point.
#include <string>

#include "platform/FolderIdentity.h"

namespace platform::win32 {

// The identity of what the tidied path names now; known = false when no folder (or link to
// one) is there. Returns 0 or the Windows error when the system cannot tell.
unsigned long ListedIdentityAt(const std::string& tidyPath, FolderIdentity& identity);

}  // namespace platform::win32
