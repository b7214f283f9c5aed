// SPDX-License-Identifier: GPL-3.0-or-later
// Quillmo's own trash on Linux: where a folder goes (the home trash, a volume's .Trash/$uid or
// .Trash-$uid), the record written before the move and the size cache kept true, what the
// desktop's own trash restores, and everything refused with the folder left as it was: the
// trash's own folders, an unwritable trash, no home, a record name past the name limit, a full
// disk, and a folder that is no longer the one listed, also while an ancestor is being swapped.
// Real folders in a home of the test process's own; other volumes are scratch tmpfs mounts.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "fixtures/NoPermissionOverride.h"
#include "fixtures/OwnHome.h"
#include "fixtures/ScratchMount.h"
#include "fixtures/TempTree.h"
#include "platform/FolderTrash.h"
#include "platform/os/linux/ListedEntry.h"
#include "platform/os/linux/TrashRecord.h"
#include "platform/text/Reasons.h"

namespace {

namespace stdfs = std::filesystem;
namespace reasons = platform::reasons;

// Sets (or, with nullopt, unsets) an environment variable until the object goes.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = ::getenv(name)) old_ = old;
    value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
  }
  ~ScopedVariable() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

std::string Slurp(const stdfs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void Write(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

unsigned ModeOf(const stdfs::path& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

// Every name below root with its kind and, for a file, its bytes: two trees with the same
// digest hold the same things.
std::string Digest(const stdfs::path& root) {
  std::map<std::string, std::string> items;
  std::error_code ec;
  for (auto it = stdfs::recursive_directory_iterator(root, ec);
       it != stdfs::recursive_directory_iterator(); it.increment(ec)) {
    const auto status = it->symlink_status();
    const std::string rel = stdfs::relative(it->path(), root).string();
    if (stdfs::is_symlink(status))
      items[rel] = "link " + stdfs::read_symlink(it->path()).string();
    else if (stdfs::is_directory(status))
      items[rel] = "dir";
    else
      items[rel] = "file " + Slurp(it->path());
  }
  std::string out;
  for (const auto& [name, what] : items) out += name + ": " + what + "\n";
  return out;
}

// The disk space of a tree as the size cache counts it: every block, the folder's own too.
std::uint64_t DiskUsage(const stdfs::path& root) {
  struct stat st {};
  ::lstat(root.c_str(), &st);
  std::uint64_t bytes = static_cast<std::uint64_t>(st.st_blocks) * 512;
  for (const auto& entry : stdfs::recursive_directory_iterator(root)) {
    ::lstat(entry.path().c_str(), &st);
    bytes += static_cast<std::uint64_t>(st.st_blocks) * 512;
  }
  return bytes;
}

class FreedesktopTrashTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { fixtures::OwnHome::Enter(); }
  static void TearDownTestSuite() { fixtures::OwnHome::Leave(); }
  // Each test starts with no home trash at all.
  void SetUp() override { stdfs::remove_all(HomeTrash()); }

  static stdfs::path HomeTrash() { return fixtures::OwnHome::Trash(); }

  static platform::FolderIdentity Listed(const std::string& path) {
    platform::FolderIdentity identity;
    EXPECT_EQ(platform::posix::ListedIdentityAt(path, identity), 0);
    EXPECT_TRUE(identity.known) << path;
    return identity;
  }

  // Moves what is at path now (or what was listed as `listed`); "" when it went, else the
  // reason, which must name the path.
  std::string Move(const std::string& path, std::optional<platform::FolderIdentity> listed = {}) {
    const platform::FolderIdentity identity = listed ? *listed : Listed(path);
    try {
      trash->MoveToTrash(path, identity);
      return "";
    } catch (const platform::FsError& error) {
      EXPECT_EQ(error.Path(), path);
      return error.Reason();
    }
  }

  // The keys of a record (info/<name>.trashinfo).
  static std::map<std::string, std::string> Record(const stdfs::path& trashDir,
                                                   const std::string& name) {
    std::map<std::string, std::string> keys;
    std::istringstream lines(Slurp(trashDir / "info" / (name + ".trashinfo")));
    for (std::string line; std::getline(lines, line);) {
      const auto eq = line.find('=');
      keys[line.substr(0, eq)] = eq == std::string::npos ? "" : line.substr(eq + 1);
    }
    return keys;
  }

  static std::size_t Count(const stdfs::path& folder) {
    std::error_code ec;
    std::size_t n = 0;
    for (auto it = stdfs::directory_iterator(folder, ec); !ec && it != stdfs::directory_iterator();
         it.increment(ec))
      ++n;
    return n;
  }

  fixtures::TempTree tree;
  std::unique_ptr<platform::FolderTrash> trash = platform::CreateFolderTrash();
};

TEST_F(FreedesktopTrashTest, TheRecordNamesTheFolderAndTheSizeCacheCountsIt) {
  tree.File("a/f", 5000);
  tree.File("a/sub/g", 10);
  tree.File("other/a/h", 1);

  ASSERT_EQ(Move(tree.Path("a")), "");
  EXPECT_FALSE(stdfs::exists(tree.Path("a")));
  EXPECT_EQ(stdfs::file_size(HomeTrash() / "files/a/f"), 5000u);
  for (const char* made : {"", "files", "info"}) EXPECT_EQ(ModeOf(HomeTrash() / made), 0700u);
  const stdfs::path record = HomeTrash() / "info/a.trashinfo";
  EXPECT_EQ(ModeOf(record), 0600u);
  EXPECT_TRUE(std::regex_match(
      Slurp(record),
      std::regex(R"(\[Trash Info\]\nPath=)" + platform::posix::EscapeTrashPath(tree.Path("a")) +
                 R"(\nDeletionDate=\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\n)")))
      << Slurp(record);

  // A second folder of the same name takes the next free name; the cache gets a line for
  // each, with the disk space of the tree and the record's time, after what it held (a line
  // of an item that has left stays: its time matches no record), also after a line cut short.
  Write(HomeTrash() / "directorysizes", Slurp(HomeTrash() / "directorysizes") + "4096 1 gone");
  ASSERT_EQ(Move(tree.Path("other/a")), "");
  EXPECT_EQ(Record(HomeTrash(), "a.2")["Path"],
            platform::posix::EscapeTrashPath(tree.Path("other/a")));
  struct stat first {
  }, second{};
  ::stat((HomeTrash() / "info/a.trashinfo").c_str(), &first);
  ::stat((HomeTrash() / "info/a.2.trashinfo").c_str(), &second);
  EXPECT_EQ(Slurp(HomeTrash() / "directorysizes"),
            std::to_string(DiskUsage(HomeTrash() / "files/a")) + " " +
                std::to_string(first.st_mtime) + " a\n" + "4096 1 gone\n" +
                std::to_string(DiskUsage(HomeTrash() / "files/a.2")) + " " +
                std::to_string(second.st_mtime) + " a.2\n");
}

// A tree deeper than the descriptors the process may hold is moved and counted for the size
// cache like any other: its disk usage is summed with a bounded number of folders open.
TEST_F(FreedesktopTrashTest, ATreeDeeperThanTheDescriptorLimitIsCountedForTheSizeCache) {
  constexpr int kDepth = 1500;
  const std::string top = tree.Dir("deep");
  int fd = ::open(top.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  for (int i = 0; i < kDepth; ++i) {
    ASSERT_EQ(::mkdirat(fd, "d", 0755), 0);
    const int next = ::openat(fd, "d", O_RDONLY | O_DIRECTORY);
    ::close(fd);
    fd = next;
    ASSERT_GE(fd, 0);
  }
  ::close(fd);
  const platform::FolderIdentity listed = Listed(top);
  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
  struct rlimit low = saved;
  low.rlim_cur = 256;
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
  const std::string moved = Move(top, listed);
  ::setrlimit(RLIMIT_NOFILE, &saved);
  ASSERT_EQ(moved, "");
  const std::string cache = Slurp(HomeTrash() / "directorysizes");
  EXPECT_TRUE(cache.starts_with(std::to_string(DiskUsage(HomeTrash() / "files/deep")) + " "))
      << cache;
  EXPECT_TRUE(cache.ends_with(" deep\n")) << cache;
}

// Runs a shell command with gio on a session bus of its own (gio reaches the trash through
// the desktop's file services); returns what it printed, and its status in *status.
std::string WithGio(const std::string& script, int* status) {
  const std::string command = "dbus-run-session -- sh -c '" + script + "' 2>/dev/null";
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char chunk[4096];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) out.append(chunk, n);
    *status = ::pclose(pipe);
  } else {
    *status = -1;
  }
  return out;
}

// What the desktop's own trash restores comes back whole: blanks and a percent sign in the
// name, the files in it, and a read-only folder (moved as a user would, without root's
// override) with its mode. gio restores a name with bytes past ASCII under its own escaped
// text ("\xe6..."), so for those it is checked that gio lists the item with its original
// path, and the restore is done from the record as any trash reader does it.
TEST_F(FreedesktopTrashTest, TheDesktopsTrashRestoresEachFolderWhole) {
  const bool tools =
      ::system("command -v gio >/dev/null && command -v dbus-run-session >/dev/null") == 0;
  ASSERT_TRUE(tools) << "gio and dbus-run-session are needed (./dev installs them)";
  const std::string plain = "a b%25 c";
  const std::string odd = std::string("日本 ") + "\xff\xfe";
  tree.File(plain + "/inside", 7);
  tree.File(odd + "/inside", 3);
  tree.File("locked/inner/file", 4);
  tree.Chmod("locked/inner", 0555);
  tree.Chmod("locked", 0555);
  const std::string before = Digest(tree.Root());
  ASSERT_EQ(Move(tree.Path(plain)), "");
  ASSERT_EQ(Move(tree.Path(odd)), "");
  {
    fixtures::NoPermissionOverride asUser;
    fixtures::ExpectPermissionsEnforced();
    ASSERT_EQ(Move(tree.Path("locked")), "");
  }
  EXPECT_EQ(ModeOf(HomeTrash() / "files/locked"), 0555u);
  EXPECT_FALSE(stdfs::exists(tree.Path(plain)));

  int status = 0;
  const std::string listed = WithGio("gio trash --list", &status);
  ASSERT_EQ(status, 0);
  std::string shown;  // the original path as gio prints it
  for (unsigned char c : tree.Path(odd)) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\x%02x", c);
    shown += c < 0x80 ? std::string(1, static_cast<char>(c)) : hex;
  }
  EXPECT_NE(listed.find("\t" + shown + "\n"), std::string::npos) << listed;

  WithGio("gio trash --restore \"trash:///" + platform::posix::EscapeTrashPath(plain) +
              "\" && gio trash --restore trash:///locked",
          &status);
  ASSERT_EQ(status, 0);
  std::string path = Record(HomeTrash(), odd)["Path"];
  std::string original;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (path[i] == '%') {
      original += static_cast<char>(std::stoi(path.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      original += path[i];
    }
  }
  EXPECT_EQ(original, tree.Path(odd));
  stdfs::rename(HomeTrash() / "files" / odd, original);
  EXPECT_EQ(Digest(tree.Root()), before);
  EXPECT_EQ(ModeOf(tree.Path("locked")), 0555u);
  EXPECT_EQ(Count(HomeTrash() / "files"), 0u);
}

// The trash's own folders, however they are reached, stay where they are; so does a folder
// the trash lies in.
TEST_F(FreedesktopTrashTest, TheTrashItselfIsRefused) {
  tree.Dir("x");
  ASSERT_EQ(Move(tree.Path("x")), "");
  tree.Link("trash-link", HomeTrash().string());
  struct Case {
    std::string path;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {HomeTrash().string(), reasons::kTrashItselfNotTrashed},
      {(HomeTrash() / "files/x").string(), reasons::kTrashItselfNotTrashed},
      {(HomeTrash() / "info").string(), reasons::kTrashItselfNotTrashed},
      {tree.Path("trash-link"), reasons::kTrashItselfNotTrashed},          // listed as a link
      {tree.Path("trash-link/files/x"), reasons::kTrashItselfNotTrashed},  // through a link
      {(fixtures::OwnHome::Home() / ".local").string(), reasons::kTrashLiesInside},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(Move(c.path), c.reason);
    EXPECT_TRUE(stdfs::exists(stdfs::symlink_status(c.path)));
  }
  EXPECT_EQ(Count(HomeTrash() / "info"), 1u);
  EXPECT_EQ(Count(HomeTrash() / "files"), 1u);
}

// Each trash folder that cannot be written is named; the folder stays with its exact mode,
// also when it was opened up for the move and the move itself failed.
TEST_F(FreedesktopTrashTest, AnUnwritableTrashIsNamedAndTheFolderStaysAsItWas) {
  const std::string data = (fixtures::OwnHome::Home() / ".local/share").string();
  const std::string home = HomeTrash().string();
  const std::vector<std::string> whole = {home + "/files", home + "/info"};
  struct Case {
    std::vector<std::string> made;  // the trash as it is before the move
    std::string locked;             // made 0500
    std::string reason;
  };
  const std::vector<Case> cases = {
      {whole, home + "/info", reasons::TrashFolderNotWritable(home + "/info")},
      {whole, home + "/files", reasons::TrashFolderNotWritable(home + "/files")},
      {{home}, home, reasons::TrashFolderNotWritable(home)},
      {{data}, data, reasons::TrashFolderNotWritable(data)},
      {whole, tree.Path("parent"), reasons::kAccessDenied},  // the folder's own parent
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locked);
    stdfs::remove_all(home);
    for (const auto& folder : c.made) stdfs::create_directories(folder);
    tree.Dir("parent/ro/inner");
    tree.Chmod("parent/ro", 0550);
    ::chmod(c.locked.c_str(), 0500);
    {
      fixtures::NoPermissionOverride asUser;
      fixtures::ExpectPermissionsEnforced();
      EXPECT_EQ(Move(tree.Path("parent/ro")), c.reason);
    }
    ::chmod(c.locked.c_str(), 0700);
    EXPECT_EQ(ModeOf(tree.Path("parent/ro")), 0550u);
    EXPECT_TRUE(stdfs::exists(tree.Path("parent/ro/inner")));
    EXPECT_EQ(Count(home + "/info"), 0u);
    EXPECT_EQ(Count(home + "/files"), 0u);
  }
}

