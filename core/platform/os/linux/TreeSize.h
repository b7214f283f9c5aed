// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The size of a folder: the sum of st_size of the regular files anywhere below it. Symbolic
// links are never followed and the walk stays on the folder's own mount (another file system
// or a bind mount below it is not counted). Called by PosixFileSystem::FolderSize; kept apart
// so that a cache or a pool of workers can sum parts of a tree with the same code.
//
// The walk works relative to open directory descriptors: no path is built per entry, and a
// directory renamed or swapped for a link during the walk never leads it elsewhere. The file
// type from the directory entry spares a stat for directories and links; only regular files
// (and entries of unknown type) are stat'ed. The walk is iterative and keeps a bounded number
// of directories open (DirectoryStack), so any depth the file system allows is summed.
// A sum stops at the largest 64-bit value rather than wrapping (SaturatingSum.h). With
// SizeRules::linksOnce a regular file with several names counts once in the sum, as the
// core's sizer counts it for the top of its tree.
//
// The same walk also measures the disk space a tree takes (the trash's size cache): the blocks
// of every entry, the folder itself included, a file with several names counted once, as
// `du -B1` counts them.
#include <cstdint>
#include <string>

#include "platform/DirectoryLister.h"

namespace platform::posix {

// dirFd: an open directory (O_RDONLY | O_DIRECTORY); it stays open, its read offset moves.
// dirPath: its path, used only to name a directory in an error.
// Throws FsError naming the first directory below (or at) dirPath that cannot be read, with
// the reason. An entry that vanishes during the walk counts as absent, also a directory
// removed while it is being read.
enum class TreeMeasure { kFileLengths, kDiskUsage };
std::uint64_t SumTreeSize(int dirFd, const std::string& dirPath,
                          TreeMeasure measure = TreeMeasure::kFileLengths, SizeRules rules = {});

}  // namespace platform::posix
