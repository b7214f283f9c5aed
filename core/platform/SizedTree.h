// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The directories of one tree summed by SubtreeSizer, with the storage for their nodes, names
// and subfolder lists: each node with its name right after it, and each summed folder's
// subfolders as one array of exactly their number, all in large blocks, so a node costs no
// allocation of its own. Each worker thread allocates from its own part, so the threads never
// contend for memory while summing. Kept by SizeCache for the rest of an add operation.
#include <cstddef>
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

  // For the worker with this index only. A new node named name (a copy, followed by a NUL: a
  // lister may hand it to the system as it is).
  SizedFolder& NewFolder(int worker, std::string_view name);
  // Room for count subfolders of one node, the count set: the pointers follow it.
  SizedFolder::ChildList* NewChildren(int worker, std::size_t count);

  std::size_t FolderCount() const;

 private:
  // Aligned apart so that two workers' parts never share a cache line.
  struct alignas(64) Part {
    std::vector<std::unique_ptr<std::byte[]>> blocks;
    std::size_t used = 0;
    std::size_t capacity = 0;
    std::size_t folders = 0;
  };
  Part& PartOf(int worker) { return parts_[static_cast<std::size_t>(worker)]; }
  // bytes, a multiple of alignof(SizedFolder), at such an address.
  std::byte* Allocate(Part& part, std::size_t bytes);

  std::vector<Part> parts_;
  SizedFolder* top_ = nullptr;
};

}  // namespace platform
