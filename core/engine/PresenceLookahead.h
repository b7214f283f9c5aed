// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Looks for the folders a walk is about to list, on a few threads of their own, just ahead of
// the walk. Every folder an add lists is looked for on the disk at the moment it is listed
// (FileSystem::ListedIdentityOf: is it there, and what is it); on the walk's own thread that
// look is most of a whole-subtree add's walk. Here the walk asks for the next few folders of a
// level while it lists the one before them, the helper threads look for them meanwhile, and the
// walk takes a look made ahead only while it is still as good as one made at the moment of
// listing:
//  - it began after the last events the program may have run (EventsMayHaveRun: an Adding
//    handler that did not say it ran nothing), so nothing the user or the program did since
//    can have been missed;
//  - at most kFresh folders were passed since it began (a few tens of microseconds of the
//    walk's time);
//  - it answered (a look that failed is made again on the walk's thread, which then throws
//    exactly as the look there always did), and it was made of the path being listed.
// Otherwise the walk looks for itself, as it did without helpers. Helpers are started by the
// thread that creates the lookahead (so they carry its credentials) and joined when it goes.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/FolderIdentity.h"

namespace engine {

class PresenceLookahead {
 public:
  using Ticket = std::uint64_t;
  static constexpr Ticket kNoTicket = ~Ticket{0};
  // How many folders ahead of the one being listed a level's folders are asked for, and how
  // many folders may be passed between a look's start and its use.
  static constexpr std::size_t kAhead = 8;
  static constexpr std::uint64_t kFresh = 32;

  // helpers: threads besides the walk's own (none: every look is made by the walk). A helper
  // that cannot be started is done without.
  PresenceLookahead(const platform::FileSystem& fs, int helpers);
  ~PresenceLookahead();
  PresenceLookahead(const PresenceLookahead&) = delete;
  PresenceLookahead& operator=(const PresenceLookahead&) = delete;

  // The helpers a walk on this machine uses: a few (the walk's thread lists far slower than a
  // helper looks), none with a single processor to run on.
  static int HelpersFor(int processors);

  // The ticket of folders[k], asking meanwhile for the folders after it in the level (up to
  // kAhead ahead) that were not asked for yet or were asked for before the last events, and
  // for folders[k] itself on the level's first call. tickets is the level's record, kept by the
  // walk beside its folders (sized on first use).
  Ticket TicketFor(const std::vector<platform::Folder>& folders, std::vector<Ticket>& tickets,
                   std::size_t k);
  // Asks for the folders at paths (a level's first folders, known before the level is
  // entered); the tickets, in the same order, are the level's first (for TicketFor).
  std::vector<Ticket> AskAhead(const std::vector<std::string>& paths);
  // AskAhead for the first kAhead subfolders of folder, where the service knows them without
  // reading the disk (FileSystem::SubFolderPathsAhead); nothing, and no paths made, without
  // helpers.
  std::vector<Ticket> AskAheadBelow(const platform::Folder& folder);
  // The identity ListedIdentityOf gives for path now: the look made ahead for ticket while it
  // is still fresh and was made of this very path, else a look made here (which throws as
  // ListedIdentityOf does).
  platform::FolderIdentity Resolve(Ticket ticket, const std::string& path);
  // One more folder passed by the walk (freshness counts them).
  void Passed() {
    passed_.store(passed_.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
  }
  // Events may have run: every look begun before now is stale.
  void EventsMayHaveRun() { epoch_.fetch_add(1, std::memory_order_seq_cst); }

  // Looks made ahead that the walk used, and whether a helper has answered a ticket's look
  // yet (for the tests and benchmarks).
  std::uint64_t UsedAhead() const { return usedAhead_; }
  bool Answered(Ticket ticket) const;

 private:
  struct Slot;
  Ticket Request(const std::string& path);
  bool Outdated(Ticket ticket) const;
  void Help();
  bool TakeOne();

  const platform::FileSystem& fs_;
  std::unique_ptr<Slot[]> ring_;
  std::vector<std::thread> helpers_;
  Ticket next_ = 0;                       // the walk's: tickets given
  std::atomic<Ticket> published_{0};      // tickets the helpers may take
  std::atomic<Ticket> taken_{0};          // tickets a helper took
  std::atomic<std::uint64_t> epoch_{0};   // events that may have run
  std::atomic<std::uint64_t> passed_{0};  // folders the walk passed
  std::atomic<int> sleepers_{0};          // helpers waiting on wake_
  std::atomic<std::uint32_t> wake_{0};
  std::atomic<bool> stop_{false};
  std::uint64_t usedAhead_ = 0;
};

}  // namespace engine
