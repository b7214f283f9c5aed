// SPDX-License-Identifier: GPL-3.0-or-later
// quillmo_bench_history: what the history of adds costs.
//
//   quillmo_bench_history [--folders N] [--tree DIR] [--rounds R]
//
// In a history file of its own (a temporary folder, removed at the end) it times:
//   record      keeping one add of N listed folders (default 1,000,000), paths shaped like a
//               home folder's, as the history's worker does it after the add (one transaction);
//   prior       reading what a second add of the same folder compares with (the worker does
//               it while that add runs);
//   fill        filling the change column of N entries from it, which is what is left to do on
//               the window's thread once the add has ended;
//   store       the file's size after 10 adds of a 100,000-folder tree whose sizes change
//               between the adds (the file and its -wal, in MB of 1,000,000 bytes).
// With --tree DIR it also records 10 adds of DIR into a store of its own and gives its size,
// and runs the whole-subtree add of DIR R times (default 5) with and
// without handing its entries to the history (interleaved, medians): the cost the add itself
// pays for the history.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/AddHistory.h"
#include "engine/FolderView.h"
#include "engine/HistoryChange.h"
#include "engine/SettingKeys.h"
#include "engine/list/ListView.h"
#include "history/SqliteHistory.h"
#include "platform/FileSystem.h"
#include "platform/text/NumberFormat.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

std::string PathOf(int i) {
  return "/home/user/資料/プロジェクト" + std::to_string(i % 97) + "/フォルダ " +
         std::to_string(i / 97 % 1000) + "/写真 (" + std::to_string(i) + ")";
}

engine::AddRecord Add(int folders, int round) {
  engine::AddRecord add;
  add.top = "/home/user/資料";
  add.mode = engine::AddMode::kAllSubFolders;
  add.time = 1'800'000'000 + round;
  add.filters = "flr_system=1\n";
  add.summedFolders = static_cast<std::uint64_t>(folders);
  add.entries.reserve(static_cast<std::size_t>(folders));
  for (int i = 0; i < folders; ++i)
    add.entries.push_back(
        {PathOf(i), (static_cast<std::uint64_t>(i) * 2654435761u + round * 4096u) % 50000000000ULL,
         static_cast<std::uint32_t>(i % 7)});
  return add;
}

double Megabytes(const std::string& file) {
  double bytes = 0;
  for (const char* suffix : {"", "-wal"}) {
    struct stat st {};
    if (stat((file + suffix).c_str(), &st) == 0) bytes += static_cast<double>(st.st_size);
  }
  return bytes / 1e6;
}

// A whole-subtree add of dir, its entries as the window hands them on to the history.
engine::AddRecord RecordOf(const std::string& dir, int round) {
  auto fs = platform::CreateFileSystem();
  engine::ListView list;
  engine::FolderView flv(*fs);
  flv.ListViewObject(&list);
  engine::AddRecord add;
  add.top = dir;
  add.time = 1'800'000'000 + round;
  flv.AddFinished = [&add](const std::string&, engine::AddMode mode,
                           std::vector<engine::HistoryEntry>&& listed) {
    add.mode = mode;
    add.entries = std::move(listed);
  };
  engine::Settings op;
  for (const engine::SettingKey& key : engine::SettingKeys::kAll) op.Set(key.name, key.OffValue());
  flv.AddAllSubFolder(dir, op);
  add.summedFolders = add.entries.size();
  return add;
}

