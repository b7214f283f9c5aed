// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SizedTree.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <type_traits>

namespace platform {

namespace {
// Bump allocation out of per-worker blocks: node and child-list requests are rounded up to the
// node's alignment, then carved off the end of the worker's newest block. Nothing is released
// singly; memory lives until the tree is destroyed, so pointers between nodes stay valid.
constexpr std::size_t kBlockSize = 64 * 1024;
constexpr std::size_t kAlign = alignof(SizedFolder);
// The blocks are freed without running a destructor of the nodes in them.
static_assert(std::is_trivially_destructible_v<SizedFolder>);
static_assert(alignof(const SizedFolder*) <= kAlign);
static_assert(sizeof(SizedFolder::ChildList) % alignof(const SizedFolder*) == 0);

// With an alignment of 8, a five-letter name and its NUL take 8 bytes, an eight-letter one 16.
std::size_t Aligned(std::size_t bytes) { return (bytes + kAlign - 1) / kAlign * kAlign; }
}  // namespace

std::byte* SizedTree::Allocate(Part& part, std::size_t bytes) {
  // A new part has capacity and used at 0, so its first request lands here too. The old block's
  // unused tail is abandoned.
  if (part.capacity - part.used < bytes) {
    const std::size_t size = std::max(kBlockSize, bytes);
    // new[] of bytes is aligned for any fundamental type, the node's included.
    part.blocks.push_back(std::unique_ptr<std::byte[]>(new std::byte[size]));
    part.used = 0;
    part.capacity = size;
  }
  std::byte* memory = part.blocks.back().get() + part.used;
  part.used += bytes;
  return memory;
}

SizedFolder& SizedTree::NewFolder(int worker, std::string_view name) {
  Part& part = PartOf(worker);
  std::byte* memory = Allocate(part, sizeof(SizedFolder) + Aligned(name.size() + 1));
  auto* folder = new (memory) SizedFolder;
  char* copy = reinterpret_cast<char*>(folder + 1);
  std::memcpy(copy, name.data(), name.size());
  copy[name.size()] = '\0';
  folder->nameLength = static_cast<std::uint16_t>(name.size());
  ++part.folders;
  return *folder;
}

SizedFolder::ChildList* SizedTree::NewChildren(int worker, std::size_t count) {
  // The pointers are left unset: the caller must fill all count of them before Children() is read.
  std::byte* memory = Allocate(
      PartOf(worker), Aligned(sizeof(SizedFolder::ChildList) + count * sizeof(const SizedFolder*)));
  return new (memory) SizedFolder::ChildList{count};
}

std::size_t SizedTree::FolderCount() const {
  std::size_t count = 0;
  // Counts every node made, whatever its state; the counters are plain, so workers must have
  // finished.
  for (const Part& part : parts_) count += part.folders;
  return count;
}

}  // namespace platform
