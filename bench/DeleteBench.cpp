// SPDX-License-Identifier: GPL-3.0-or-later
// quillmo_bench_delete: deleting many selected entries from disk, against deleting the same
// folders through their top entry alone.
//
//   quillmo_bench_delete [FOLDERS] [--work DIR]     (default 100000, DIR /tmp/quillmo-bench)
//
// Writes a tree of about FOLDERS empty folders (fan-out 10) under DIR, lists it whole with
// AddAllSubFolder, selects every entry and deletes them (the confirmation answered yes);
// then writes the same tree again, lists it, selects only its top entry and deletes that.
// Prints both times and their ratio. The two deletions remove the same folders.
#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/FoldersAndWork.h"
#include "bench/YesPrompts.h"
#include "engine/FolderPrompts.h"
#include "engine/FolderView.h"
#include "engine/SettingKeys.h"
#include "engine/Settings.h"
#include "engine/list/ListView.h"
#include "platform/FileSystem.h"

namespace {

using Clock = std::chrono::steady_clock;

engine::Settings NoFilters() {
  engine::Settings op;
  for (const engine::SettingKey& key : engine::SettingKeys::kAll) op.Set(key.name, key.OffValue());
  return op;
}

// Folders in levels of ten below top until about count are made; returns how many.
long MakeTree(const std::string& top, long count) {
  std::filesystem::create_directories(top);
  long made = 1;
  std::vector<std::string> level{top};
  while (made < count) {
    std::vector<std::string> next;
    for (const std::string& parent : level) {
      for (int i = 0; i < 10 && made < count; ++i, ++made) {
        std::string child = parent + "/フォルダ" + std::to_string(i);
        if (::mkdir(child.c_str(), 0755) != 0) {
          std::perror(child.c_str());
          std::exit(1);
        }
        next.push_back(std::move(child));
      }
    }
    level = std::move(next);
  }
  return made;
}

double DeleteSelected(const std::string& top, bool everyEntry) {
  std::unique_ptr<platform::FileSystem> fs = platform::CreateFileSystem();
  engine::ListView list;
  engine::FolderView view(*fs);
  bench::YesPrompts prompts;
  view.ListViewObject(&list);
  view.SetPrompts(&prompts);
  view.AddAllSubFolder(top, NoFilters());
  if (everyEntry) {
    list.SetAllSelected(true);
  } else {
    list.SetSelected(1, true);
  }
  const auto start = Clock::now();
  view.DeleteFolder();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (prompts.reported != 0) {
    std::fprintf(stderr, "quillmo_bench_delete: %zu failures\n", prompts.reported);
  }
  if (list.Count() != 0 || fs->FolderExists(top))
    std::fprintf(stderr, "quillmo_bench_delete: not all deleted\n");
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  bench::FoldersAndWork options{100000};
  if (!bench::ParseFoldersAndWork(argc, argv, "quillmo_bench_delete", options)) return 2;
  const long count = options.folders;
  const std::string& work = options.work;
  const std::string top = work + "/delete";
  std::filesystem::remove_all(top);
  const long made = MakeTree(top, count);
  const double selected = DeleteSelected(top, true);
  MakeTree(top, count);
  const double throughTop = DeleteSelected(top, false);
  std::printf(
      "delete %ld folders: every entry selected %.2f s, top entry only %.2f s, ratio %.2f\n", made,
      selected, throughTop, throughTop > 0 ? selected / throughTop : 0.0);
  return 0;
}
