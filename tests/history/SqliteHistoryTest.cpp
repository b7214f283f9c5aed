// SPDX-License-Identifier: GPL-3.0-or-later
// The history store on a real file: what an add compares with, the limits, a damaged file
// moved aside, and two processes recording at once.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/AddHistory.h"
#include "fixtures/TempTree.h"
#include "history/SqliteHistory.h"

namespace {

using engine::AddMode;
using engine::AddRecord;
using history::SqliteHistory;

AddRecord Add(const std::string& top, AddMode mode, std::vector<engine::HistoryEntry> entries,
              std::uint64_t summed = 0) {
  AddRecord add;
  add.top = top;
  add.mode = mode;
  add.time = 1'800'000'000;
  add.filters = "flr_system=1\n";
  add.summedFolders = summed;
  add.entries = std::move(entries);
  return add;
}

// Many folders of a long name, for the size limit.
std::vector<engine::HistoryEntry> ManyEntries(const std::string& top, int count) {
  std::vector<engine::HistoryEntry> entries;
  for (int i = 0; i < count; ++i)
    entries.push_back({top + "/" + std::string(80, 'x') + std::to_string(i), 100u + i, 0});
  return entries;
}

class HistoryStore : public ::testing::Test {
 protected:
  std::string File() const { return tree.Path("data/Quillmo/history.sqlite"); }
  std::unique_ptr<SqliteHistory> Open() {
    return std::make_unique<SqliteHistory>(
        File(), [this](const std::string& message) { reports.push_back(message); }, 300);
  }
  std::vector<std::filesystem::path> MovedAside() const {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(tree.Path("data/Quillmo")))
      if (entry.path().filename().string().starts_with("history.sqlite.damaged-") &&
          !entry.path().string().ends_with("-wal") && !entry.path().string().ends_with("-shm"))
        found.push_back(entry.path());
    return found;
  }

  fixtures::TempTree tree;
  std::vector<std::string> reports;
};

TEST_F(HistoryStore, EachPathComparesWithTheNewestEarlierAddOfTheSameModeThatListedIt) {
  auto store = Open();
  const engine::HistoryLimits limits;
  store->Record(
      Add("/t", AddMode::kAllSubFolders, {{"/t", 300, 2}, {"/t/a", 100, 0}, {"/t/b", 200, 0}}, 3),
      limits);
  // Another mode of the same folder is no earlier add for this mode.
  store->Record(Add("/t", AddMode::kOne, {{"/t", 999, 2}}), limits);
  // An add of a folder below lists /t/a again, later.
  store->Record(Add("/t/a", AddMode::kAllSubFolders, {{"/t/a", 150, 0}}), limits);
  // Unrelated folders never count.
  store->Record(Add("/u", AddMode::kAllSubFolders, {{"/u", 1, 0}}), limits);

  const engine::PriorAdds prior = store->Prior("/t", AddMode::kAllSubFolders);
  ASSERT_TRUE(prior.base);
  EXPECT_EQ(prior.base->summedFolders, 3u);
  ASSERT_TRUE(prior.lastOfTop);  // any mode: the add of /t alone
  EXPECT_GT(prior.lastOfTop->id, prior.base->id);
  EXPECT_EQ(prior.sizes, (std::unordered_map<std::string, std::uint64_t>{
                             {"/t", 300}, {"/t/a", 150}, {"/t/b", 200}}));
  EXPECT_EQ(store->EntriesOf(prior.base->id).size(), 3u);
  EXPECT_FALSE(store->Prior("/v", AddMode::kAllSubFolders).base);

  // Private to the user, and written ahead (WAL) so a second instance is never blocked.
  struct stat st {};
  ASSERT_EQ(stat(File().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db,
                     "SELECT (SELECT count(*) FROM paths), journal_mode FROM pragma_journal_mode",
                     -1, &stmt, nullptr);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(stmt, 0), 4);  // /t, /t/a, /t/b, /u: each path stored once
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)), "wal");
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  EXPECT_TRUE(reports.empty());
}

