// SPDX-License-Identifier: GPL-3.0-or-later
// Linux only: the settings file against the things a real machine does to it. Saves killed
// at any moment by SIGKILL (a real child process each time), the temporary files such saves
// leave and the next start's clean-up of them, and a pipe or a device in the file's place.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "fixtures/TempTree.h"
#include "platform/FileAccess.h"
#include "platform/os/posix/FileAccessPosix.h"
#include "settings/SettingsStoreFixture.h"
#include "settings/SettingsTestSupport.h"

namespace {

using platform::posix::TemporaryFile;
using settings::SettingsFileFailure;
using settings_test::FakeDialog;
using settings_test::kDefaultFile;
using settings_test::ReadBytes;
using settings_test::SettingsStore;
using settings_test::WriteBytes;

// The folder's names, sorted.
std::set<std::string> NamesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

// A settings file whose last value is long, so that a save takes a while to write.
std::string FileWithName(char fill) {
  const std::string head = kDefaultFile.substr(0, kDefaultFile.find("\"noname\""));
  return head + "\"noname\",\"" + std::string(30000, fill) + "\"\r\n";
}

std::string Pid(long pid) { return std::to_string(pid); }

// A process id that no running process has: a child that has ended and been reaped.
pid_t EndedProcessId() {
  pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  return child;
}

struct Store {
  explicit Store(const std::string& path)
      : store(path, [this](const SettingsFileFailure& f) { failures.push_back(f); }) {
    store.RegisterOptionControls(dialog.ControlFor());
  }
  FakeDialog dialog;
  std::vector<SettingsFileFailure> failures;
  settings::MyMdl store;
};

// A child saves the file over and over, each save alternating the two contents, and is killed
// after a short random time: before, during or after any step of a save. The file must always
// hold one whole content; the leftovers are for the next start to remove, after which every
// save works.
TEST(SettingsFileKilledMidSave, KeepsAWholeFileAndTheNextStartRemovesTheLeftovers) {
  const std::string oldFile = FileWithName('o');
  const std::string newFile = FileWithName('n');
  struct Case {
    const char* name;
    TemporaryFile how;
  };
  for (const Case c : {Case{"anonymous", TemporaryFile::kAnonymous},
                       Case{"named (no O_TMPFILE)", TemporaryFile::kNamed}}) {
    fixtures::TempTree tree;
    const std::string path = tree.Path("quillmo.ini");
    WriteBytes(path, oldFile);
    std::mt19937 random(4711);
    std::uniform_int_distribution<int> delayMicroseconds(0, 3000);
    std::size_t mostLeftovers = 0;
    for (int round = 0; round < 300; ++round) {
      pid_t child = ::fork();
      ASSERT_GE(child, 0) << std::strerror(errno);
      if (child == 0) {
        for (unsigned long save = 0;; ++save) {
          try {
            platform::posix::ReplaceFileContents(path, save % 2 ? oldFile : newFile, c.how);
          } catch (...) {
            ::_exit(2);  // a save failed: the parent sees an exit, not the kill
          }
        }
      }
      std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
      ::kill(child, SIGKILL);
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFSIGNALED(status)) << c.name << ", round " << round << ": a save failed";
      const std::string now = ReadBytes(path);
      ASSERT_TRUE(now == oldFile || now == newFile)
          << c.name << ", round " << round << ": " << now.size() << " bytes";
      mostLeftovers = std::max(mostLeftovers, NamesIn(tree.Root()).size() - 1);
    }
    if (c.how == TemporaryFile::kNamed) {
      // Else the rounds never killed a save between its temporary file and its rename, and
      // the clean-up below would be shown nothing.
      ASSERT_GT(mostLeftovers, 0u) << c.name;
    }

    Store start(path);
    start.store.LoadSettings();
    EXPECT_TRUE(start.failures.empty()) << c.name;
    EXPECT_EQ(NamesIn(tree.Root()), std::set<std::string>{"quillmo.ini"}) << c.name;
    for (int save = 0; save < 20; ++save) {
      start.dialog.text3.text = "save " + std::to_string(save);
      start.store.SaveSettings();
    }
    EXPECT_TRUE(start.failures.empty()) << c.name;
    EXPECT_NE(ReadBytes(path).find("\"noname\",\"save 19\""), std::string::npos) << c.name;
    EXPECT_EQ(NamesIn(tree.Root()), std::set<std::string>{"quillmo.ini"}) << c.name;
  }
}

