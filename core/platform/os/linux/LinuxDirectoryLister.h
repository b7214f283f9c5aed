// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Linux's side of the core's subtree sum (platform/SubtreeSizer.h): a DirectoryLister working
// relative to open directory descriptors, so no path is built per entry. A folder is opened
// with openat relative to its listed parent (never following a link), listed with getdents64
// (whose entry types spare a stat for directories and links), and its regular files (and
// entries of unknown type) are stat'ed one fstatat each.
//
// Whether a subdirectory is the root of another mount is checked (with one statx) only where
// the mount table has a mount point; on file systems whose subtrees may carry their own
// device numbers (btrfs subvolumes, for one), every directory is checked, as SumTreeSize
// does. Made by PosixFileSystem for each sum, through the size cache.
#include <sys/types.h>

#include <memory>
#include <string>

#include "platform/DirectoryLister.h"
#include "platform/SizeCache.h"
#include "platform/os/posix/UniqueFd.h"

namespace platform::posix {

// POSIX paths as the size cache spells them (PathText.h) and errno as an FsError.
SizePaths PosixSizePaths();

class LinuxDirectoryLister final : public DirectoryLister {
 public:
  // top: the open folder the sum starts from (O_RDONLY | O_DIRECTORY), topPath its path for an
  // error. Throws FsError when top itself cannot be examined.
  LinuxDirectoryLister(UniqueFd top, const std::string& topPath);
  ~LinuxDirectoryLister() override;

  DirectoryHandle Top() const override;
  OpenedFolder OpenChild(const SizedFolder& folder) override;
  int List(DirectoryHandle directory, std::vector<char>& scratch, ListingSink& sink) override;
  void StatFiles(DirectoryHandle directory, const char* names, std::size_t count,
                 FileStat* stats) override;
  void Close(DirectoryHandle directory) override;
  // One fstat of the open descriptor for the identity (and the read-only bit); the hidden and
  // system bits, when asked for, from one fgetxattr of user.DOSATTRIB on it.
  FolderFacts FactsOf(const SizedFolder& folder, DirectoryHandle directory,
                      const SizeRules& rules) override;

 private:
  class MountPointsBelow;

  UniqueFd top_;
  dev_t device_ = 0;
  bool checkEveryDirectory_ = false;
  std::unique_ptr<MountPointsBelow> mountPoints_;
};

}  // namespace platform::posix
