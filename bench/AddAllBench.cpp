// SPDX-License-Identifier: GPL-3.0-or-later
// quillmo_bench_add: one add operation as the window runs it, without the window.
//
//   quillmo_bench_add [--threads N] [--check] [--phases] [--first-run-filters] [--links once|each]
//   [--delete all|top] DIR
//
// Runs AddAllSubFolder on DIR with every filter off (--first-run-filters: with the filters a
// first run of the program writes, as the window benchmark runs), every folder going into the real
// list store, and prints the number of folders listed and the total size of DIR. --threads sets how
// many threads sum sizes (default: the processors this process may run on). --check then compares
// the size of every listed folder with an independent sum (a plain recursive walk by path that
// stats every entry) and fails when one differs. --phases prints (to stderr) how long the first
// size took, which sums the whole tree, and how long the walk after it took, which answers from
// what that sum kept, and the whole add's time. --delete then deletes DIR from the disk through the
// engine's DeleteFolder with every entry selected (all) or only DIR's own (top), and prints (to
// stderr) how long that took: the same folders either way. --links sets how a file of several
// names counts (the links_once setting: once in each folder, or each name); without it, as the
// filters chosen give it (every setting off: each name; a first run's: once).
#include <dirent.h>
#include <sys/stat.h>
#include <time.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

#include "bench/YesPrompts.h"
#include "engine/AddError.h"
#include "engine/FolderPrompts.h"
#include "engine/FolderView.h"
#include "engine/SettingKeys.h"
#include "engine/Settings.h"
#include "engine/list/ListView.h"
#include "platform/FileSystem.h"
#include "platform/SubtreeSizer.h"
#include "platform/text/NumberFormat.h"

namespace {

double Now() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// Every filter off, or (firstRun) the filters a first run of the program writes: only the
// system-folder filter on, which reads every folder's attributes.
engine::Settings Filters(bool firstRun) {
  engine::Settings op;
  for (const engine::SettingKey& key : engine::SettingKeys::kAll) {
    op.Set(key.name, firstRun ? key.DefaultValue() : key.OffValue());
  }
  return op;
}

std::uint64_t Digits(const std::string& sizeText) {
  return platform::SizeTextValue(sizeText).value_or(0);
}

// The reference: lstat of every entry by its full path, no help from d_type or descriptors,
// staying on the top's device. Fills sums with the total of every directory. With linksOnce a
// file of several names counts once in each directory: linked gets the subtree's such files
// (device and inode to size), merged upwards.
using LinkedFiles = std::map<std::pair<dev_t, ino_t>, std::uint64_t>;
std::uint64_t IndependentSum(const std::string& path, dev_t device, bool linksOnce,
                             std::unordered_map<std::string, std::uint64_t>& sums,
                             LinkedFiles& linked) {
  std::uint64_t total = 0;  // files of one name, and subdirectories' files of one name
  DIR* dir = ::opendir(path.c_str());
  if (dir == nullptr) {
    std::fprintf(stderr, "check: cannot read %s: %s\n", path.c_str(), std::strerror(errno));
    std::exit(3);
  }
  while (const dirent* entry = ::readdir(dir)) {
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    const std::string child = (path == "/" ? "/" : path + "/") + entry->d_name;
    struct stat st {};
    if (::lstat(child.c_str(), &st) != 0) continue;
    if (S_ISREG(st.st_mode)) {
      if (linksOnce && st.st_nlink > 1) {
        linked[{st.st_dev, st.st_ino}] = static_cast<std::uint64_t>(st.st_size);
      } else {
        total += static_cast<std::uint64_t>(st.st_size);
      }
    } else if (S_ISDIR(st.st_mode) && st.st_dev == device) {
      LinkedFiles below;
      total += IndependentSum(child, device, linksOnce, sums, below);
      if (linked.size() < below.size()) linked.swap(below);
      linked.merge(below);
    }
  }
  ::closedir(dir);
  std::uint64_t sum = total;
  for (const auto& [file, size] : linked) sum += size;
  sums[path] = sum;
  return total;
}

using bench::YesPrompts;

}  // namespace

