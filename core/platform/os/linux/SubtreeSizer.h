// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sums a directory's subtree in one post-order pass with a pool of worker threads, keeping
// the total (or the failure) of every directory inside it. SizeCache creates one for an add
// operation and asks it for the first size it cannot answer from a tree already summed.
//
// Its answers are those of SumTreeSize (TreeSize.h), the one-thread sum of a single folder:
// the same bytes, the same directories left out (links, other mounts), and for a tree with an
// unreadable folder the same error, found by the same rule (a folder's own entries first, then
// its subfolders in the order the directory lists them).
//
// The system calls are the fewest that give that answer: one open and one listing per
// directory, one stat per regular file (and per entry of unknown type), none for directories
// and links, whose type the listing gives. Whether a subdirectory is the root of another
// mount is checked (with one statx) only where the mount table has a mount point; on file
// systems whose subtrees may carry their own device numbers (btrfs subvolumes, for one),
// every directory is checked, as SumTreeSize does. Work is relative to open directories: no
// path is built per entry.
//
// The threads are started with the sizer, by the thread that creates it, so they carry its
// credentials and capabilities (a test that drops root's permission override before the add
// operation gets workers without it). The calling thread works too: one thread means no
// extra thread at all. A directory with very many files is stat'ed in batches spread over
// the pool, so one huge folder does not hold the others up.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "platform/os/posix/SizedTree.h"

namespace platform::posix {

// Threads a new sizer uses, the caller included: the number of processors this process may
// run on, unless set. Set by the benchmarks; 0 restores the default.
int SizeWorkerCount();
void SetSizeWorkerCount(int threads);

class SubtreeSizer {
 public:
  explicit SubtreeSizer(int threads);
  ~SubtreeSizer();
  SubtreeSizer(const SubtreeSizer&) = delete;
  SubtreeSizer& operator=(const SubtreeSizer&) = delete;

  int Threads() const;

  // Sums the tree below topFd (an open directory; it stays the caller's). topPath names it in
  // an error. Throws FsError only when topFd itself cannot be examined; a failure below is
  // kept in the tree (SizedFolder::failure). One sum at a time. progress, when given, is
  // called on the calling thread every few tens of milliseconds with the directories read so
  // far, between the pieces of work the calling thread does itself.
  std::unique_ptr<SizedTree> Sum(int topFd, const std::string& topPath,
                                 const std::function<void(std::size_t)>& progress = {});

 private:
  class Pool;
  std::unique_ptr<Pool> pool_;
};

}  // namespace platform::posix