// What the start removes: plain files named exactly like a temporary file of this settings
// file, whose writer is gone (its process id is this process's own, from an earlier life, or
// no process's) and holds no lock on it. Everything else stays. Leftovers do not stop a save
// even before they are removed.
TEST(SettingsFileLeftovers, OnlyThisFilesTemporariesWhoseWriterIsGoneAreRemoved) {
  fixtures::TempTree tree;
  const std::string path = tree.Path("quillmo.ini");
  WriteBytes(path, kDefaultFile);
  WriteBytes(tree.Path("keep.txt"), "x");
  const std::string me = Pid(::getpid());
  const std::string ended = Pid(EndedProcessId());
  const std::string running = Pid(::getppid());

  std::vector<std::string> removed;
  for (int i = 0; i < 150; ++i) removed.push_back("quillmo.ini." + me + "." + Pid(i) + ".tmp");
  removed.push_back("quillmo.ini." + ended + ".93842017461.tmp");
  const std::vector<std::string> kept = {
      "quillmo.ini." + running + ".1001.tmp",  // its writer may be saving right now
      "quillmo.ini." + ended + ".1002.tmp",    // locked below: a writer in another pid namespace
      "quillmo.ini." + me + ".1003.tmp",       // a symbolic link
      "quillmo.ini." + me + ".1004.tmp",       // a pipe
      "quillmo.ini." + me + ".tmp",           "quillmo.ini." + me + ".1.tmp.bak",
      "quillmo.ini." + me + ".1.tmpx",        "quillmo.ini." + me + ".x1.tmp",
      "quillmo.ini.." + me + ".1.tmp",        "quillmo.ini.0.1.tmp",
      "Quillmo.ini." + me + ".1.tmp",         "other.ini." + me + ".1.tmp",
      "xquillmo.ini." + me + ".1.tmp",
  };
  for (const std::string& name : removed) WriteBytes(tree.Path(name), "left");
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (i == 2) {
      tree.Link(kept[i], "keep.txt");
    } else if (i == 3) {
      ASSERT_EQ(::mkfifo(tree.Path(kept[i]).c_str(), 0644), 0);
    } else {
      WriteBytes(tree.Path(kept[i]), "left");
    }
  }
  const int locked = ::open(tree.Path(kept[1]).c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(locked, LOCK_EX), 0);

  // The leftovers carry this process's id and the numbers an older Quillmo would try next.
  platform::posix::ReplaceFileContents(path, kDefaultFile, TemporaryFile::kNamed);

  Store start(path);
  start.store.LoadSettings();
  start.store.SaveSettings();
  ::close(locked);
  EXPECT_TRUE(start.failures.empty());

  std::set<std::string> expected(kept.begin(), kept.end());
  expected.insert({"quillmo.ini", "keep.txt"});
  EXPECT_EQ(NamesIn(tree.Root()), expected);
  EXPECT_TRUE(std::filesystem::is_symlink(tree.Path(kept[2])));
  EXPECT_EQ(ReadBytes(tree.Path("keep.txt")), "x");

  // Where the file's place is a symbolic link, the temporaries lie beside the file it leads to.
  tree.Dir("real");
  WriteBytes(tree.Path("real/settings.ini"), kDefaultFile);
  WriteBytes(tree.Path("real/settings.ini." + me + ".5.tmp"), "left");
  tree.Link("linked.ini", "real/settings.ini");
  Store linked(tree.Path("linked.ini"));
  linked.store.LoadSettings();
  EXPECT_TRUE(linked.failures.empty());
  EXPECT_EQ(NamesIn(tree.Path("real")), std::set<std::string>{"settings.ini"});
}

// A pipe or a device where the settings file should be, itself or at the end of a link: both
// the load and the save refuse it with the reason, and neither opens it (an open for writing
// of a pipe without a reader would wait forever; a terminal could become the program's).
TEST_F(SettingsStore, APipeOrADeviceInTheFilesPlaceIsRefusedUnopened) {
  // A hang ends the test program instead of waiting for ctest's limit.
  struct Alarm {
    Alarm() { ::alarm(60); }
    ~Alarm() { ::alarm(0); }
  } alarm;
  tree.Dir("dev");
  ASSERT_EQ(::mkfifo(tree.Path("dev/pipe").c_str(), 0644), 0);
  const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(terminal, 0) << std::strerror(errno);
  ASSERT_EQ(::grantpt(terminal), 0);
  ASSERT_EQ(::unlockpt(terminal), 0);
  const std::string terminalPath = ::ptsname(terminal);

  struct Case {
    const char* name;
    std::string target;  // empty: a pipe made at the path itself
    bool watch;          // /dev/null is opened by every program on the machine
  };
  const Case cases[] = {
      {"pipe", "", true},
      {"link to a pipe", tree.Path("dev/pipe"), true},
      {"link to a terminal", terminalPath, true},
      {"link to /dev/null", "/dev/null", false},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(path);
    if (c.target.empty()) {
      ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0) << c.name;
    } else {
      tree.Link("quillmo.ini", c.target);
    }
    const int events = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(events, 0);
    if (c.watch) {
      ASSERT_GE(::inotify_add_watch(events, c.target.empty() ? path.c_str() : c.target.c_str(),
                                    IN_OPEN | IN_MODIFY),
                0)
          << c.name;
    }
    failures.clear();
    store.LoadSettings();
    store.SaveSettings();

    ASSERT_EQ(failures.size(), 2u) << c.name;
    EXPECT_EQ(failures[0].operation, SettingsFileFailure::Operation::kRead) << c.name;
    EXPECT_EQ(failures[1].operation, SettingsFileFailure::Operation::kWrite) << c.name;
    for (const SettingsFileFailure& failure : failures) {
      EXPECT_EQ(failure.path, path) << c.name;
      EXPECT_EQ(failure.reason, "通常のファイルではありません。") << c.name;
    }
    char buffer[4096];
    EXPECT_LT(::read(events, buffer, sizeof buffer), 0) << c.name << ": it was opened";
    ::close(events);
    struct stat info {};
    ASSERT_EQ(::lstat(path.c_str(), &info), 0) << c.name;
    EXPECT_TRUE(c.target.empty() ? S_ISFIFO(info.st_mode) : S_ISLNK(info.st_mode)) << c.name;
    EXPECT_EQ(Leftovers(), std::vector<std::string>{"dev"}) << c.name;
  }
  ::close(terminal);
}

}  // namespace