// The home trash comes from XDG_DATA_HOME or HOME only when they are full paths: without
// one the folder stays, and nothing is ever made in the working folder.
TEST_F(FreedesktopTrashTest, WithoutAFullHomePathNothingMoves) {
  const std::string home = fixtures::OwnHome::Home().string();
  struct Case {
    std::optional<std::string> dataHome, home;
    bool moves;
  };
  const std::vector<Case> cases = {
      {std::nullopt, std::nullopt, false},    {std::nullopt, "", false},
      {std::nullopt, "relative/home", false}, {"relative/data", "relative/home", false},
      {"relative/data", home, true},  // the relative one is ignored: HOME's default holds
  };
  const std::string working = tree.Dir("working");
  char before[4096];
  ASSERT_NE(::getcwd(before, sizeof before), nullptr);
  ASSERT_EQ(::chdir(working.c_str()), 0);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    const auto& c = cases[i];
    ScopedVariable data("XDG_DATA_HOME", c.dataHome);
    ScopedVariable homeVariable("HOME", c.home);
    const std::string folder = tree.Dir("f" + std::to_string(i));
    EXPECT_EQ(Move(folder), c.moves ? "" : reasons::kNoHomeFolder);
    EXPECT_EQ(stdfs::exists(folder), !c.moves);
    EXPECT_EQ(Count(working), 0u);
  }
  EXPECT_TRUE(stdfs::is_directory(HomeTrash() / "files/f4"));
  ASSERT_EQ(::chdir(before), 0);
}

