// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Windows' side of the core's subtree sum (platform/SubtreeSizer.h): a DirectoryLister over
// long-path forms. A folder is "opened" by spelling its long path from its parent's (nothing
// is asked of the system until it is listed); a listing (DirectoryListing, FindFirstFileExW)
// gives each file's size with its name, so no file is stat'ed. Name-surrogate reparse points
// (junctions, symbolic links, mount points) are left out of the listing: never entered, never
// counted. Made by Win32FileSystem for each sum, through the size cache.
#include <string>

#include "platform/DirectoryLister.h"
#include "platform/SizeCache.h"

namespace platform::win32 {

// Windows paths as the size cache spells them (WinPath.h) and Windows errors as an FsError.
SizePaths WindowsSizePaths();

class Win32DirectoryLister final : public DirectoryLister {
 public:
  // longPath: the long-path form of the folder the sum starts from.
  explicit Win32DirectoryLister(std::wstring longPath) : top_(std::move(longPath)) {}

  DirectoryHandle Top() const override;
  OpenedFolder OpenChild(const SizedFolder& folder) override;
  int List(DirectoryHandle directory, std::vector<char>& scratch, ListingSink& sink) override;
  void StatFiles(DirectoryHandle directory, const char* names, std::size_t count,
                 FileStat* stats) override;
  void Close(DirectoryHandle directory) override;

 private:
  std::wstring top_;
};

}  // namespace platform::win32
