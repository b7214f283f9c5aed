// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the Windows file-system service remembers during one add operation (between
// FileSystem::BeginSizeCache and EndSizeCache), so that every directory is read once in the
// operation whatever the engine asks of it: the first size asked for sums that folder's whole
// subtree (SubtreeSizer, on a pool of threads kept for the operation), and later sizes and
// subfolder lists of any folder inside it are answered from that tree, exactly as a fresh
// read at that moment would have answered them. Outside an operation nothing is kept.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/os/win32/SubtreeSizer.h"

namespace platform::win32 {

class FolderSizeCache {
 public:
  FolderSizeCache() = default;
  FolderSizeCache(const FolderSizeCache&) = delete;
  FolderSizeCache& operator=(const FolderSizeCache&) = delete;

  void Begin();
  void End();
  bool Active() const;
  // The disk was changed through the service (deletion, attributes): drop every tree.
  void Forget();

  // The size of the folder (tidied path), summed now or answered from a tree summed in this
  // operation. Throws the FsError of the first unreadable folder in its subtree.
  double FolderSize(const std::string& tidyPath, const std::wstring& longPath);
  // The subfolders of the folder when a tree of this operation knows them exactly.
  std::optional<std::vector<std::string>> SubFolderPaths(const std::string& tidyPath);

  // A folder handle's node, when the handle came from this cache within the present scope and
  // what was kept since then still stands; otherwise null.
  const SizedFolder* NodeOf(const Folder& folder) const;
  // As FolderSize, of a node NodeOf gave: no path is looked up.
  double SizeOf(const SizedFolder& node);
  // As SubFolderPaths, as handles on their own nodes made for fs.
  std::optional<std::vector<Folder>> SubFoldersOf(const FileSystem& fs, const SizedFolder* node,
                                                  const std::string& tidyPath);

  // One sum outside any operation: its own threads, nothing kept.
  static double SumOnce(const std::string& tidyPath, const std::wstring& longPath);

 private:
  static double TotalOrThrow(const SizedFolder& folder);

  mutable std::mutex mutex_;
  int depth_ = 0;
  // Changes whenever the trees kept change: handles made before no longer reach their nodes.
  std::uint64_t scope_ = 1;
  std::unique_ptr<SubtreeSizer> sizer_;
  std::vector<std::unique_ptr<SizedTree>> trees_;
  std::unordered_map<std::string, const SizedFolder*> folders_;  // every folder of every tree
};

}  // namespace platform::win32
