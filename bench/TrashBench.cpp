// SPDX-License-Identifier: GPL-3.0-or-later
// quillmo_bench_trash: moving many selected entries to the trash, each checked to be the folder
// that was listed, against `gio trash` moving the same folders.
//
//   quillmo_bench_trash [FOLDERS] [--work DIR]     (default 10000, DIR /tmp/quillmo-bench)
//
// Writes FOLDERS folders, each with one small file, side by side under DIR/trash-top, and a
// home of its own under DIR (HOME and XDG_DATA_HOME point there, so the home trash is on the
// folders' file system). Lists the folder and its subfolders with AddSubFolder, selects every
// subfolder and moves them to the trash (the confirmation answered yes); then writes the same
// folders again and moves them with one `gio trash` command, when gio is installed. Prints both
// times and their ratio.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/FoldersAndWork.h"
#include "bench/YesPrompts.h"
#include "engine/FolderView.h"
#include "engine/SettingKeys.h"
#include "engine/Settings.h"
#include "engine/list/ListView.h"
#include "platform/FileSystem.h"
#include "platform/FolderTrash.h"

namespace {

using Clock = std::chrono::steady_clock;

void MakeFolders(const std::string& top, long count) {
  std::filesystem::create_directories(top);
  for (long i = 0; i < count; ++i) {
    const std::string folder = top + "/フォルダ" + std::to_string(i);
    if (::mkdir(folder.c_str(), 0755) != 0) {
      std::perror(folder.c_str());
      std::exit(1);
    }
    int fd = ::open((folder + "/file").c_str(), O_WRONLY | O_CREAT, 0644);
    if (fd < 0 || ::write(fd, "x", 1) != 1) std::exit(1);
    ::close(fd);
  }
}

double TrashSelected(const std::string& top) {
  std::unique_ptr<platform::FileSystem> fs = platform::CreateFileSystem();
  std::unique_ptr<platform::FolderTrash> trash = platform::CreateFolderTrash();
  engine::ListView list;
  engine::FolderView view(*fs);
  bench::YesPrompts prompts;
  view.ListViewObject(&list);
  view.SetPrompts(&prompts);
  view.SetTrash(trash.get());
  engine::Settings op;
  for (const engine::SettingKey& key : engine::SettingKeys::kAll) op.Set(key.name, key.OffValue());
  view.AddSubFolder(top, op);
  list.SetAllSelected(true);
  list.SetSelected(1, false);  // the top stays
  const auto start = Clock::now();
  view.TrashFolder();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (prompts.reported != 0)
    std::fprintf(stderr, "quillmo_bench_trash: %zu failures\n", prompts.reported);
  if (list.Count() != 1) std::fprintf(stderr, "quillmo_bench_trash: not all moved\n");
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  bench::FoldersAndWork options{10000};
  if (!bench::ParseFoldersAndWork(argc, argv, "quillmo_bench_trash", options)) return 2;
  const long count = options.folders;
  const std::string& work = options.work;
  const std::string top = work + "/trash-top";
  const std::string home = work + "/trash-home";
  std::filesystem::remove_all(top);
  std::filesystem::remove_all(home);
  std::filesystem::create_directories(home + "/.local/share");
  ::setenv("HOME", home.c_str(), 1);
  ::setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);

  MakeFolders(top, count);
  const double quillmo = TrashSelected(top);
  std::filesystem::remove_all(home + "/.local/share/Trash");

  double gio = 0;
  if (std::system("command -v gio >/dev/null 2>&1") == 0) {
    MakeFolders(top, count);
    const auto start = Clock::now();
    // One process for all of them: its start-up is paid once.
    const std::string command = "cd '" + top + "' && gio trash -- */ 2>/dev/null";
    if (std::system(command.c_str()) != 0)
      std::fprintf(stderr, "quillmo_bench_trash: gio failed\n");
    gio = std::chrono::duration<double>(Clock::now() - start).count();
  }
  std::filesystem::remove_all(top);
  std::filesystem::remove_all(home);
  std::printf("trash %ld folders: Quillmo %.2f s, gio trash %.2f s, ratio %.2f\n", count, quillmo,
              gio, gio > 0 ? quillmo / gio : 0.0);
  return 0;
}
