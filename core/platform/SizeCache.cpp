// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SizeCache.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/SubtreeSizer.h"

namespace platform {

namespace {

const SizedFolder* ChildNamed(const SizedFolder& folder, std::string_view name) {
  const auto children = folder.Children();  // sorted by name once summed
  auto it = std::lower_bound(
      children.begin(), children.end(), name,
      [](const SizedFolder* child, std::string_view n) { return child->Name() < n; });
  return it != children.end() && (*it)->Name() == name ? *it : nullptr;
}

// The length of the longest common prefix, eight bytes at a time.
std::size_t CommonPrefix(std::string_view a, std::string_view b) {
  const std::size_t length = std::min(a.size(), b.size());
  std::size_t i = 0;
  for (; i + 8 <= length; i += 8) {
    std::uint64_t x, y;
    std::memcpy(&x, a.data() + i, 8);
    std::memcpy(&y, b.data() + i, 8);
    if (x != y) break;
  }
  while (i < length && a[i] == b[i]) ++i;
  return i;
}

bool Answerable(const SizedFolder& folder) {
  return folder.state == SizedFolder::State::kSummed ||
         folder.state == SizedFolder::State::kOpenFailed;
}

}  // namespace

SizeCache::SizeCache(SizePaths paths) : paths_(paths) {}

// The error a fresh sum of folder (at tidyPath) throws: the path of the folder that failed,
// spelled from the one asked about down, as the one-thread sum spells it.
FsError SizeCache::FailureOf(const SizedFolder& folder, const std::string& tidyPath) const {
  const SizedFolder* failed = folder.failure;
  std::vector<std::string_view> names;
  for (const SizedFolder* f = failed; f != &folder; f = f->parent) names.push_back(f->Name());
  std::string path = tidyPath;
  for (auto it = names.rbegin(); it != names.rend(); ++it) path = SubPath(path, *it);
  return paths_.failure(path, failed->error);
}

std::string SizeCache::SubPath(std::string_view folder, std::string_view name) const {
  std::string path;
  path.reserve(folder.size() + 1 + name.size());
  path.append(folder);
  if (path.empty() || path.back() != paths_.separator) path += paths_.separator;
  path.append(name);
  return path;
}

std::string SizeCache::Tidied(const std::string& path) const { return paths_.tidy(path); }

SizeCache::~SizeCache() = default;

void SizeCache::Begin(SizeRules rules) {
  std::lock_guard lock(mutex_);
  if (depth_++ == 0) rules_ = rules;
}

void SizeCache::End() {
  std::unique_ptr<SubtreeSizer> sizer;
  std::vector<std::unique_ptr<SizedTree>> trees;
  {
    std::lock_guard lock(mutex_);
    if (depth_ == 0 || --depth_ > 0) return;
    sizer = std::move(sizer_);
    trees = std::move(trees_);
    tops_.clear();
    lastPath_.clear();
    lastChain_.clear();
    rules_ = SizeRules{};
    NewScope();
  }
  // The threads are joined and the trees freed here, outside the lock.
}

bool SizeCache::Active() const {
  std::lock_guard lock(mutex_);
  return depth_ > 0;
}

SizeRules SizeCache::Rules() const {
  std::lock_guard lock(mutex_);
  return rules_;
}

void SizeCache::Forget() {
  std::vector<std::unique_ptr<SizedTree>> trees;
  std::lock_guard lock(mutex_);
  trees = std::move(trees_);
  trees_.clear();
  tops_.clear();
  lastPath_.clear();
  lastChain_.clear();
  NewScope();
}

void SizeCache::NewScope() { scope_.fetch_add(1, std::memory_order_acq_rel); }

const SizedFolder& SizeCache::Summed(const std::string& tidy,
                                     const std::function<std::unique_ptr<DirectoryLister>()>& open,
                                     std::unique_ptr<SizedTree>& unkept) {
  const SizedFolder* folder = depth_ > 0 ? Find(tidy) : nullptr;
  if (folder != nullptr) return *folder;
  std::unique_ptr<DirectoryLister> lister = open();
  if (!sizer_) sizer_ = std::make_unique<SubtreeSizer>(SizeWorkerCount());
  std::function<void(std::size_t)> summing;
  if (progress_ && depth_ > 0)
    summing = [this](std::size_t read) {
      progress_(FsProgress{FsProgress::Stage::kSumming, read});
    };
  std::unique_ptr<SizedTree> tree = sizer_->Sum(*lister, summing, rules_);
  folder = &tree->Top();
  if (depth_ > 0) {
    listed_ = 0;
    if (progress_) progress_(FsProgress{FsProgress::Stage::kSummed, tree->FolderCount()});
    tops_.insert_or_assign(tidy, folder);
    trees_.push_back(std::move(tree));
    lastPath_ = tidy;
    lastChain_.assign(1, {tidy.size(), folder});
  } else {
    // Not in an operation: nothing is kept, and the threads go with this sum, failed or not
    // (the next operation's are started by the thread that runs it).
    sizer_.reset();
    unkept = std::move(tree);
  }
  return *folder;
}

double SizeCache::FolderSize(const std::string& path,
                             const std::function<std::unique_ptr<DirectoryLister>()>& open) {
  std::lock_guard lock(mutex_);
  std::string tidied;
  const std::string& tidy = paths_.isTidy(path) ? path : (tidied = Tidied(path));
  std::unique_ptr<SizedTree> unkept;
  const SizedFolder& folder = Summed(tidy, open, unkept);
  if (unkept) {
    if (folder.failure != nullptr) throw FailureOf(folder, tidy);
    return static_cast<double>(folder.total);
  }
  if (folder.state == SizedFolder::State::kOpenFailed) throw paths_.failure(path, folder.error);
  if (folder.failure != nullptr) throw FailureOf(folder, tidy);
  return static_cast<double>(folder.total);
}

ReadableSize SizeCache::ReadableFolderSize(
    const std::string& path, const std::function<std::unique_ptr<DirectoryLister>()>& open) {
  std::lock_guard lock(mutex_);
  std::string tidied;
  const std::string& tidy = paths_.isTidy(path) ? path : (tidied = Tidied(path));
  std::unique_ptr<SizedTree> unkept;
  const SizedFolder& folder = Summed(tidy, open, unkept);
  if (folder.state == SizedFolder::State::kOpenFailed) throw paths_.failure(path, folder.error);
  return ReadableOf(folder, tidy);
}

ReadableSize SizeCache::ReadableOf(const SizedFolder& folder, const std::string& path) const {
  ReadableSize readable{static_cast<double>(folder.total), {}};
  // Only the subtrees that hold a failure are entered: an unbroken one has no failure node.
  std::vector<std::pair<const SizedFolder*, std::string>> stack{{&folder, path}};
  while (!stack.empty()) {
    auto [node, nodePath] = std::move(stack.back());
    stack.pop_back();
    if (node->state == SizedFolder::State::kOpenFailed) {
      readable.missed.push_back(paths_.failure(nodePath, node->error));
      continue;
    }
    if (node->failure == nullptr) continue;
    // A summed folder's error is that of its own entries (SizedFolder::error).
    if (node->error != 0) readable.missed.push_back(paths_.failure(nodePath, node->error));
    const auto children = node->Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      stack.emplace_back(*it, SubPath(nodePath, (*it)->Name()));
    }
  }
  return readable;
}

