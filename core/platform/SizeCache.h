// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a file-system service remembers of folder sizes during one add operation (between
// FileSystem::BeginSizeCache and EndSizeCache), so that every directory is read once in the
// operation, whatever the engine asks of it. The same cache on every system: the service
// gives it the system's path spelling and failure texts (SizePaths) and, for each sum, a
// DirectoryLister of the folder.
//
// The first size asked for sums that folder's whole subtree (SubtreeSizer, on a pool of
// threads started for the operation) and keeps the total of every directory inside it; a
// later size of any of them, and the subfolders of any of them, are answered from that tree.
// Answers are what a fresh read would have given when the tree was summed: the same bytes,
// the same error for a folder with an unreadable folder below, the same subfolders. Where the
// tree cannot tell that exactly (a folder whose own entries could not all be examined) the
// question goes to the disk.
//
// Outside an operation nothing is kept: FolderSize sums once with threads of its own, and the
// other questions are not answered (the service reads afresh). Used by the file-system
// services (PosixFileSystem, Win32FileSystem), from one thread at a time (a mutex guards it
// regardless, except for the questions of a handle's node: NodeOf and what is asked of the
// node it gives, which read only a tree that is no longer written and is freed only after the
// scope that made the handle has ended, on the thread that asks).
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/DirectoryLister.h"
#include "platform/FileSystem.h"
#include "platform/FsError.h"
#include "platform/SizedTree.h"

namespace platform {

class SubtreeSizer;

// How a system spells the paths the cache answers with, and a failure of its own.
struct SizePaths {
  char separator;  // between a folder's path and a child's name ("/", "\\")
  // The one spelling of a path the cache keys its trees by: a root keeps its separator
  // ("/", "C:\\"), nothing else ends with one.
  bool (*isTidy)(std::string_view path);
  std::string (*tidy)(std::string_view path);
  // The error a fresh sum reports for the folder at path with the system's code.
  FsError (*failure)(const std::string& path, int code);
};

class SizeCache {
 public:
  explicit SizeCache(SizePaths paths);
  ~SizeCache();
  SizeCache(const SizeCache&) = delete;
  SizeCache& operator=(const SizeCache&) = delete;

  // Scopes nest; what was kept goes, with the threads, when the outermost one ends. The
  // outermost scope's rules hold for every sum until it ends; outside a scope, and for a sum
  // asked for there, the default rules (SizeRules{}).
  void Begin(SizeRules rules = {});
  void End();
  bool Active() const;
  // How the sums count now (the outermost scope's rules, or the default).
  SizeRules Rules() const;

  // The disk was changed through the service (deletion, attributes): drop every tree.
  void Forget();

  // The size of the folder at path (as the caller spelled it). open makes the lister of a
  // sum of it, opening it as a fresh sum would, throwing the error that sum would throw.
  // Throws the FsError a fresh sum would throw for an unreadable folder below.
  double FolderSize(const std::string& path,
                    const std::function<std::unique_ptr<DirectoryLister>()>& open);

  // As FolderSize, but what can be read of it: throws only when the folder itself cannot be
  // opened; what could not be read below it is told in missed.
  ReadableSize ReadableFolderSize(const std::string& path,
                                  const std::function<std::unique_ptr<DirectoryLister>()>& open);

  // The subfolders of the folder at path, as SubFolderPaths gives them (sorted, full paths),
  // when a tree summed in this scope knows them exactly; otherwise nothing.
  std::optional<std::vector<std::string>> SubFolderPaths(const std::string& path);

  // A folder handle's node, when the handle came from this cache within the present scope and
  // what was kept since then still stands; otherwise null.
  const SizedFolder* NodeOf(const Folder& folder) const;
  // As FolderSize and SubFolderPaths, of a node NodeOf gave for the folder at path: no path
  // is looked up. The subfolders come as handles on their own nodes, made for fs.
  double SizeOf(const SizedFolder& node, const std::string& path);
  ReadableSize ReadableSizeOf(const SizedFolder& node, const std::string& path);
  std::optional<std::vector<Folder>> SubFoldersOf(const FileSystem& fs, const SizedFolder& node,
                                                  const std::string& path);
  // The paths of at most `most` of the first subfolders of a handle's node, when NodeOf gives
  // one and its listing is complete; nothing is told of it.
  std::vector<std::string> SubPathsAhead(const Folder& folder, std::size_t most) const;
  // As SubFolderPaths, as handles on their nodes.
  std::optional<std::vector<Folder>> SubFoldersOf(const FileSystem& fs, const std::string& path);
  // Told of each sum's progress and of every listing answered (FileSystem::SetProgressHook).
  void SetProgressHook(FsProgressHook hook);

  // Directories held in all trees (for the benchmarks' figures).
  std::size_t FolderCount() const;

 private:
  struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
      return std::hash<std::string_view>{}(text);
    }
  };

  // A folder of a kept tree, found by its tidied path; null when no tree holds it.
  const SizedFolder* Find(const std::string& tidyPath);
  const SizedFolder* Descend(const SizedFolder* from, std::size_t offset,
                             const std::string& tidyPath,
                             std::vector<std::pair<std::size_t, const SizedFolder*>>& chain) const;

  FsError FailureOf(const SizedFolder& folder, const std::string& tidyPath) const;
  // The folder at tidy, found in a kept tree or summed now. Outside a scope the tree summed
  // is handed to unkept (and the threads go), for the caller to read before it is freed.
  const SizedFolder& Summed(const std::string& tidy,
                            const std::function<std::unique_ptr<DirectoryLister>()>& open,
                            std::unique_ptr<SizedTree>& unkept);
  // The bytes of folder (at path) and what could not be read below it, in the order a fresh
  // sum meets them: a folder's own entries first, then its subfolders by name.
  ReadableSize ReadableOf(const SizedFolder& folder, const std::string& path) const;
  std::string SubPath(std::string_view folder, std::string_view name) const;
  std::string Tidied(const std::string& path) const;

  // The handles on node's subfolders (at path) for the scope, when its listing is complete.
  std::optional<std::vector<Folder>> HandlesOn(const FileSystem& fs, const SizedFolder& node,
                                               const std::string& path, std::uint64_t scope) const;
  // Handles made before no longer reach their nodes.
  void NewScope();

  const SizePaths paths_;
  mutable std::mutex mutex_;
  int depth_ = 0;
  SizeRules rules_;
  // Changes whenever the trees kept change (a scope ends, Forget), before a tree is freed:
  // handles made before carry the old value, and their nodes are not read any more. Written
  // under the mutex, read without it by the questions of a handle's node.
  std::atomic<std::uint64_t> scope_{1};
  FsProgressHook progress_;
  std::atomic<bool> hooked_{false};  // progress_ is set
  std::size_t listed_ = 0;           // listings answered since the last sum
  std::unique_ptr<SubtreeSizer> sizer_;
  std::vector<std::unique_ptr<SizedTree>> trees_;
  // The top of each tree, by its tidied path.
  std::unordered_map<std::string, const SizedFolder*, StringHash, std::equal_to<>> tops_;
  // The last folder found and the folders from its tree's top down to it, each with the
  // length of its path: the engine's next question is nearly always close to the last one.
  std::string lastPath_;
  std::vector<std::pair<std::size_t, const SizedFolder*>> lastChain_;
};

}  // namespace platform