TEST_F(HistoryStore, TheEleventhAddDropsTheOldestAndTheSizeLimitDropsOldAddsFirst) {
  auto store = Open();
  engine::HistoryLimits limits;
  for (int i = 1; i <= 11; ++i)
    store->Record(Add("/t", AddMode::kAllSubFolders, {{"/t", static_cast<std::uint64_t>(i), 0}}),
                  limits);
  std::vector<engine::KeptAdd> kept = store->AddsOf("/t");
  ASSERT_EQ(kept.size(), 10u);
  EXPECT_EQ(store->EntriesOf(kept.front().id).front().size, 2u);  // the first add is gone
  EXPECT_EQ(store->Prior("/t", AddMode::kAllSubFolders).sizes.at("/t"), 11u);

  // The size limit: older adds of any folder go first, the newest always stays.
  store->Record(Add("/big1", AddMode::kAllSubFolders, ManyEntries("/big1", 1500)), limits);
  store->Record(Add("/big2", AddMode::kAllSubFolders, ManyEntries("/big2", 1500)), limits);
  limits.maxBytes = 300'000;  // room for one of them
  store->Record(Add("/big3", AddMode::kAllSubFolders, ManyEntries("/big3", 1500)), limits);
  EXPECT_TRUE(store->AddsOf("/t").empty());
  EXPECT_TRUE(store->AddsOf("/big1").empty());
  EXPECT_TRUE(store->AddsOf("/big2").empty());
  EXPECT_EQ(store->AddsOf("/big3").size(), 1u);
  EXPECT_LE(std::filesystem::file_size(File()), 300'000u);
  // Paths no add lists any more went with them.
  EXPECT_TRUE(store->Prior("/big1", AddMode::kAllSubFolders).sizes.empty());
}

// A file the store cannot use is moved aside and told once; a new history starts and works.
TEST_F(HistoryStore, ADamagedFileIsMovedAsideToldOnceAndANewOneStarted) {
  enum class Damage { kTruncated, kGarbage, kLocked };
  for (Damage damage : {Damage::kTruncated, Damage::kGarbage, Damage::kLocked}) {
    SCOPED_TRACE(static_cast<int>(damage));
    reports.clear();
    std::filesystem::remove_all(tree.Path("data"));
    {
      auto store = Open();
      store->Record(Add("/t", AddMode::kAllSubFolders, ManyEntries("/t", 3000)), {});
    }
    pid_t holder = -1;
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    if (damage == Damage::kTruncated) {
      std::filesystem::resize_file(File(), std::filesystem::file_size(File()) / 3);
    } else if (damage == Damage::kGarbage) {
      std::ofstream(File(), std::ios::binary | std::ios::trunc) << std::string(8192, '\x5a');
    } else {
      // Another process holds the file locked for as long as it lives.
      holder = fork();
      ASSERT_GE(holder, 0);
      if (holder == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(File().c_str(), &db);
        sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr,
                     nullptr);
        (void)!write(ready[1], "x", 1);
        pause();
        _exit(0);
      }
      char byte;
      ASSERT_EQ(read(ready[0], &byte, 1), 1);
    }
    close(ready[0]);
    close(ready[1]);

    auto store = Open();
    store->Record(Add("/t", AddMode::kAllSubFolders, {{"/t", 5, 0}}), {});
    EXPECT_EQ(store->Prior("/t", AddMode::kAllSubFolders).sizes.at("/t"), 5u);
    store.reset();
    if (holder > 0) {
      kill(holder, SIGKILL);
      waitpid(holder, nullptr, 0);
    }
    ASSERT_EQ(reports.size(), 1u) << (reports.empty() ? "" : reports.back());
    EXPECT_NE(reports[0].find(File()), std::string::npos) << reports[0];
    EXPECT_NE(reports[0].find("理由: "), std::string::npos) << reports[0];
    EXPECT_EQ(MovedAside().size(), 1u);
    auto again = Open();  // the new file is whole: nothing more to tell
    EXPECT_EQ(again->AddsOf("/t").size(), 1u);
    EXPECT_EQ(reports.size(), 1u);
  }
}

TEST_F(HistoryStore, TwoProcessesRecordAtOnceWithoutLosingAnAdd) {
  Open();  // made once, so both children find it
  std::vector<pid_t> children;
  for (int child = 0; child < 2; ++child) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int status = 0;
      try {
        SqliteHistory store(File(), {}, 20000);
        for (int i = 0; i < 15; ++i)
          store.Record(Add("/c" + std::to_string(child), AddMode::kAllSubFolders,
                           ManyEntries("/c" + std::to_string(child), 500)),
                       {});
      } catch (const std::exception&) {
        status = 1;
      }
      _exit(status);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  auto store = Open();
  EXPECT_EQ(store->AddsOf("/c0").size(), 10u);
  EXPECT_EQ(store->AddsOf("/c1").size(), 10u);
  EXPECT_TRUE(reports.empty());
  EXPECT_TRUE(MovedAside().empty());
}

}  // namespace
