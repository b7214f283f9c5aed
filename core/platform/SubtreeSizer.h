// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sums a directory's subtree in one post-order pass with a pool of worker threads, keeping
// the total (or the failure) of every directory inside it. SizeCache creates one for an add
// operation and asks it for the first size it cannot answer from a tree already summed. The
// same sum on every system: the system gives only a DirectoryLister for the top.
//
// Its answers are those of a one-thread sum of a single folder (SumTreeSize on Linux): the
// same bytes, the same directories left out (links, other mounts: the lister's), and for a
// tree with an unreadable folder the same error, found by the same rule (a folder's own
// entries first, then its subfolders in the order the directory lists them).
//
// With SizeRules::linksOnce a regular file of several names counts once in each folder's
// total: only such files carry their identity (device, inode, size) up the post-order, each
// folder merging its subfolders' sets into its own and taking the repeats off its total; a
// file with one name costs nothing more.
//
// Per directory: one open (relative to the open parent) and one listing; per file whose size
// the listing lacks, one stat, in batches. A directory with very many such files is stat'ed
// in batches spread over the pool, so one huge folder does not hold the others up.
//
// The threads are started with the sizer, by the thread that creates it, so they carry its
// credentials and capabilities (a test that drops root's permission override before the add
// operation gets workers without it). The calling thread works too: one thread means no
// extra thread at all.
#include <cstddef>
#include <functional>
#include <memory>

#include "platform/DirectoryLister.h"
#include "platform/SizedTree.h"

namespace platform {

// Threads a new sizer uses, the caller included: the processors the system lets this process
// run on (ProcessorsForSums), unless set. Set by the benchmarks and tests; 0 restores the
// default.
int SizeWorkerCount();
void SetSizeWorkerCount(int threads);
// Each system's answer, from its own folder under platform/os.
int ProcessorsForSums();

class SubtreeSizer {
 public:
  explicit SubtreeSizer(int threads);
  ~SubtreeSizer();
  SubtreeSizer(const SubtreeSizer&) = delete;
  SubtreeSizer& operator=(const SubtreeSizer&) = delete;

  int Threads() const;

  // Sums the tree below the lister's top. A failure anywhere, the top's own listing included,
  // is kept in the tree (SizedFolder::failure); only a lack of memory or threads throws. One
  // sum at a time. progress, when given, is called on the calling thread every few tens of
  // milliseconds with the directories read so far, between the pieces of work the calling
  // thread does itself; what it throws ends the sum and is thrown here. rules says how files
  // of several names count.
  std::unique_ptr<SizedTree> Sum(DirectoryLister& lister,
                                 const std::function<void(std::size_t)>& progress = {},
                                 SizeRules rules = {});

 private:
  class Pool;
  std::unique_ptr<Pool> pool_;
};

}  // namespace platform
