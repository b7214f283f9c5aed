// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The history of finished adds, as the engine sees it: what one add recorded, and the store
// that keeps the last adds of every top folder. The store itself lives outside the core (an
// embedded database, history/SqliteHistory.*); the core only defines what it must answer, so
// it stays free of libraries. HistoryKeeper runs every call on a worker thread of its own.
//
// A store reports a failure by throwing HistoryError; it never ends the program, and an add
// never fails because of it.
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// The three add modes, as numbers kept in the store (never renumber them).
enum class AddMode : int { kOne = 0, kSubFolders = 1, kAllSubFolders = 2 };

// One listed folder of an add: its path (the entry's key), its size and the number of its
// direct subfolders when it was listed.
struct HistoryEntry {
  std::string path;
  std::uint64_t size = 0;
  std::uint32_t subFolders = 0;
};

// What a finished add hands over, and what the store keeps of it.
struct AddRecord {
  std::string top;  // the folder or drive chosen
  AddMode mode = AddMode::kAllSubFolders;
  std::int64_t time = 0;            // when it ended, seconds since 1970 (UTC)
  std::string filters;              // the settings in force, "key=value" lines
  std::uint64_t summedFolders = 0;  // folders read while its sizes were summed
  std::vector<HistoryEntry> entries;
};

// An add kept in the store, without its entries.
struct KeptAdd {
  std::int64_t id = 0;
  std::int64_t time = 0;
  std::uint64_t summedFolders = 0;
};

// What an add that is starting needs from the history: the add it compares with, the sizes the
// adds before it gave each path, and what the last add of the same top folder summed.
struct PriorAdds {
  // The most recent earlier add of the same top folder in the same mode.
  std::optional<KeptAdd> base;
  // The most recent earlier add of the same top folder in any mode (for the time left).
  std::optional<KeptAdd> lastOfTop;
  // Every path an earlier add in the same mode listed (of this top folder, a folder above it
  // or one below it) with its size in the most recent of them.
  std::unordered_map<std::string, std::uint64_t> sizes;
};

// How much the store keeps: the last adds of each top folder, and its size in all.
struct HistoryLimits {
  int addsPerTop = 10;
  std::uint64_t maxBytes = 200ull * 1000 * 1000;
};

class HistoryError : public std::runtime_error {
 public:
  // damaged: the file itself cannot be used (not a database, malformed, locked beyond waiting)
  // and is to be moved aside; otherwise the failure is of this one operation.
  HistoryError(const std::string& what, bool damaged)
      : std::runtime_error(what), damaged_(damaged) {}
  bool Damaged() const { return damaged_; }

 private:
  bool damaged_;
};

class AddHistory {
 public:
  virtual ~AddHistory() = default;
  // Keeps the add (in one transaction), then drops what the limits leave out, oldest first.
  virtual void Record(const AddRecord& add, const HistoryLimits& limits) = 0;
  virtual PriorAdds Prior(const std::string& top, AddMode mode) = 0;
  // The entries the add kept, in the order recorded.
  virtual std::vector<HistoryEntry> EntriesOf(std::int64_t addId) = 0;
  // How many adds of the top folder are kept, oldest first (for the tests and the benchmark).
  virtual std::vector<KeptAdd> AddsOf(const std::string& top) = 0;
  virtual void Clear() = 0;
};

}  // namespace engine
