// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The history of adds in an embedded SQLite database (Debian's libsqlite3, through its C API),
// the store behind engine::AddHistory. One file, $XDG_DATA_HOME/Quillmo/history.sqlite
// (~/.local/share/Quillmo/ when XDG_DATA_HOME is unset), mode 0600, in WAL mode: two running
// instances read while the other writes, and their writes wait for each other (up to the busy
// time given) instead of failing or corrupting the file.
//
// Tables: adds (one row per add: top folder, mode, time, filters, folders summed), paths (each
// path once, shared by every add that listed it) and entries (add, path, size, subfolders).
//
// A file that cannot be used as the history (not a database, malformed, truncated, locked by
// another process beyond the busy time) is moved aside (history.sqlite.damaged-DATE-TIME, with
// its -wal and -shm), told once through the report given, and a new one is started. Every
// other failure (the folder cannot be made, the disk is full) throws engine::HistoryError with
// a Japanese message naming the file and the reason. Used by one thread at a time (the
// HistoryKeeper's worker).
#include <functional>
#include <string>

#include "engine/AddHistory.h"
#include "history/HistoryStore.h"

struct sqlite3;

namespace history {

class SqliteHistory : public engine::AddHistory {
 public:
  using Report = history::Report;
  // Opens (or creates, with its folder) the file; a damaged one is moved aside first.
  SqliteHistory(std::string path, Report report, int busyMilliseconds = 10000);
  ~SqliteHistory() override;
  SqliteHistory(const SqliteHistory&) = delete;
  SqliteHistory& operator=(const SqliteHistory&) = delete;

  void Record(const engine::AddRecord& add, const engine::HistoryLimits& limits) override;
  engine::PriorAdds Prior(const std::string& top, engine::AddMode mode) override;
  std::vector<engine::HistoryEntry> EntriesOf(std::int64_t addId) override;
  std::vector<engine::KeptAdd> AddsOf(const std::string& top) override;
  void Clear() override;

  const std::string& Path() const { return path_; }

 private:
  void Open();
  void Close();
  void MoveAside(const std::string& reason);
  // Runs work; when it finds the file damaged, moves the file aside, starts a new one and runs
  // work once more on it.
  template <typename Work>
  auto Guarded(Work&& work) -> decltype(work());
  void Exec(const char* sql);
  void TrimToLimits(std::int64_t newest, const std::string& top,
                    const engine::HistoryLimits& limits);
  void DeleteAdd(std::int64_t id);
  std::uint64_t UsedBytes();
  void Tidy();

  std::string path_;
  Report report_;
  int busyMilliseconds_;
  sqlite3* db_ = nullptr;
};

}  // namespace history
