// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/SqliteHistory.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string_view>
#include <utility>

#include "engine/Messages.h"
#include "platform/text/Reasons.h"
#include "platform/text/SystemErrorText.h"

namespace history {

namespace {

using engine::HistoryError;

// Why SQLite refused, in Japanese, and whether the file itself is what is wrong.
HistoryError ErrorOf(sqlite3* db, int code, const std::string& path) {
  const int primary = code & 0xff;
  std::string reason;
  bool damaged = true;
  switch (primary) {
    case SQLITE_NOTADB:
      reason = engine::messages::kHistoryNotADatabase;
      break;
    case SQLITE_CORRUPT:
      reason = engine::messages::kHistoryMalformed;
      break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      reason = engine::messages::kHistoryLocked;
      break;
    case SQLITE_IOERR:
      // A read past the end of a truncated file.
      if (code == SQLITE_IOERR_SHORT_READ) {
        reason = engine::messages::kHistoryMalformed;
        break;
      }
      [[fallthrough]];
    default: {
      damaged = false;
      const int error = db != nullptr ? sqlite3_system_errno(db) : 0;
      if (primary == SQLITE_FULL)
        reason = platform::reasons::kDiskFull;
      else if (error != 0)
        reason = platform::SystemErrorReason(error);
      else
        reason = engine::messages::HistoryDatabaseError(code);
    }
  }
  return HistoryError(damaged ? reason : engine::messages::HistoryUnavailable(path, reason),
                      damaged);
}

// A prepared statement, finalized when it goes.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql, const std::string& path) : db_(db), path_(path) {
    const int rc = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
    if (rc != SQLITE_OK) throw ErrorOf(db, rc, path);
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& Bind(int i, std::int64_t value) {
    sqlite3_bind_int64(stmt_, i, value);
    return *this;
  }
  Statement& Bind(int i, std::string_view text) {
    sqlite3_bind_blob(stmt_, i, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    return *this;
  }
  // True while there is a row.
  bool Step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw ErrorOf(db_, rc, path_);
  }
  void Run() {
    Step();
    sqlite3_reset(stmt_);
  }
  void Reset() { sqlite3_reset(stmt_); }
  std::int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }
  std::string Text(int column) const {
    const void* data = sqlite3_column_blob(stmt_, column);
    const int size = sqlite3_column_bytes(stmt_, column);
    return data == nullptr ? std::string() : std::string(static_cast<const char*>(data), size);
  }

 private:
  sqlite3* db_;
  const std::string& path_;
  sqlite3_stmt* stmt_ = nullptr;
};

// Sizes are 64-bit unsigned, kept in SQLite's signed integers bit for bit.
std::int64_t Stored(std::uint64_t value) { return static_cast<std::int64_t>(value); }
std::uint64_t Loaded(std::int64_t value) { return static_cast<std::uint64_t>(value); }

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// True when path lies below folder (or is it).
bool WithinOrSame(std::string_view path, std::string_view folder) {
  if (!path.starts_with(folder)) return false;
  return path.size() == folder.size() || (!folder.empty() && IsSeparator(folder.back())) ||
         IsSeparator(path[folder.size()]);
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Makes the folder and its missing parents, private to the user (0700) where it makes them.
void MakeFolders(const std::string& folder) {
  if (folder.empty()) return;
  struct stat st {};
  if (stat(folder.c_str(), &st) == 0) return;
  MakeFolders(FolderOf(folder));
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    throw HistoryError(
        engine::messages::HistoryUnavailable(folder, platform::SystemErrorReason(errno)), false);
}

// A path's 64-bit FNV-1a hash: the paths are found by it, so the index holds numbers, not the
// paths a second time (a fifth of the file for a long list). Equal hashes are told apart by
// the paths themselves.
std::int64_t HashOf(std::string_view path) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : path) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return static_cast<std::int64_t>(hash);
}

