// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/win32/FolderSizeCache.h"

#include "platform/os/win32/Win32Error.h"

namespace platform::win32 {

// Begin and End calls may nest: only the step of depth_ from 0 to 1 makes the sizer, and
// FolderSize keeps trees only while it exists.
void FolderSizeCache::Begin() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (depth_++ == 0) sizer_ = std::make_unique<SubtreeSizer>(SizeWorkerCount());
}

void FolderSizeCache::End() {
  std::lock_guard<std::mutex> lock(mutex_);
  // An End with no Begin changes nothing, and an inner End only lowers the depth, so the trees
  // stand until the outermost one.
  if (depth_ == 0 || --depth_ > 0) return;
  folders_.clear();
  trees_.clear();
  sizer_.reset();
  ++scope_;
}

bool FolderSizeCache::Active() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return depth_ > 0;
}

// Drops the trees but keeps depth_ and sizer_, so the operation goes on and the next size asked
// for is summed anew.
void FolderSizeCache::Forget() {
  std::lock_guard<std::mutex> lock(mutex_);
  folders_.clear();
  trees_.clear();
  ++scope_;
}

const SizedFolder* FolderSizeCache::NodeOf(const Folder& folder) const {
  const FolderNode& node = folder.Node();
  if (node.node == nullptr) return nullptr;
  std::lock_guard<std::mutex> lock(mutex_);
  // The scope is compared before the pointer is used: a handle made in scope 1 still holds its
  // address after a Forget, but scope_ is then 2 and the tree is gone.
  if (depth_ == 0 || node.scope != scope_) return nullptr;
  return static_cast<const SizedFolder*>(node.node);
}

double FolderSizeCache::SizeOf(const SizedFolder& node) {
  std::lock_guard<std::mutex> lock(mutex_);
  return TotalOrThrow(node);
}

std::optional<std::vector<Folder>> FolderSizeCache::SubFoldersOf(const FileSystem& fs,
                                                                 const SizedFolder* node,
                                                                 const std::string& tidyPath) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (node == nullptr) {
    if (depth_ == 0) return std::nullopt;
    auto known = folders_.find(tidyPath);
    if (known == folders_.end()) return std::nullopt;
    node = known->second;
  }
  // No value means the folder's listing is not known; an empty vector means it has no subfolders.
  if (node->error != 0) return std::nullopt;
  std::vector<Folder> folders;
  folders.reserve(node->children.size());
  for (const SizedFolder* child : node->children) {
    folders.emplace_back(fs, child->path, fs.FolderName(child->path), FolderNode{child, scope_});
  }
  return folders;
}

double FolderSizeCache::TotalOrThrow(const SizedFolder& folder) {
  // The failure may lie deeper in the subtree, so the error names the folder that failed, not the
  // one asked about.
  if (folder.failure != nullptr) throw WindowsError(folder.failure->path, folder.failure->error);
  return static_cast<double>(folder.total);
}

double FolderSizeCache::FolderSize(const std::string& tidyPath, const std::wstring& longPath) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (auto known = folders_.find(tidyPath); known != folders_.end())
    return TotalOrThrow(*known->second);
  if (!sizer_) return SumOnce(tidyPath, longPath);
  std::unique_ptr<SizedTree> tree = sizer_->Sum(tidyPath, longPath);
  // The map points into the tree's own folders, so the tree must be kept as long as the entries.
  // emplace leaves a path already known from an earlier, smaller sum on its first node, which
  // trees_ still holds.
  for (const SizedFolder& folder : tree->folders) folders_.emplace(folder.path, &folder);
  // Moving the unique_ptr hands over only the pointer, so this reference stays good after the
  // push.
  const SizedFolder& top = tree->Top();
  trees_.push_back(std::move(tree));
  return TotalOrThrow(top);
}

std::optional<std::vector<std::string>> FolderSizeCache::SubFolderPaths(
    const std::string& tidyPath) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto known = folders_.find(tidyPath);
  if (known == folders_.end() || known->second->error != 0) return std::nullopt;
  std::vector<std::string> paths;
  paths.reserve(known->second->children.size());
  for (const SizedFolder* child : known->second->children) paths.push_back(child->path);
  return paths;
}

double FolderSizeCache::SumOnce(const std::string& tidyPath, const std::wstring& longPath) {
  SubtreeSizer sizer(SizeWorkerCount());
  std::unique_ptr<SizedTree> tree = sizer.Sum(tidyPath, longPath);
  // The total is returned by value, before the local tree goes.
  return TotalOrThrow(tree->Top());
}

}  // namespace platform::win32