// The record's name is the folder's with ".trashinfo" after it, which must fit the file
// system's 255 bytes.
TEST_F(FreedesktopTrashTest, ARecordNamePastTheNameLimitIsRefused) {
  for (std::size_t length : {245u, 246u, 255u}) {
    SCOPED_TRACE(length);
    const std::string folder = tree.Dir(std::string(length, 'n'));
    const bool fits = length + 10 <= 255;
    EXPECT_EQ(Move(folder), fits ? "" : reasons::kTrashRecordNameTooLong);
    EXPECT_EQ(stdfs::exists(folder), !fits);
  }
  EXPECT_EQ(Count(HomeTrash() / "info"), 1u);
}

// A folder at a path that no longer leads to it, through a link swapped in at its place or
// above it, is refused, and what the link leads to is untouched.
TEST_F(FreedesktopTrashTest, WhatIsNoLongerTheListedFolderIsLeftAlone) {
  struct Case {
    std::string listed;  // below base
    std::string moved;   // renamed away, then replaced by a link
    std::string target;  // the link's target, relative to its place
  };
  const std::vector<Case> cases = {
      {"p", "p", "../outside"},
      {"a/p", "a", "../outside"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.listed);
    stdfs::remove_all(tree.Path("base"));
    stdfs::remove_all(tree.Path("outside"));
    tree.File("base/" + c.listed + "/mine", 3);
    tree.File("outside/p/theirs", 5);
    tree.File("outside/theirs", 6);
    const std::string outside = Digest(tree.Path("outside"));
    const auto listed = Listed(tree.Path("base/" + c.listed));
    stdfs::rename(tree.Path("base/" + c.moved), tree.Path("base/" + c.moved + ".moved"));
    tree.Link("base/" + c.moved, c.target);

    EXPECT_EQ(Move(tree.Path("base/" + c.listed), listed), reasons::kNotTheListedFolder);
    EXPECT_EQ(Digest(tree.Path("outside")), outside);
    EXPECT_TRUE(stdfs::exists(tree.Path("base/" + c.moved + ".moved")));
  }
  EXPECT_EQ(Count(HomeTrash() / "info"), 0u);
}