std::string Stamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS adds(id INTEGER PRIMARY KEY, top BLOB NOT NULL,"
    " mode INTEGER NOT NULL, time INTEGER NOT NULL, filters BLOB NOT NULL,"
    " summed INTEGER NOT NULL, folders INTEGER NOT NULL,"
    " first_entry INTEGER NOT NULL DEFAULT 1, last_entry INTEGER NOT NULL DEFAULT 0);"
    "CREATE INDEX IF NOT EXISTS adds_by_top ON adds(top, mode);"
    "CREATE TABLE IF NOT EXISTS paths(id INTEGER PRIMARY KEY, hash INTEGER NOT NULL,"
    " path BLOB NOT NULL);"
    "CREATE INDEX IF NOT EXISTS paths_by_hash ON paths(hash);"
    // An add's entries are the rows first_entry..last_entry: written in one transaction, they
    // follow each other, so they are appended (no index to keep) and read as one range.
    "CREATE TABLE IF NOT EXISTS entries(path_id INTEGER NOT NULL, size INTEGER NOT NULL,"
    " subfolders INTEGER NOT NULL);";

}  // namespace

bool HistoryAvailable() { return true; }

std::unique_ptr<engine::AddHistory> OpenHistory(const std::string& path, Report report) {
  return std::make_unique<SqliteHistory>(path, std::move(report));
}

std::string DefaultHistoryPath() {
  const char* data = std::getenv("XDG_DATA_HOME");
  std::string base;
  if (data != nullptr && data[0] == '/') {
    base = data;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home != nullptr ? home : "") + "/.local/share";
  }
  return base + "/Quillmo/history.sqlite";
}

SqliteHistory::SqliteHistory(std::string path, Report report, int busyMilliseconds)
    : path_(std::move(path)), report_(std::move(report)), busyMilliseconds_(busyMilliseconds) {
  Guarded([this] { Open(); });
}

SqliteHistory::~SqliteHistory() { Close(); }

void SqliteHistory::Close() {
  if (db_ != nullptr) sqlite3_close_v2(db_);
  db_ = nullptr;
}

void SqliteHistory::Exec(const char* sql) {
  char* error = nullptr;
  const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &error);
  sqlite3_free(error);
  if (rc != SQLITE_OK) throw ErrorOf(db_, rc, path_);
}

void SqliteHistory::Open() {
  Close();
  MakeFolders(FolderOf(path_));
  // Made private before SQLite opens it: its -wal and -shm files take the same mode.
  const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0)
    throw HistoryError(
        engine::messages::HistoryUnavailable(path_, platform::SystemErrorReason(errno)), false);
  ::close(fd);
  const int rc =
      sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) throw ErrorOf(db_, rc, path_);
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, busyMilliseconds_);
  // Pages freed by the limits go back to the system (incremental_vacuum after each trim); set
  // before the first table exists, ignored afterwards.
  Exec("PRAGMA auto_vacuum=INCREMENTAL");
  {
    Statement wal(db_, "PRAGMA journal_mode=WAL", path_);
    wal.Step();
  }
  Exec("PRAGMA synchronous=NORMAL");
  // A long add touches pages all over the path index: a larger cache than SQLite's 2 MB keeps
  // its recording to one pass over them.
  Exec("PRAGMA cache_size=-65536");
  Exec(kSchema);
  Statement check(db_, "PRAGMA quick_check", path_);
  if (check.Step() && check.Text(0) != "ok")
    throw HistoryError(engine::messages::kHistoryMalformed, true);
}

void SqliteHistory::MoveAside(const std::string& reason) {
  Close();
  std::string aside = path_ + ".damaged-" + Stamp();
  for (int n = 2; access(aside.c_str(), F_OK) == 0; ++n)
    aside = path_ + ".damaged-" + Stamp() + "-" + std::to_string(n);
  if (std::rename(path_.c_str(), aside.c_str()) != 0) {
    throw HistoryError(
        engine::messages::HistoryUnavailable(path_, platform::SystemErrorReason(errno)), false);
  }
  // What SQLite kept beside the file belongs to the old one, not to the new.
  for (const char* suffix : {"-wal", "-shm"}) {
    const std::string from = path_ + suffix;
    if (access(from.c_str(), F_OK) == 0) std::rename(from.c_str(), (aside + suffix).c_str());
  }
  if (report_) report_(engine::messages::HistoryMovedAside(path_, aside, reason));
}

template <typename Work>
auto SqliteHistory::Guarded(Work&& work) -> decltype(work()) {
  try {
    if (db_ == nullptr) Open();
    return work();
  } catch (const HistoryError& error) {
    if (!error.Damaged()) throw;
    MoveAside(error.what());
  }
  Open();
  return work();
}

