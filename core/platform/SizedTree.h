// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The directories of one tree summed by SubtreeSizer, with the storage for their nodes and
// names. Each worker thread allocates from its own part, so the threads never contend for
// memory while summing. Kept by SizeCache for the rest of an add operation.
#include <cstddef>
#include <deque>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/SizedFolder.h"

namespace platform {

class SizedTree {
 public:
  explicit SizedTree(int workers) : parts_(static_cast<std::size_t>(workers)) {}
  SizedTree(const SizedTree&) = delete;
  SizedTree& operator=(const SizedTree&) = delete;

  const SizedFolder& Top() const { return *top_; }
  SizedFolder& MutableTop() { return *top_; }
  void SetTop(SizedFolder& top) { top_ = &top; }

  // For the worker with this index only.
  SizedFolder& NewFolder(int worker) { return PartOf(worker).folders.emplace_back(); }
  // A copy of name followed by a NUL (a lister may hand it to the system as it is).
  std::string_view StoreName(int worker, std::string_view name);

  std::size_t FolderCount() const;

 private:
  // Aligned apart so that two workers' parts never share a cache line.
  struct alignas(64) Part {
    std::deque<SizedFolder> folders;
    std::vector<std::unique_ptr<char[]>> blocks;
    std::size_t used = 0;
    std::size_t capacity = 0;
  };
  Part& PartOf(int worker) { return parts_[static_cast<std::size_t>(worker)]; }

  std::vector<Part> parts_;
  SizedFolder* top_ = nullptr;
};

}  // namespace platform