double AddOnce(const std::string& dir, bool history) {
  auto fs = platform::CreateFileSystem();
  engine::ListView list;
  engine::FolderView flv(*fs);
  flv.ListViewObject(&list);
  // Kept past the add, as the window hands them on to the worker.
  std::vector<engine::HistoryEntry> handed;
  if (history)
    flv.AddFinished = [&handed](const std::string&, engine::AddMode,
                                std::vector<engine::HistoryEntry>&& listed) {
      handed = std::move(listed);
    };
  engine::Settings op;
  for (const engine::SettingKey& key : engine::SettingKeys::kAll) op.Set(key.name, key.OffValue());
  const auto start = Clock::now();
  flv.AddAllSubFolder(dir, op);
  const double seconds = Seconds(start);
  if (history && handed.size() != static_cast<std::size_t>(list.Count())) std::exit(3);
  return seconds;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int folders = 1'000'000;
  int rounds = 5;
  std::string tree;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--folders") == 0 && i + 1 < argc) {
      folders = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--tree") == 0 && i + 1 < argc) {
      tree = argv[++i];
    } else if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
      rounds = std::max(1, std::atoi(argv[++i]));
    } else {
      std::fprintf(stderr,
                   "usage: quillmo_bench_history [--folders N] [--tree DIR] [--rounds R]\n");
      return 2;
    }
  }
  std::string temp =
      (std::filesystem::temp_directory_path() / "quillmo-bench-history-XXXXXX").string();
  if (mkdtemp(temp.data()) == nullptr) return 1;
  try {
    engine::HistoryLimits limits;
    limits.maxBytes = 1'000'000'000'000ULL;  // the figures, not the limit, are measured here
    {
      const std::string file = temp + "/record/history.sqlite";
      history::SqliteHistory store(file, {});
      const engine::AddRecord first = Add(folders, 0);
      auto start = Clock::now();
      store.Record(first, limits);
      std::printf("record     %d folders: %.2f s (%.1f MB)\n", folders, Seconds(start),
                  Megabytes(file));

      const engine::AddRecord second = Add(folders, 1);
      engine::ListView list;
      for (const engine::HistoryEntry& entry : second.entries)
        list.Add(entry.path, "name",
                 platform::GroupedSizeText(std::to_string(entry.size)).value_or(""), entry.path);
      start = Clock::now();
      const engine::PriorAdds prior = store.Prior(second.top, second.mode);
      std::printf("prior      %zu sizes read: %.2f s (on the worker, while the add runs)\n",
                  prior.sizes.size(), Seconds(start));
      start = Clock::now();
      engine::FillChanges(list, second.entries, prior);
      std::printf("fill       %d entries: %.3f s (after the add ends)\n", folders, Seconds(start));
    }
    {
      const std::string file = temp + "/store/history.sqlite";
      history::SqliteHistory store(file, {});
      const auto start = Clock::now();
      for (int round = 0; round < 10; ++round) store.Record(Add(100'000, round), limits);
      std::printf("store      10 adds of 100,000 folders: %.1f MB (%.2f s)\n", Megabytes(file),
                  Seconds(start));
    }
    if (!tree.empty()) {
      const std::string file = temp + "/tree/history.sqlite";
      history::SqliteHistory store(file, {});
      std::size_t entries = 0;
      for (int round = 0; round < 10; ++round) {
        engine::AddRecord add = RecordOf(tree, round);
        entries = add.entries.size();
        store.Record(add, limits);
      }
      std::printf("store      10 adds of %s (%zu folders): %.1f MB\n", tree.c_str(), entries,
                  Megabytes(file));
    }
    if (!tree.empty()) {
      std::vector<double> without;
      std::vector<double> with;
      for (int round = 0; round < rounds; ++round) {
        (round % 2 == 0 ? without : with).push_back(AddOnce(tree, round % 2 != 0));
        (round % 2 == 0 ? with : without).push_back(AddOnce(tree, round % 2 == 0));
      }
      std::printf("add        %s: %.3f s without the history, %.3f s with it (%.1f%%)\n",
                  tree.c_str(), Median(without), Median(with),
                  (Median(with) / Median(without) - 1) * 100);
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "quillmo_bench_history: %s\n", error.what());
    std::filesystem::remove_all(temp);
    return 1;
  }
  std::filesystem::remove_all(temp);
  return 0;
}