// While another thread keeps exchanging the listed folder's parent with an outside folder
// holding a folder of the same name, the trash takes the listed folder or nothing: never the
// outside one, and what it took has a record naming where it was.
TEST_F(FreedesktopTrashTest, AnAncestorSwappedDuringTheMoveNeverSendsItOutside) {
  constexpr int kRounds = 200;
  for (int i = 0; i < kRounds; ++i) {
    Write(tree.File("base/p/t" + std::to_string(i) + "/mark", 0), "in");
    Write(tree.File("base/q/t" + std::to_string(i) + "/mark", 0), "out");
  }
  const std::string outside = Digest(tree.Path("base/q"));
  const std::string p = tree.Path("base/p");
  const std::string q = tree.Path("base/q");
  int moved = 0;
  for (int i = 0; i < kRounds; ++i) {
    const std::string name = "t" + std::to_string(i);
    const std::string path = p + "/" + name;
    const auto listed = Listed(path);
    std::atomic<bool> stop{false};
    std::atomic<long> swaps{0};
    std::thread swapper([&] {
      while (!stop.load()) {
        if (::renameat2(AT_FDCWD, p.c_str(), AT_FDCWD, q.c_str(), RENAME_EXCHANGE) == 0) ++swaps;
      }
      if (swaps % 2 != 0) ::renameat2(AT_FDCWD, p.c_str(), AT_FDCWD, q.c_str(), RENAME_EXCHANGE);
    });
    while (swaps.load() < 1 + i % 7) std::this_thread::yield();  // the move meets it swapping
    const std::string reason = Move(path, listed);
    stop = true;
    swapper.join();

    if (reason.empty()) {
      ++moved;
      EXPECT_EQ(Slurp(HomeTrash() / "files" / name / "mark"), "in") << name;
      EXPECT_EQ(Record(HomeTrash(), name)["Path"], platform::posix::EscapeTrashPath(path));
      EXPECT_FALSE(stdfs::exists(path));
    } else {
      EXPECT_TRUE(reason == reasons::kNotTheListedFolder || reason == reasons::kNotFound) << reason;
      EXPECT_EQ(Slurp(path + "/mark"), "in");
      EXPECT_FALSE(stdfs::exists(HomeTrash() / "info" / (name + ".trashinfo")));
    }
  }
  EXPECT_EQ(Digest(q), outside);
  EXPECT_EQ(Count(HomeTrash() / "files"), static_cast<std::size_t>(moved));
  EXPECT_EQ(Count(HomeTrash() / "info"), static_cast<std::size_t>(moved));
}

