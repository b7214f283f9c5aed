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
// The fields under "while summing" are touched by the worker threads; once the sum of the
// whole tree has ended the node is read-only and only the fields above them matter.
#include <atomic>
#include <cstdint>
#include <string_view>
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

  // Its name in its parent (UTF-8, NUL-terminated in the tree's storage); empty for the top.
  std::string_view name;
  SizedFolder* parent = nullptr;
  // Its subdirectories, in the byte order of their names once summed (the order of
  // SubFolderPaths): those summed and those that could not be opened. Entries that turned out
  // not to be folders below it (gone, links, other mounts) are left out then.
  std::vector<SizedFolder*> children;
  // Bytes of the regular files below; with a failure, of those that could be read.
  std::uint64_t total = 0;
  // Its device and inode while it was open for the sum, when identityKnown.
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  // The folder whose error a fresh sum of this one would report (itself or one below), or
  // null when the sum succeeds.
  const SizedFolder* failure = nullptr;
  // The system's code (errno, Windows error) of opening it (kOpenFailed) or of reading its
  // own entries; the lister's system spells it as an FsError (SizePaths::failure).
  int error = 0;
  std::uint32_t position = 0;  // its place in its parent's listing, in the order read
  State state = State::kPending;
  // Its subfolders are known exactly as a fresh listing would give them: its own entries were
  // all read and examined, and every subdirectory could be opened.
  bool listingComplete = false;
  // What it was and the attribute bits asked for, read while it was open (FolderFacts; kept
  // apart here so the small ones fill the node's padding).
  std::uint8_t attributes = 0;
  std::uint8_t attributesRead = 0;
  bool identityKnown = false;

  // While summing.
  bool ownsHandle = true;  // false for the top, whose directory is the lister's
  DirectoryHandle handle = 0;
  std::atomic<std::uint32_t> pending{1};  // its own read, batches and subfolders still running
  // Who still needs handle (it, its batches, subfolders to open).
  std::atomic<std::uint32_t> handleUsers{0};
  std::atomic<std::uint64_t> fileBytes{0};
  // (position << 32 | error) of the first of its own entries that could not be examined.
  std::atomic<std::uint64_t> firstOwnFailure{kNoFailure};
  std::atomic_flag childrenLock = ATOMIC_FLAG_INIT;
  // The files with several names met below it (with SizeRules::linksOnce): while it is read,
  // its own, one entry per name, in any order (guarded by childrenLock); once it is summed,
  // those of its whole subtree, each once, sorted, until its parent has merged them. Empty
  // in a tree without such files: nothing is kept for a file with one name.
  std::vector<LinkedFile> linked;

  static constexpr std::uint64_t kNoFailure = ~std::uint64_t{0};
};

}  // namespace platform