std::optional<std::vector<std::string>> SizeCache::SubFolderPaths(const std::string& path) {
  std::lock_guard lock(mutex_);
  if (depth_ == 0) return std::nullopt;
  std::string tidied;
  const std::string& tidy = paths_.isTidy(path) ? path : (tidied = Tidied(path));
  const SizedFolder* folder = Find(tidy);
  if (folder == nullptr || folder->state != SizedFolder::State::kSummed ||
      !folder->listingComplete) {
    return std::nullopt;
  }
  std::vector<std::string> paths;
  paths.reserve(folder->Children().size());
  // A complete listing has only summed subfolders (SizedFolder::Children).
  for (const SizedFolder* child : folder->Children()) paths.push_back(SubPath(tidy, child->Name()));
  if (progress_) progress_(FsProgress{FsProgress::Stage::kListing, ++listed_});
  return paths;
}

// The questions of a handle's node take no lock: they read only the node's tree, which is not
// written once summed and is freed only after the scope has changed (End, Forget), and the
// system's spellings (paths_), which never change. A handle made in the present scope (only
// ever within an operation) finds its tree kept.
const SizedFolder* SizeCache::NodeOf(const Folder& folder) const {
  const FolderNode& node = folder.Node();
  if (node.node == nullptr || node.scope != scope_.load(std::memory_order_acquire)) return nullptr;
  const auto* known = static_cast<const SizedFolder*>(node.node);
  return Answerable(*known) ? known : nullptr;
}

double SizeCache::SizeOf(const SizedFolder& node, const std::string& path) {
  if (node.state == SizedFolder::State::kOpenFailed) throw paths_.failure(path, node.error);
  if (node.failure != nullptr) throw FailureOf(node, path);
  return static_cast<double>(node.total);
}

ReadableSize SizeCache::ReadableSizeOf(const SizedFolder& node, const std::string& path) {
  if (node.state == SizedFolder::State::kOpenFailed) throw paths_.failure(path, node.error);
  return ReadableOf(node, path);
}

std::optional<std::vector<Folder>> SizeCache::SubFoldersOf(const FileSystem& fs,
                                                           const std::string& path) {
  std::lock_guard lock(mutex_);
  if (depth_ == 0) return std::nullopt;
  std::string tidied;
  const std::string& tidy = paths_.isTidy(path) ? path : (tidied = Tidied(path));
  const SizedFolder* folder = Find(tidy);
  if (folder == nullptr) return std::nullopt;
  auto folders = HandlesOn(fs, *folder, tidy, scope_.load(std::memory_order_relaxed));
  if (folders && progress_) progress_(FsProgress{FsProgress::Stage::kListing, ++listed_});
  return folders;
}

