#pragma once
// What the Windows file-system service remembers during one add operation (between
// FileSystem::BeginSizeCache and EndSizeCache), so that every directory is read once in the
// operation whatever the engine asks of it: the first size asked for sums that folder's whole
// subtree (SubtreeSizer, on a pool of threads kept for the operation), and later sizes and
// subfolder lists of any folder inside it are answered from that tree, exactly as a fresh
// read at that moment would have answered them. Outside an operation nothing is kept.
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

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

  // One sum outside any operation: its own threads, nothing kept.
  static double SumOnce(const std::string& tidyPath, const std::wstring& longPath);

 private:
  static double TotalOrThrow(const SizedFolder& folder);

  mutable std::mutex mutex_;
  int depth_ = 0;
  std::unique_ptr<SubtreeSizer> sizer_;
  std::vector<std::unique_ptr<SizedTree>> trees_;
  std::unordered_map<std::string, const SizedFolder*> folders_;  // every folder of every tree
};

}  // namespace platform::win32
