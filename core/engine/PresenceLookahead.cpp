// SPDX-License-Identifier: GPL-3.0-or-later
// The walk's looks made ahead on helper threads: a ring of slots, one per ticket, that the walk
// fills and the helpers take in turn (PresenceLookahead.h says when a look may be used).
#include "engine/PresenceLookahead.h"

#include <algorithm>
#include <system_error>

namespace engine {

namespace {

// A slot's life: the walk writes it, a helper (or the walk itself) takes it, the walk frees it.
enum SlotState : int {
  kFree,
  kWriting,  // the walk is filling it
  kQueued,   // waiting for a helper
  kTaking,   // a helper is looking
  kDone,     // a helper looked: identity, epoch and passed are set
  kFailed,   // a helper's look threw: the walk looks again
};

// More slots than the looks a walk has asked for and not used yet at any one time in a tree
// of any usual depth (kAhead a level); a ticket whose slot was given to a later one is looked
// for by the walk.
constexpr std::size_t kRing = 1024;
// Rounds a helper with nothing to do spins (yielding) before it sleeps.
constexpr int kSpins = 200;
// Reads of a slot a helper is answering (some microseconds) before the walk looks itself.
constexpr int kWaitSpins = 20000;

}  // namespace

// What a helper writes fills the first cache line, what only the walk writes (and a helper
// reads) the second: the walk's answer costs one line from the helper's processor.
struct alignas(64) PresenceLookahead::Slot {
  std::atomic<int> state{kFree};
  std::uint64_t epoch = 0;  // when the helper's look began
  std::uint64_t passed = 0;
  platform::FolderIdentity identity;
  alignas(64) std::string path;
  std::uint64_t askedEpoch = 0;  // when the walk asked (the walk's alone)
  std::uint64_t askedPassed = 0;
};

PresenceLookahead::PresenceLookahead(const platform::FileSystem& fs, int helpers)
    : fs_(fs), ring_(helpers > 0 ? std::make_unique<Slot[]>(kRing) : nullptr) {
  for (int i = 0; i < helpers; ++i) {
    try {
      helpers_.emplace_back([this] { Help(); });
    } catch (const std::system_error&) {
      break;  // the walk does with the helpers it has (or none)
    }
  }
  if (helpers_.empty()) ring_.reset();
}

PresenceLookahead::~PresenceLookahead() {
  stop_.store(true, std::memory_order_seq_cst);
  wake_.fetch_add(1, std::memory_order_seq_cst);
  wake_.notify_all();
  for (std::thread& helper : helpers_) helper.join();
}

int PresenceLookahead::HelpersFor(int processors) { return std::clamp(processors - 1, 0, 3); }

PresenceLookahead::Ticket PresenceLookahead::TicketFor(const std::vector<platform::Folder>& folders,
                                                       std::vector<Ticket>& tickets,
                                                       std::size_t k) {
  if (!ring_) return kNoTicket;
  // A level's first folder is asked for too, unless it was (AskAhead): a helper may be looking
  // while the walk judges it.
  std::size_t first = k + 1;
  if (tickets.size() != folders.size()) {
    if (tickets.empty()) first = k;
    tickets.resize(folders.size(), kNoTicket);
  }
  const std::size_t last = std::min(folders.size(), k + 1 + kAhead);
  for (std::size_t j = first; j < last; ++j) {
    if (tickets[j] == kNoTicket || Outdated(tickets[j])) tickets[j] = Request(folders[j].Path());
  }
  return tickets[k];
}

bool PresenceLookahead::Outdated(Ticket ticket) const {
  // Asked for before events that may have run since, or so long ago that its look would be
  // stale by the time the walk comes to it: asked for again.
  if (ticket + kRing <= next_) return true;
  const Slot& slot = ring_[ticket % kRing];
  return slot.askedEpoch != epoch_.load(std::memory_order_relaxed) ||
         passed_.load(std::memory_order_relaxed) - slot.askedPassed > kFresh / 2;
}

std::vector<PresenceLookahead::Ticket> PresenceLookahead::AskAhead(
    const std::vector<std::string>& paths) {
  std::vector<Ticket> tickets;
  if (!ring_) return tickets;
  tickets.reserve(paths.size());
  for (const std::string& path : paths) tickets.push_back(Request(path));
  return tickets;
}

std::vector<PresenceLookahead::Ticket> PresenceLookahead::AskAheadBelow(
    const platform::Folder& folder) {
  if (!ring_) return {};
  return AskAhead(fs_.SubFolderPathsAhead(folder, kAhead));
}

PresenceLookahead::Ticket PresenceLookahead::Request(const std::string& path) {
  const Ticket ticket = next_++;
  Slot& slot = ring_[ticket % kRing];
  // A slot still being looked in belongs to a ticket kRing back: wait for its helper.
  for (;;) {
    int state = slot.state.load(std::memory_order_acquire);
    if (state == kTaking) {
      std::this_thread::yield();
      continue;
    }
    if (slot.state.compare_exchange_weak(state, kWriting, std::memory_order_acquire)) break;
  }
  slot.path.assign(path);
  slot.askedEpoch = epoch_.load(std::memory_order_relaxed);
  slot.askedPassed = passed_.load(std::memory_order_relaxed);
  slot.state.store(kQueued, std::memory_order_release);
  published_.store(ticket + 1, std::memory_order_seq_cst);
  if (sleepers_.load(std::memory_order_seq_cst) > 0) {
    wake_.fetch_add(1, std::memory_order_seq_cst);
    wake_.notify_all();
  }
  return ticket;
}

platform::FolderIdentity PresenceLookahead::Resolve(Ticket ticket, const std::string& path) {
  if (ticket == kNoTicket || ticket + kRing <= next_) return fs_.ListedIdentityOf(path);
  Slot& slot = ring_[ticket % kRing];
  // A helper on it answers within a few microseconds: spun for, rather than given up to the
  // scheduler. One that takes far longer (put off its processor on a busy machine) is not
  // waited for: the walk looks itself and leaves the slot to the helper.
  int waited = 0;
  for (;;) {
    int state = slot.state.load(std::memory_order_acquire);
    if (state == kTaking) {
      if (++waited > kWaitSpins) return fs_.ListedIdentityOf(path);
      continue;
    }
    if (state == kQueued) {
      // Taken back before any helper took it: the walk looks itself.
      if (!slot.state.compare_exchange_weak(state, kFree, std::memory_order_acquire)) continue;
      break;
    }
    if (state == kDone && slot.epoch == epoch_.load(std::memory_order_seq_cst) &&
        passed_.load(std::memory_order_relaxed) - slot.passed <= kFresh && slot.path == path) {
      const platform::FolderIdentity identity = slot.identity;
      slot.state.store(kFree, std::memory_order_release);
      ++usedAhead_;
      return identity;
    }
    break;  // failed, stale, or already used: looked for here
  }
  slot.state.store(kFree, std::memory_order_release);
  return fs_.ListedIdentityOf(path);
}

bool PresenceLookahead::Answered(Ticket ticket) const {
  if (!ring_ || ticket == kNoTicket || ticket + kRing <= next_) return false;
  const int state = ring_[ticket % kRing].state.load(std::memory_order_acquire);
  return state == kDone || state == kFailed;
}

bool PresenceLookahead::TakeOne() {
  Ticket ticket = taken_.load(std::memory_order_relaxed);
  if (ticket >= published_.load(std::memory_order_seq_cst)) return false;
  if (!taken_.compare_exchange_weak(ticket, ticket + 1, std::memory_order_relaxed)) return true;
  Slot& slot = ring_[ticket % kRing];
  int queued = kQueued;
  // The walk may have taken it back, or given the slot to a later ticket (then this helper
  // looks for that one, and the helper of its own ticket finds nothing queued).
  if (!slot.state.compare_exchange_strong(queued, kTaking, std::memory_order_acquire)) return true;
  // The epoch is read before the look begins: events that start later make the look stale.
  slot.epoch = epoch_.load(std::memory_order_seq_cst);
  slot.passed = passed_.load(std::memory_order_relaxed);
  int done = kDone;
  try {
    slot.identity = fs_.ListedIdentityOf(slot.path);
  } catch (...) {
    done = kFailed;
  }
  slot.state.store(done, std::memory_order_release);
  return true;
}

void PresenceLookahead::Help() {
  int idle = 0;
  while (!stop_.load(std::memory_order_relaxed)) {
    if (TakeOne()) {
      idle = 0;
      continue;
    }
    if (++idle < kSpins) {
      std::this_thread::yield();
      continue;
    }
    // Sleeps until the walk publishes (it wakes sleepers after every publication it makes
    // while one is counted) or the lookahead goes.
    sleepers_.fetch_add(1, std::memory_order_seq_cst);
    const std::uint32_t seen = wake_.load(std::memory_order_seq_cst);
    if (taken_.load(std::memory_order_seq_cst) >= published_.load(std::memory_order_seq_cst) &&
        !stop_.load(std::memory_order_seq_cst)) {
      wake_.wait(seen, std::memory_order_seq_cst);
    }
    sleepers_.fetch_sub(1, std::memory_order_seq_cst);
    idle = 0;
  }
}

}  // namespace engine