// A folder on another volume goes to the administrator's .Trash/$uid where .Trash is a real
// folder with the sticky bit, else to .Trash-$uid; a .Trash-$uid that is a link is no trash.
TEST_F(FreedesktopTrashTest, OtherVolumesUseTheirOwnTrash) {
  SKIP_UNLESS_ROOT();
  const std::string uid = std::to_string(::geteuid());
  struct Case {
    const char* setup;
    std::string trashDir;  // relative to the volume; "" when refused
    const char* reason;    // when refused
  };
  const std::string own = ".Trash-" + uid;
  const std::vector<Case> cases = {
      {"", own, nullptr},
      {"shared-sticky", ".Trash/" + uid, nullptr},
      {"shared-not-sticky", own, nullptr},
      {"shared-link", own, nullptr},
      {"shared-uid-link", own, nullptr},
      {"own-link", "", nullptr},  // its own reason, naming the link
      {"top-not-writable", "", reasons::kNoTrashOnVolume},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setup);
    const std::string volume = tree.Dir(std::string("vol-") + (c.setup[0] ? c.setup : "plain"));
    fixtures::ScratchMount mount(volume, "tmpfs");
    tree.File(tree.Rel(volume) + "/d/far/file", 6);
    tree.Dir(tree.Rel(volume) + "/elsewhere");
    const std::string setup = c.setup;
    if (setup.rfind("shared", 0) == 0 && setup != "shared-link") {
      tree.Dir(tree.Rel(volume) + "/.Trash");
      tree.Chmod(tree.Rel(volume) + "/.Trash", setup == "shared-not-sticky" ? 0777 : 01777);
    }
    if (setup == "shared-link") {
      tree.Dir(tree.Rel(volume) + "/sticky");
      tree.Chmod(tree.Rel(volume) + "/sticky", 01777);
      tree.Link(tree.Rel(volume) + "/.Trash", "sticky");
    }
    if (setup == "shared-uid-link") tree.Link(tree.Rel(volume) + "/.Trash/" + uid, "../elsewhere");
    if (setup == "own-link") tree.Link(tree.Rel(volume) + "/" + own, "elsewhere");
    if (setup == "top-not-writable") tree.Chmod(tree.Rel(volume), 0555);

    std::string reason;
    {
      fixtures::NoPermissionOverride asUser;
      reason = Move(volume + "/d/far");
    }
    if (c.trashDir.empty()) {
      EXPECT_EQ(reason, c.reason ? c.reason : reasons::TrashFolderNotUsable(volume + "/" + own));
      EXPECT_TRUE(stdfs::exists(volume + "/d/far/file"));
    } else {
      ASSERT_EQ(reason, "");
      const std::string used = volume + "/" + c.trashDir;
      EXPECT_EQ(stdfs::file_size(used + "/files/far/file"), 6u);
      EXPECT_EQ(Record(used, "far")["Path"], "d/far");  // below the mount point
      EXPECT_EQ(ModeOf(used), 0700u);
    }
    EXPECT_EQ(Count(volume + "/elsewhere"), 0u);
    EXPECT_FALSE(stdfs::exists(volume + "/sticky/" + uid));
  }
  EXPECT_EQ(Count(HomeTrash() / "files"), 0u);  // never the home trash across volumes
}

