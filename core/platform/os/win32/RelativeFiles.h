// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Names opened, looked up and listed relative to an open folder's handle, for the forced
// deletion (TreeDeletion.cpp). A path, even in the long-path form, holds at most 32,767
// characters, and a system that maps it onto another one (Wine onto a Unix path) walks it
// whole again for every call; an open relative to the parent's handle names one component
// only, so any depth costs the same per name. The calls are the system's own
// (NtCreateFile with OBJECT_ATTRIBUTES.RootDirectory, looked up in ntdll when first needed)
// and the listing of an open handle. Whether a name is still there is told by its folder's
// listing, not by NtQueryAttributesFile: Wine 8 ignores RootDirectory there and answers "not
// found" for a name that is there (measured).
#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/os/win32/DirectoryListing.h"
#include "platform/os/win32/ListedIdentity.h"

namespace platform::win32 {

// Opens the entry `name` of the folder open as `folder` as itself (a link, junction or
// placeholder is opened, never followed or hydrated), sharing everything, with the access
// asked plus reading attributes and waiting on the handle. The folder's handle needs no
// particular access for it. Invalid with the Windows error when the system refused.
EntryHandle OpenRelative(void* folder, std::wstring_view name, unsigned long access);

// One pass over the entries of the folder open as `folder` (with FILE_LIST_DIRECTORY),
// through the handle itself, with each entry's file ID; "." and ".." are left out. Returns 0
// or the Windows error that stopped the listing (entries before it have been given).
unsigned long ListOpenDirectory(void* folder, const std::function<void(const ListedEntry&)>& each);

}  // namespace platform::win32
