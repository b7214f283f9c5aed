// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A folder's attribute word on POSIX (read-only 1, hidden 2, system 4), as PosixFileSystem
// reads and writes it:
// - read-only: no write permission bit is set on the directory. Setting it clears all three
//   write bits; clearing it gives the owner write permission back (as Wine reads a
//   directory's read-only bit).
// - hidden: the name begins with "." or user.DOSATTRIB has bit 2; system: user.DOSATTRIB has
//   bit 4 (see DosAttributes.h). Further bits of user.DOSATTRIB (archive 0x20...) are part of
//   the word as read and are kept as stored whatever the mask says.
// A path that is a symbolic link to a directory acts on that directory. The folder's own name
// is given apart from how it is reached (FolderRef).
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/os/linux/FolderRef.h"

namespace platform::posix {

// Throws FsError when the folder cannot be examined (missing, not a folder, unreadable).
// On a file system without extended attributes the hidden and system bits read as 0 (apart
// from a dot-name's hidden bit).
int ReadAttributeWord(const FolderRef& folder, std::string_view name);
// As above, with the folder's mode (the mode of a directory) as a look at it has just given
// it: the read-only bit is taken from there, and the record alone is read.
int ReadAttributeWord(const FolderRef& folder, std::string_view name, mode_t mode);

// The hidden and system bits of the word, with the read-only bit left 0, of the directory at
// path (a plain, tidied full path) named name: one look at the disk, where ReadAttributeWord
// takes two. Nothing when that look cannot tell (see ReadDosAttribOfDirectory): the caller
// reads the whole word, which then fails with the reason.
std::optional<int> ReadStoredAttributeWord(const std::string& path, std::string_view name);

// As ReadStoredAttributeWord, of the open directory fd named name (the sum's descriptor).
std::optional<int> ReadStoredAttributeWordAt(int fd, std::string_view name);

// The read-only bit of a directory of this mode, as the attribute word spells it.
int ReadOnlyBitOf(mode_t mode);

// Makes the read-only, hidden and system bits of the folder those of mask; writes nothing
// that already matches. Throws FsError, before changing anything, when a change cannot be
// made: the hidden bit of a dot-name, a user.DOSATTRIB in a form not ours, a file system
// without extended attributes; and with the system's reason when a write is refused.
void WriteAttributeWord(const FolderRef& folder, std::string_view name, int mask);

}  // namespace platform::posix