std::optional<std::vector<Folder>> SizeCache::SubFoldersOf(const FileSystem& fs,
                                                           const SizedFolder& node,
                                                           const std::string& path) {
  // No lock for the handles (as NodeOf); the listing's progress, when someone is told of it,
  // takes it.
  auto folders = HandlesOn(fs, node, path, scope_.load(std::memory_order_acquire));
  if (folders && hooked_.load(std::memory_order_acquire)) {
    std::lock_guard lock(mutex_);
    if (progress_) progress_(FsProgress{FsProgress::Stage::kListing, ++listed_});
  }
  return folders;
}

std::vector<std::string> SizeCache::SubPathsAhead(const Folder& folder, std::size_t most) const {
  std::vector<std::string> paths;
  const SizedFolder* node = NodeOf(folder);
  if (node == nullptr || node->state != SizedFolder::State::kSummed || !node->listingComplete)
    return paths;
  const auto children = node->Children();
  paths.reserve(std::min(most, children.size()));
  for (const SizedFolder* child : children) {
    if (paths.size() == most) break;
    paths.push_back(SubPath(folder.Path(), child->Name()));
  }
  return paths;
}

std::optional<std::vector<Folder>> SizeCache::HandlesOn(const FileSystem& fs,
                                                        const SizedFolder& node,
                                                        const std::string& path,
                                                        std::uint64_t scope) const {
  if (node.state != SizedFolder::State::kSummed || !node.listingComplete) return std::nullopt;
  std::vector<Folder> folders;
  folders.reserve(node.Children().size());
  // A complete listing has only summed subfolders (SizedFolder::Children). A handle's name is
  // the end of its own path, worked out when asked for: it holds nothing of the node's.
  for (const SizedFolder* child : node.Children()) {
    const std::string_view name = child->Name();
    folders.emplace_back(fs, SubPath(path, name), name.size(), FolderNode{child, scope});
  }
  return folders;
}

void SizeCache::SetProgressHook(FsProgressHook hook) {
  std::lock_guard lock(mutex_);
  progress_ = std::move(hook);
  hooked_.store(static_cast<bool>(progress_), std::memory_order_release);
}

std::size_t SizeCache::FolderCount() const {
  std::lock_guard lock(mutex_);
  std::size_t count = 0;
  for (const auto& tree : trees_) count += tree->FolderCount();
  return count;
}

const SizedFolder* SizeCache::Find(const std::string& tidyPath) {
  // Near the last folder found: the deepest folder on its chain that is an ancestor of (or
  // is) the one asked for. The chain is cut and extended in place.
  const char separator = paths_.separator;
  if (!lastChain_.empty()) {
    const std::size_t common = CommonPrefix(tidyPath, lastPath_);
    for (std::size_t i = lastChain_.size(); i-- > 0;) {
      const std::size_t end = lastChain_[i].first;
      if (end > common) continue;
      if (end == tidyPath.size() || tidyPath[end] == separator ||
          (end > 0 && tidyPath[end - 1] == separator)) {
        lastChain_.resize(i + 1);
        const SizedFolder* found = Descend(lastChain_.back().second, end, tidyPath, lastChain_);
        if (found != nullptr && Answerable(*found)) {
          lastPath_.assign(tidyPath);
          return found;
        }
        break;
      }
    }
  }
  // Otherwise below the nearest top of a tree.
  lastPath_.clear();
  std::size_t end = tidyPath.size();
  for (;;) {
    auto top = tops_.find(std::string_view(tidyPath).substr(0, end));
    if (top != tops_.end()) {
      lastChain_.assign(1, {end, top->second});
      const SizedFolder* found = Descend(top->second, end, tidyPath, lastChain_);
      if (found != nullptr && Answerable(*found)) {
        lastPath_.assign(tidyPath);
        return found;
      }
    }
    if (end <= 1) break;
    const std::size_t slash = tidyPath.rfind(separator, end - 1);
    if (slash == std::string::npos) break;
    // A root keeps its separator ("/", "C:\\"): the parent is spelled so where a top is.
    const bool root =
        slash + 1 < end && tops_.contains(std::string_view(tidyPath).substr(0, slash + 1));
    end = root ? slash + 1 : slash;
  }
  lastChain_.clear();
  return nullptr;
}

const SizedFolder* SizeCache::Descend(
    const SizedFolder* from, std::size_t offset, const std::string& tidyPath,
    std::vector<std::pair<std::size_t, const SizedFolder*>>& chain) const {
  const SizedFolder* folder = from;
  std::size_t position = offset;
  while (position < tidyPath.size()) {
    if (folder->state != SizedFolder::State::kSummed) return nullptr;
    if (tidyPath[position] == paths_.separator) ++position;
    std::size_t next = tidyPath.find(paths_.separator, position);
    if (next == std::string::npos) next = tidyPath.size();
    folder = ChildNamed(*folder, std::string_view(tidyPath).substr(position, next - position));
    if (folder == nullptr) return nullptr;
    chain.emplace_back(next, folder);
    position = next;
  }
  return folder;
}

}  // namespace platform