void SqliteHistory::Record(const engine::AddRecord& add, const engine::HistoryLimits& limits) {
  Guarded([&] {
    Exec("BEGIN IMMEDIATE");
    try {
      Statement insertAdd(db_,
                          "INSERT INTO adds(top, mode, time, filters, summed, folders)"
                          " VALUES(?1, ?2, ?3, ?4, ?5, ?6)",
                          path_);
      insertAdd.Bind(1, add.top)
          .Bind(2, static_cast<std::int64_t>(add.mode))
          .Bind(3, add.time)
          .Bind(4, add.filters)
          .Bind(5, Stored(add.summedFolders))
          .Bind(6, static_cast<std::int64_t>(add.entries.size()));
      insertAdd.Run();
      const std::int64_t id = sqlite3_last_insert_rowid(db_);
      Statement findPath(db_, "SELECT id FROM paths WHERE hash = ?1 AND path = ?2", path_);
      Statement insertPath(db_, "INSERT INTO paths(hash, path) VALUES(?1, ?2)", path_);
      Statement insertEntry(db_, "INSERT INTO entries VALUES(?1, ?2, ?3)", path_);
      std::int64_t first = 0;
      std::int64_t last = 0;
      for (const engine::HistoryEntry& entry : add.entries) {
        const std::int64_t hash = HashOf(entry.path);
        findPath.Bind(1, hash).Bind(2, entry.path);
        std::int64_t pathId = 0;
        if (findPath.Step()) {
          pathId = findPath.Int(0);
        } else {
          insertPath.Bind(1, hash).Bind(2, entry.path).Run();
          pathId = sqlite3_last_insert_rowid(db_);
        }
        findPath.Reset();
        insertEntry.Bind(1, pathId)
            .Bind(2, Stored(entry.size))
            .Bind(3, static_cast<std::int64_t>(entry.subFolders))
            .Run();
        last = sqlite3_last_insert_rowid(db_);
        if (first == 0) first = last;
      }
      if (first != 0) {
        Statement range(db_, "UPDATE adds SET first_entry = ?1, last_entry = ?2 WHERE id = ?3",
                        path_);
        range.Bind(1, first).Bind(2, last).Bind(3, id).Run();
      }
      TrimToLimits(id, add.top, limits);
      Exec("COMMIT");
    } catch (...) {
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      throw;
    }
  });
  Tidy();
}

void SqliteHistory::DeleteAdd(std::int64_t id) {
  Statement entries(db_,
                    "DELETE FROM entries WHERE rowid BETWEEN"
                    " (SELECT first_entry FROM adds WHERE id = ?1) AND"
                    " (SELECT last_entry FROM adds WHERE id = ?1)",
                    path_);
  entries.Bind(1, id).Run();
  Statement adds(db_, "DELETE FROM adds WHERE id = ?1", path_);
  adds.Bind(1, id).Run();
}

std::uint64_t SqliteHistory::UsedBytes() {
  Statement used(db_,
                 "SELECT (SELECT page_count FROM pragma_page_count) -"
                 " (SELECT freelist_count FROM pragma_freelist_count),"
                 " (SELECT page_size FROM pragma_page_size)",
                 path_);
  used.Step();
  return Loaded(used.Int(0)) * Loaded(used.Int(1));
}

// The last addsPerTop adds of the top folder stay; then, while the file holds more than
// maxBytes, the oldest add of all goes, and the paths no add lists any more with it. The add
// just recorded always stays, so a single add larger than the limit is still compared with.
void SqliteHistory::TrimToLimits(std::int64_t newest, const std::string& top,
                                 const engine::HistoryLimits& limits) {
  bool removed = false;
  {
    Statement old(db_, "SELECT id FROM adds WHERE top = ?1 ORDER BY id DESC LIMIT -1 OFFSET ?2",
                  path_);
    old.Bind(1, top).Bind(2, std::max(1, limits.addsPerTop));
    std::vector<std::int64_t> ids;
    while (old.Step()) ids.push_back(old.Int(0));
    for (std::int64_t id : ids) DeleteAdd(id);
    removed = !ids.empty();
  }
  const char* orphans = "DELETE FROM paths WHERE id NOT IN (SELECT path_id FROM entries)";
  if (removed) Exec(orphans);
  while (UsedBytes() > limits.maxBytes) {
    Statement oldest(db_, "SELECT coalesce(min(id), 0) FROM adds WHERE id <> ?1", path_);
    oldest.Bind(1, newest);
    oldest.Step();
    const std::int64_t id = oldest.Int(0);
    if (id == 0) break;  // only the add just recorded is left
    DeleteAdd(id);
    Exec(orphans);
  }
}

