// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/win32/SubtreeSizer.h"

#include <algorithm>
#include <atomic>

#include "platform/os/win32/DirectoryListing.h"
#include "platform/os/win32/WideText.h"
#include "platform/os/win32/WinPath.h"

namespace platform::win32 {

namespace {

// Sum seeds a queue with the top folder, and the workers and the calling thread drain it through
// RunOne, where List reads one directory and queues what it finds below. The queue, the tree's
// deque and the count of unfinished folders change only under mutex_, while the disk is read
// without it. Once that count is zero, Sum adds up the totals alone, without the lock.
std::atomic<int> configuredWorkers{0};

}  // namespace

// The cap of 64 applies only to the detected count: 96 processors give 64, but a configured 100
// stays 100. An unknown count (0) gives 1.
int SizeWorkerCount() {
  int configured = configuredWorkers.load();
  if (configured > 0) return configured;
  unsigned hardware = std::thread::hardware_concurrency();
  return hardware == 0 ? 1 : static_cast<int>(std::min(hardware, 64u));
}

void SetSizeWorkerCount(int threads) { configuredWorkers.store(threads < 0 ? 0 : threads); }

// Counting starts at 1 because the caller is a thread too: 4 starts three workers, and 1 starts
// none, leaving Sum to list everything itself.
SubtreeSizer::SubtreeSizer(int threads) {
  for (int i = 1; i < threads; ++i) workers_.emplace_back([this] { WorkerLoop(); });
}

SubtreeSizer::~SubtreeSizer() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Set under the mutex, so a worker between testing the condition and falling asleep cannot
    // miss the wake-up.
    stopping_ = true;
  }
  workAvailable_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

void SubtreeSizer::WorkerLoop() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    workAvailable_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (stopping_) return;
    RunOne(lock);
  }
}

// The lock is held on entry and on return, but released around List, which locks the same mutex
// itself.
bool SubtreeSizer::RunOne(std::unique_lock<std::mutex>& lock) {
  if (queue_.empty()) return false;
  SizedFolder* folder = queue_.front();
  queue_.pop_front();
  lock.unlock();
  List(*folder);
  lock.lock();
  // List has already counted the subfolders, so zero means nothing is left: a top with three
  // subfolders goes 1, 4, 3.
  if (--outstanding_ == 0) sumDone_.notify_all();
  return true;
}

void SubtreeSizer::List(SizedFolder& folder) {
  std::vector<std::wstring> subNames;
  std::uint64_t bytes = 0;
  folder.error = ListDirectory(folder.longPath, [&](const ListedEntry& entry) {
    if (entry.IsLink()) return;
    if (entry.IsDirectory()) {
      subNames.emplace_back(entry.name);
    } else {
      bytes += entry.size;
    }
  });
  folder.ownBytes = bytes;
  if (subNames.empty()) return;

  std::vector<SizedFolder*> children;
  children.reserve(subNames.size());
  std::lock_guard<std::mutex> lock(mutex_);
  for (const std::wstring& name : subNames) {
    // Growing a deque at its end leaves references to its elements valid, so the folder pointers
    // held by other threads survive.
    SizedFolder& child = tree_->folders.emplace_back();
    child.parent = &folder;
    child.path = ChildPath(folder.path, Narrow(name));
    child.longPath = ChildPath(std::wstring_view(folder.longPath), name);
    children.push_back(&child);
    queue_.push_back(&child);
  }
  folder.children = std::move(children);
  outstanding_ += subNames.size();
  workAvailable_.notify_all();
}

std::unique_ptr<SizedTree> SubtreeSizer::Sum(const std::string& path,
                                             const std::wstring& longPath) {
  auto tree = std::make_unique<SizedTree>();
  SizedFolder& top = tree->folders.emplace_back();
  top.path = path;
  top.longPath = longPath;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    tree_ = tree.get();
    queue_.push_back(&top);
    outstanding_ = 1;
    workAvailable_.notify_all();
    // The caller works too, until nothing is left to take; then it waits for the others.
    while (RunOne(lock)) {
    }
    // An empty queue is not the end, as a worker may still be listing a folder and about to queue
    // more.
    sumDone_.wait(lock, [this] { return outstanding_ == 0; });
    tree_ = nullptr;
  }

  // From the leaves up: the deque holds every folder after its parent, so a walk from the
  // back sees every child before its parent.
  for (auto it = tree->folders.rbegin(); it != tree->folders.rend(); ++it) {
    SizedFolder& folder = *it;
    std::sort(folder.children.begin(), folder.children.end(),
              [](const SizedFolder* a, const SizedFolder* b) { return a->path < b->path; });
    folder.total = folder.ownBytes;
    folder.failure = folder.error != 0 ? &folder : nullptr;
    for (const SizedFolder* child : folder.children) {
      if (folder.failure == nullptr && child->failure != nullptr) folder.failure = child->failure;
      folder.total += child->total;
    }
  }
  return tree;
}

}  // namespace platform::win32
