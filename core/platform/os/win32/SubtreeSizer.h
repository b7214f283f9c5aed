// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sums a folder's subtree in one pass with a pool of worker threads, keeping the total (or the
// failure) of every directory inside it, so that the rest of an add operation is answered
// without reading the disk again (FolderSizeCache).
//
// Each directory is listed once (DirectoryListing: sizes come with the names); its
// subdirectories go to a shared queue that every thread of the pool, the caller included,
// takes work from. Links and mount points are neither entered nor counted. When every
// directory has been listed, one pass from the leaves up gives each folder its total and the
// failure its sum would report: its own listing's error first, then the first of its
// subfolders (in name order) whose sum fails.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform::win32 {

struct SizedFolder {
  std::string path;       // as the service gives it (tidied, UTF-8)
  std::wstring longPath;  // the long-path form it was listed through
  SizedFolder* parent = nullptr;
  std::vector<SizedFolder*> children;    // its subdirectories, in name order once summed
  std::uint64_t ownBytes = 0;            // its own files
  std::uint64_t total = 0;               // its subtree, when failure is null
  unsigned long error = 0;               // the listing's error (0: listed completely)
  const SizedFolder* failure = nullptr;  // the folder whose error its sum reports, or null
};

struct SizedTree {
  std::deque<SizedFolder> folders;  // the top first
  const SizedFolder& Top() const { return folders.front(); }
};

// Threads a new sizer uses, the caller included: the processors of the machine, unless set.
int SizeWorkerCount();
void SetSizeWorkerCount(int threads);

class SubtreeSizer {
 public:
  explicit SubtreeSizer(int threads);
  ~SubtreeSizer();
  SubtreeSizer(const SubtreeSizer&) = delete;
  SubtreeSizer& operator=(const SubtreeSizer&) = delete;

  int Threads() const { return static_cast<int>(workers_.size()) + 1; }

  // Sums the tree below the folder (path tidied, longPath its long form). A failure anywhere,
  // the top included, is kept in the tree. One sum at a time.
  std::unique_ptr<SizedTree> Sum(const std::string& path, const std::wstring& longPath);

 private:
  void WorkerLoop();
  // Lists one folder, queues its subfolders; false when the sum has no work left.
  bool RunOne(std::unique_lock<std::mutex>& lock);
  void List(SizedFolder& folder);

  std::mutex mutex_;
  std::condition_variable workAvailable_;
  std::condition_variable sumDone_;
  std::deque<SizedFolder*> queue_;
  SizedTree* tree_ = nullptr;    // the tree being summed
  std::size_t outstanding_ = 0;  // folders queued or being listed
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace platform::win32
