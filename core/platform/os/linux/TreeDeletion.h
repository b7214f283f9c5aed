// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Forced deletion of a folder and everything below it, for PosixFileSystem::DeleteFolder.
//
// The tree is taken apart relative to open directory descriptors: each level is opened with
// O_NOFOLLOW from the one above and checked to be on the top folder's device and not the
// root of a mount. So a symbolic link is removed itself and its target left alone, a
// directory swapped for a link during the deletion never leads outside the tree, and a file
// system mounted inside is left in place (with the folders above it). Read-only files need
// nothing; a directory whose mode would stop the walk (no reading, searching or writing for
// its owner) is given its owner's permissions before anything inside is looked at.
//
// Nothing is emptied that cannot be removed afterwards: before a directory is entered, its
// parent must let us remove it (write and search permission, and under a sticky parent we
// must own the directory or the parent); otherwise it is reported and left whole.
//
// The walk is iterative (DirectoryStack): any depth and path length the file system allows is
// deleted with a bounded number of open directories. std::filesystem::remove_all does none
// of this.
#include <string>
#include <vector>

#include "platform/FolderIdentity.h"
#include "platform/FsError.h"

namespace platform::posix {

// Deletes the folder at path (the caller has already refused drives). A path that is not
// absolute or has "." or ".." components is refused with the reason, and nothing is touched.
// With listed, only when what is at the path (not following a link there) is still that
// folder or link; otherwise nothing is touched and the error says so. A folder unlocked on
// the way down that survives gets its mode back.
// A path that is a symbolic link loses the link only (*linkRemoved is then set). Returns
// what could not be deleted, each with its path and reason; empty when everything is gone
// (also when the folder was gone already). Never throws for a failure on one entry; it goes
// on with the rest.
std::vector<FsError> DeleteTree(const std::string& path, const FolderIdentity* listed = nullptr,
                                bool* linkRemoved = nullptr);

// DeleteTree of an entry already opened and checked as listed (a folder, not a link): the
// deletion starts from its descriptors and takes them over.
struct OpenedEntry;
std::vector<FsError> DeleteOpenedTree(const std::string& path, OpenedEntry& opened);

}  // namespace platform::posix
