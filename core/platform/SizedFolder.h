// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One directory of a tree summed by SubtreeSizer, and what SizeCache answers from it: the
// total of its subtree, or the failure a fresh sum of it would report, and its subfolders.
// The same node on every system; the system's lister (DirectoryLister) only opens and lists.
//
// A failure is data in the node (state, error, failure), not an exception: the cache turns it
// into the error a fresh sum throws, and a sum that goes on past an unreadable folder could
// read the totals that are there.
//
// A tree keeps a node for every directory of the subtree for a whole add operation, so the
// node holds only what is answered from it (56 bytes on a 64-bit system, its name stored
// right after it in the tree's storage). What only the sum needs (the open directory, the
// counts of work still running, the subfolders with their places in its listing, the files
// of several names met so far) is a SizedFolder::Summing of the pool's, which the node points
// at from its creation until its folder is summed, in the place its failure then takes; once
// the sum of the whole tree has ended the node is read-only.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/DirectoryLister.h"

namespace platform {

// A file with more than one name, as a sum that counts such files once meets it.
struct LinkedFile {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  friend bool operator<(const LinkedFile& a, const LinkedFile& b) {
    return a.device != b.device ? a.device < b.device : a.inode < b.inode;
  }
  friend bool operator==(const LinkedFile& a, const LinkedFile& b) {
    return a.device == b.device && a.inode == b.inode;
  }
};

struct SizedFolder {
  enum class State : std::uint8_t {
    kPending,     // not summed yet (only while summing)
    kSummed,      // opened and read: total or failure below is valid
    kOpenFailed,  // could not be opened (error holds why): its sum fails naming it
    kNotAFolder,  // gone, replaced by a link or a file, or another mount: not below its parent
  };
  struct Summing;
  // A summed folder's subfolders: their number, then as many pointers.
  struct ChildList {
    std::size_t count;
  };

  // Its name in its parent (UTF-8, NUL-terminated right after the node); empty for the top.
  std::string_view Name() const { return {reinterpret_cast<const char*>(this + 1), nameLength}; }
  // Its subdirectories, in the byte order of their names (the order of SubFolderPaths): those
  // summed and those that could not be opened. Entries that turned out not to be folders
  // below it (gone, links, other mounts) are left out. Empty until it is summed.
  std::span<const SizedFolder* const> Children() const {
    if (children == nullptr) return {};
    return {reinterpret_cast<const SizedFolder* const*>(children + 1), children->count};
  }
  // While summing: the open directory of its parent (for the lister's OpenChild).
  DirectoryHandle ParentHandle() const;

  SizedFolder* parent = nullptr;
  const ChildList* children = nullptr;  // in the tree's storage; null for none
  // Bytes of the regular files below; with a failure, of those that could be read.
  std::uint64_t total = 0;
  // Its device and inode while it was open for the sum, when identityKnown.
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  union {
    // Once summed: the folder whose error a fresh sum of this one would report (itself or
    // one below), or null when the sum succeeds (and for a folder not summed: kOpenFailed,
    // kNotAFolder).
    const SizedFolder* failure = nullptr;
    // Until then: what only the sum needs.
    Summing* summing;
  };
  // The system's code (errno, Windows error) of opening it (kOpenFailed) or of reading its
  // own entries; the lister's system spells it as an FsError (SizePaths::failure).
  int error = 0;
  std::uint16_t nameLength = 0;
  State state = State::kPending;
  // What it was and the attribute bits asked for, read while it was open (FolderFacts).
  // (All of one type, so that every compiler packs them into one byte.)
  std::uint8_t attributes : 3 = 0;
  std::uint8_t attributesRead : 3 = 0;
  std::uint8_t identityKnown : 1 = 0;
  // Its subfolders are known exactly as a fresh listing would give them: its own entries were
  // all read and examined, and every subdirectory could be opened.
  std::uint8_t listingComplete : 1 = 0;

  static constexpr std::uint64_t kNoFailure = ~std::uint64_t{0};
};

static_assert(sizeof(void*) != 8 || sizeof(SizedFolder) == 56);

// What the sum keeps of a folder from its creation (found in its parent's listing) until it
// is summed; then the pool takes it back for the next folder.
struct SizedFolder::Summing {
  bool ownsHandle = true;  // false for the top, whose directory is the lister's
  DirectoryHandle handle = 0;
  std::atomic<std::uint32_t> pending{1};  // its own read, batches and subfolders still running
  // Who still needs handle (it, its batches, subfolders to open).
  std::atomic<std::uint32_t> handleUsers{0};
  std::atomic<std::uint64_t> fileBytes{0};
  // (position << 32 | error) of the first of its own entries that could not be examined.
  std::atomic<std::uint64_t> firstOwnFailure{kNoFailure};
  std::atomic_flag lock = ATOMIC_FLAG_INIT;  // guards children, linked and linkedBelow
  // Its subfolders as found, in any order, each with its place in the folder's listing (in
  // the order read), which tells which failure a fresh sum meets first.
  struct Child {
    SizedFolder* folder;
    std::uint32_t position;
  };
  std::vector<Child> children;
  // With SizeRules::linksOnce, the files with several names met: its own, one entry per name,
  // in any order; and the sets of its subfolders summed without a failure, each of its whole
  // subtree, each file once, sorted, handed up as the subfolder is summed. Empty in a tree
  // without such files: nothing is kept for a file with one name.
  std::vector<LinkedFile> linked;
  std::vector<std::pair<const SizedFolder*, std::vector<LinkedFile>>> linkedBelow;

  void Lock() {
    while (lock.test_and_set(std::memory_order_acquire)) {
    }
  }
  void Unlock() { lock.clear(std::memory_order_release); }
};

inline DirectoryHandle SizedFolder::ParentHandle() const { return parent->summing->handle; }

}  // namespace platform