// A home trash on another file system than the folder it is in (a link there, or a mount)
// takes the folders of its own file system; one of the home's file system is refused with
// that reason, never copied.
TEST_F(FreedesktopTrashTest, AHomeTrashOnAnotherFileSystemTakesOnlyItsOwn) {
  SKIP_UNLESS_ROOT();
  const std::string volume = tree.Dir("vol");
  fixtures::ScratchMount mount(volume, "tmpfs");
  tree.Dir("vol/trash");
  tree.Link("data/Trash", volume + "/trash");
  ScopedVariable data("XDG_DATA_HOME", tree.Path("data"));
  const std::string here = tree.Dir("here");
  const std::string there = tree.Dir("vol/there");

  EXPECT_EQ(Move(here), reasons::kTrashOnOtherFileSystem);
  EXPECT_TRUE(stdfs::exists(here));
  ASSERT_EQ(Move(there), "");
  EXPECT_EQ(Record(volume + "/trash", "there")["Path"], platform::posix::EscapeTrashPath(there));
  EXPECT_EQ(Count(volume + "/trash/files"), 1u);
  EXPECT_EQ(Count(volume), 1u);  // no volume trash beside it
}

// On a volume, every .Trash and .Trash-N at its top and what is in them stay where they are.
TEST_F(FreedesktopTrashTest, AVolumesTrashIsRefused) {
  SKIP_UNLESS_ROOT();
  const std::string volume = tree.Dir("vol");
  fixtures::ScratchMount mount(volume, "tmpfs");
  tree.Dir("vol/far");
  const std::string own = volume + "/.Trash-" + std::to_string(::geteuid());
  ASSERT_EQ(Move(volume + "/far"), "");
  tree.Dir("vol/.Trash-4242/files/theirs");
  tree.Dir("vol/.Trash/4242");
  tree.Link("vol/into-trash", own + "/files");
  for (const std::string& path :
       {own, own + "/files/far", own + "/info", volume + "/.Trash-4242/files/theirs",
        volume + "/.Trash/4242", volume + "/into-trash", volume + "/into-trash/far"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(Move(path), reasons::kTrashItselfNotTrashed);
    EXPECT_TRUE(stdfs::exists(stdfs::symlink_status(path)));
  }
  EXPECT_EQ(Count(own + "/info"), 1u);
}

// A record that cannot be written whole (the disk full to its last block) is taken back,
// and the folder stays where it was.
TEST_F(FreedesktopTrashTest, AFullDiskLeavesTheFolderAndNoRecord) {
  SKIP_UNLESS_ROOT();
  const std::string volume = tree.Dir("vol");
  fixtures::ScratchMount mount(volume, "tmpfs", "size=256k");
  tree.Dir("vol/first");
  tree.File("vol/stays/file", 100);
  ASSERT_EQ(Move(volume + "/first"), "");  // the volume's trash exists now
  const std::string trashDir = volume + "/.Trash-" + std::to_string(::geteuid());
  {
    const int fd = ::open((volume + "/filler").c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    const std::string block(4096, 'x');
    for (std::size_t chunk : {std::size_t{4096}, std::size_t{1}})
      while (::write(fd, block.data(), chunk) == static_cast<ssize_t>(chunk)) {
      }
    ::close(fd);
  }
  EXPECT_EQ(Move(volume + "/stays"), reasons::kTrashDiskFull);
  EXPECT_EQ(stdfs::file_size(volume + "/stays/file"), 100u);
  EXPECT_EQ(Count(trashDir + "/info"), 1u);
  EXPECT_EQ(Count(trashDir + "/files"), 1u);
}

}  // namespace