int main(int argc, char** argv) {
  int threads = 0;
  bool check = false;
  bool phases = false;
  std::string deleteMode;
  bool firstRun = false;
  std::string links;
  std::string dir;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--threads" && i + 1 < argc) {
      threads = std::atoi(argv[++i]);
    } else if (arg == "--check") {
      check = true;
    } else if (arg == "--phases") {
      phases = true;
    } else if (arg == "--first-run-filters") {
      firstRun = true;
    } else if (arg == "--links" && i + 1 < argc &&
               (std::strcmp(argv[i + 1], "once") == 0 || std::strcmp(argv[i + 1], "each") == 0)) {
      links = argv[++i];
    } else if (arg == "--delete" && i + 1 < argc &&
               (std::strcmp(argv[i + 1], "all") == 0 || std::strcmp(argv[i + 1], "top") == 0)) {
      deleteMode = argv[++i];
    } else if (dir.empty() && !arg.empty() && arg[0] != '-') {
      dir = arg;
    } else {
      std::fprintf(stderr,
                   "usage: quillmo_bench_add [--threads N] [--check] [--phases] "
                   "[--first-run-filters] [--links once|each] [--delete all|top] DIR\n");
      return 2;
    }
  }
  if (dir.empty()) {
    std::fprintf(stderr,
                 "usage: quillmo_bench_add [--threads N] [--check] [--phases] "
                 "[--first-run-filters] [--links once|each] [--delete all|top] DIR\n");
    return 2;
  }
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  if (threads > 0) platform::SetSizeWorkerCount(threads);

  std::unique_ptr<platform::FileSystem> fs = platform::CreateFileSystem();
  engine::ListView list;
  engine::FolderView view(*fs);
  view.ListViewObject(&list);
  std::uint64_t added = 0;
  double firstAdded = 0;
  view.Adding = [&](const std::string&) {
    if (++added == 1) firstAdded = Now();
    view.AddingWasQuiet();
  };
  engine::Settings op = Filters(firstRun);
  if (!links.empty()) {
    op.Set(engine::SettingKeys::kLinksOnce.name, std::int64_t{links == "once" ? 1 : 0});
  }
  const engine::SettingValue* linksSetting = op.Find(engine::SettingKeys::kLinksOnce.name);
  const bool linksOnce =
      linksSetting != nullptr && *linksSetting == engine::SettingValue(std::int64_t{1});
  const double start = Now();
  try {
    view.AddAllSubFolder(dir, op);
    if (phases) {
      const double end = Now();
      std::fprintf(stderr, "first size %.1f ms, walk after it %.1f ms, add %.1f ms\n",
                   (firstAdded - start) * 1e3, (end - firstAdded) * 1e3, (end - start) * 1e3);
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "quillmo_bench_add: %s\n", error.what());
    return 1;
  }
  const engine::ListItem* top = list.Find(dir);
  std::printf("folders %llu total %llu\n", static_cast<unsigned long long>(added),
              static_cast<unsigned long long>(top != nullptr ? Digits(top->subItem1) : 0));

  if (!deleteMode.empty()) {
    YesPrompts prompts;
    view.SetPrompts(&prompts);
    for (int p = 1; p <= list.Count(); ++p)
      list.SetSelected(p, deleteMode == "all" || list.Item(p).key == dir);
    const double deleteStart = Now();
    view.DeleteFolder();
    std::fprintf(stderr, "delete %s: %d entries left, %zu reported, %.1f ms\n", deleteMode.c_str(),
                 list.Count(), prompts.reported, (Now() - deleteStart) * 1e3);
  }

  // The add operation has ended (its threads joined, what it kept freed); the list stays, as it
  // does in the window, and the system takes it back with the process.
  if (!check) {
    std::fflush(stdout);
    std::_Exit(0);
  }
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0) return 3;
  std::unordered_map<std::string, std::uint64_t> sums;
  LinkedFiles linked;
  IndependentSum(dir, st.st_dev, linksOnce, sums, linked);
  std::uint64_t differing = 0;
  for (const auto& item : list) {
    auto found = sums.find(item->key);
    const std::uint64_t listed = Digits(item->subItem1);
    if (found == sums.end() || found->second != listed) {
      if (++differing <= 10) {
        std::fprintf(stderr, "check: %s listed %llu, independent sum %s\n", item->key.c_str(),
                     static_cast<unsigned long long>(listed),
                     found == sums.end() ? "none" : std::to_string(found->second).c_str());
      }
    }
  }
  std::printf("check: %d folders compared, %llu differ\n", list.Count(),
              static_cast<unsigned long long>(differing));
  return differing == 0 ? 0 : 1;
}