// Gives freed pages back and folds the write-ahead log into the file, so the history's size
// on disk is what the limits allow. Best effort: another instance reading keeps the log.
void SqliteHistory::Tidy() {
  sqlite3_exec(db_, "PRAGMA incremental_vacuum", nullptr, nullptr, nullptr);
  sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

engine::PriorAdds SqliteHistory::Prior(const std::string& top, engine::AddMode mode) {
  return Guarded([&] {
    engine::PriorAdds prior;
    Exec("BEGIN");
    try {
      Statement last(db_,
                     "SELECT id, time, summed FROM adds WHERE top = ?1"
                     " AND (?2 < 0 OR mode = ?2) ORDER BY id DESC LIMIT 1",
                     path_);
      auto kept = [&last] {
        return engine::KeptAdd{last.Int(0), last.Int(1), Loaded(last.Int(2))};
      };
      last.Bind(1, top).Bind(2, static_cast<std::int64_t>(mode));
      if (last.Step()) prior.base = kept();
      last.Reset();
      last.Bind(2, std::int64_t{-1});
      if (last.Step()) prior.lastOfTop = kept();
      last.Reset();

      // Only adds of this folder, of one above it or of one below it can have listed its
      // entries; the newest of them gives each path its size.
      Statement adds(db_, "SELECT id, top FROM adds WHERE mode = ?1 ORDER BY id DESC", path_);
      adds.Bind(1, static_cast<std::int64_t>(mode));
      std::vector<std::int64_t> related;
      while (adds.Step()) {
        const std::string other = adds.Text(1);
        if (WithinOrSame(top, other) || WithinOrSame(other, top)) related.push_back(adds.Int(0));
      }
      Statement sizes(db_,
                      "SELECT p.path, e.size FROM adds a, entries e JOIN paths p"
                      " ON p.id = e.path_id WHERE a.id = ?1"
                      " AND e.rowid BETWEEN a.first_entry AND a.last_entry",
                      path_);
      for (std::int64_t id : related) {
        sizes.Bind(1, id);
        while (sizes.Step()) prior.sizes.try_emplace(sizes.Text(0), Loaded(sizes.Int(1)));
        sizes.Reset();
      }
      Exec("COMMIT");
    } catch (...) {
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      throw;
    }
    return prior;
  });
}

std::vector<engine::HistoryEntry> SqliteHistory::EntriesOf(std::int64_t addId) {
  return Guarded([&] {
    std::vector<engine::HistoryEntry> entries;
    Statement read(db_,
                   "SELECT p.path, e.size, e.subfolders FROM adds a, entries e"
                   " JOIN paths p ON p.id = e.path_id WHERE a.id = ?1"
                   " AND e.rowid BETWEEN a.first_entry AND a.last_entry",
                   path_);
    read.Bind(1, addId);
    while (read.Step())
      entries.push_back(
          {read.Text(0), Loaded(read.Int(1)), static_cast<std::uint32_t>(read.Int(2))});
    return entries;
  });
}

std::vector<engine::KeptAdd> SqliteHistory::AddsOf(const std::string& top) {
  return Guarded([&] {
    std::vector<engine::KeptAdd> adds;
    Statement read(db_, "SELECT id, time, summed FROM adds WHERE top = ?1 ORDER BY id", path_);
    read.Bind(1, top);
    while (read.Step()) adds.push_back({read.Int(0), read.Int(1), Loaded(read.Int(2))});
    return adds;
  });
}

void SqliteHistory::Clear() {
  Guarded([&] {
    Exec("BEGIN IMMEDIATE");
    try {
      Exec("DELETE FROM entries; DELETE FROM adds; DELETE FROM paths; COMMIT");
    } catch (...) {
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      throw;
    }
  });
  Tidy();
}

}  // namespace history
