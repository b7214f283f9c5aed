// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SizedTree.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {
constexpr std::size_t kBlockSize = 64 * 1024;
}

std::string_view SizedTree::StoreName(int worker, std::string_view name) {
  Part& part = PartOf(worker);
  const std::size_t needed = name.size() + 1;
  if (part.capacity - part.used < needed) {
    const std::size_t size = std::max(kBlockSize, needed);
    part.blocks.push_back(std::make_unique<char[]>(size));
    part.used = 0;
    part.capacity = size;
  }
  char* copy = part.blocks.back().get() + part.used;
  std::memcpy(copy, name.data(), name.size());
  copy[name.size()] = '\0';
  part.used += needed;
  return std::string_view(copy, name.size());
}

std::size_t SizedTree::FolderCount() const {
  std::size_t count = 0;
  for (const Part& part : parts_) count += part.folders.size();
  return count;
}

}  // namespace platform
