// SPDX-License-Identifier: GPL-3.0-or-later
// Linux only: deletion, the move to the trash and the attribute change act on the folder that
// was listed and on nothing else, whatever became of the paths above it since: an ancestor
// renamed and replaced by a link, the folder itself replaced by a link or by another folder,
// an ancestor swapped back and forth while the action runs, also on paths longer than the
// system takes in one call. What lies outside is compared byte for byte, mode for mode.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/DeleteFolderFixture.h"
#include "fixtures/OwnHome.h"
#include "fixtures/ScratchMount.h"
#include "platform/FolderTrash.h"
#include "platform/text/Reasons.h"

namespace enginetest {
namespace {

namespace stdfs = std::filesystem;

// Everything that can be told of a tree without changing it: per path, its kind and mode,
// its size or link target, and its user.DOSATTRIB.
std::map<std::string, std::string> Snapshot(const std::string& root) {
  std::map<std::string, std::string> out;
  auto note = [&out, &root](const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return;
    std::string what = std::to_string(st.st_mode) + ":";
    if (S_ISREG(st.st_mode)) what += std::to_string(st.st_size);
    if (S_ISLNK(st.st_mode)) what += stdfs::read_symlink(path).string();
    char attr[64] = {};
    ssize_t n = ::lgetxattr(path.c_str(), "user.DOSATTRIB", attr, sizeof attr);
    if (n > 0) what += ":" + std::string(attr, static_cast<std::size_t>(n));
    out[path.substr(root.size())] = what;
  };
  note(root);
  std::error_code ec;
  for (auto it = stdfs::recursive_directory_iterator(root, ec);
       !ec && it != stdfs::recursive_directory_iterator(); it.increment(ec)) {
    note(it->path().string());
  }
  return out;
}

enum class Action { Delete, Trash, AddAttributes, RemoveReadOnly };

const char* NameOf(Action action) {
  switch (action) {
    case Action::Delete:
      return "Delete";
    case Action::Trash:
      return "Trash";
    case Action::AddAttributes:
      return "AddAttributes";
    case Action::RemoveReadOnly:
      return "RemoveReadOnly";
  }
  return "?";
}

class ListedFolderOnlyTest : public DeleteFolderTest {
 protected:
  static void SetUpTestSuite() { fixtures::OwnHome::Enter(); }
  static void TearDownTestSuite() { fixtures::OwnHome::Leave(); }

  ListedFolderOnlyTest() { view.SetTrash(trash.get()); }

  // The listed folder, its twin outside, and an outside file: each with content, a mode and
  // attributes of their own for a change to show on.
  void MakeTrees(const std::string& base) {
    tree.File(base + "/p/victim/inside", 3);
    tree.File("outside/victim/precious", 7);
    tree.Dir("outside/victim/deep/er");
    tree.File("outside/file", 5);
    tree.Chmod("outside/victim", 0755);
    tree.Chmod("outside/file", 0755);
    tree.SetDosAttrib("outside/victim", "0x20");
  }

  void Run(Action action) {
    prompts.confirmReplies.push_back(Reply::Yes);
    switch (action) {
      case Action::Delete:
        view.DeleteFolder();
        break;
      case Action::Trash:
        view.TrashFolder();
        break;
      case Action::AddAttributes:
        view.SetAttribute(true, true, true);
        prompts.confirmReplies.clear();
        break;
      case Action::RemoveReadOnly:
        view.DeleteAttribute(false, true, false);
        prompts.confirmReplies.clear();
        break;
    }
  }

  // The reasons reported for the entry at path.
  std::vector<std::string> ReasonsFor(const std::string& path) const {
    std::vector<std::string> out;
    for (const auto& report : prompts.reports) {
      for (const engine::FolderFailure& failure : report) {
        if (failure.folder == path) out.push_back(failure.reason);
      }
    }
    return out;
  }

  std::unique_ptr<platform::FolderTrash> trash = platform::CreateFolderTrash();
};

// How the path of a listed folder comes to lead elsewhere after the add.
enum class Change {
  AncestorReplacedByLink,
  FolderReplacedByLink,
  FolderReplacedByFileLink,
  FolderReplacedByNewFolder
};

struct MovedCase {
  Change change;
  Action action;
};

class AfterTheAdd : public ListedFolderOnlyTest, public ::testing::WithParamInterface<MovedCase> {};

TEST_P(AfterTheAdd, NothingOutsideIsTouchedAndTheUserIsTold) {
  const MovedCase c = GetParam();
  MakeTrees("base");
  Entry("base/p/victim", true);
  const std::string listed = tree.Path("base/p/victim");
  std::string survivor;  // where the listed folder is now
  switch (c.change) {
    case Change::AncestorReplacedByLink:
      stdfs::rename(tree.Path("base/p"), tree.Path("base/p.moved"));
      tree.Link("base/p", "../outside");
      survivor = "base/p.moved/victim";
      break;
    case Change::FolderReplacedByLink:
    case Change::FolderReplacedByFileLink:
    case Change::FolderReplacedByNewFolder:
      stdfs::rename(listed, tree.Path("base/p/victim.moved"));
      survivor = "base/p/victim.moved";
      if (c.change == Change::FolderReplacedByLink)
        tree.Link("base/p/victim", tree.Path("outside/victim"));
      if (c.change == Change::FolderReplacedByFileLink)
        tree.Link("base/p/victim", tree.Path("outside/file"));
      if (c.change == Change::FolderReplacedByNewFolder) tree.Dir("base/p/victim");
      break;
  }
  const auto outsideBefore = Snapshot(tree.Path("outside"));
  const auto survivorBefore = Snapshot(tree.Path(survivor));
  const auto atPathBefore = Snapshot(listed);

  Run(c.action);

  EXPECT_EQ(Snapshot(tree.Path("outside")), outsideBefore);
  EXPECT_EQ(Snapshot(tree.Path(survivor)), survivorBefore);
  EXPECT_EQ(Snapshot(listed), atPathBefore);
  if (c.change == Change::FolderReplacedByFileLink &&
      (c.action == Action::Delete || c.action == Action::Trash)) {
    // No folder at the path any more: passed over, and its entry leaves with the clean-up.
    EXPECT_TRUE(prompts.reports.empty());
    EXPECT_TRUE(Entries().empty());
    return;
  }
  EXPECT_EQ(ReasonsFor(listed), std::vector<std::string>{platform::reasons::kNotTheListedFolder});
  EXPECT_EQ(Entries(), std::vector<std::string>{"base/p/victim*"});
}

std::string Name(const ::testing::TestParamInfo<MovedCase>& info) {
  const char* changes[] = {"AncestorReplacedByLink", "FolderReplacedByLink",
                           "FolderReplacedByFileLink", "FolderReplacedByNewFolder"};
  return std::string(changes[static_cast<int>(info.param.change)]) + NameOf(info.param.action);
}

std::vector<MovedCase> AllMovedCases() {
  std::vector<MovedCase> cases;
  for (Change change : {Change::AncestorReplacedByLink, Change::FolderReplacedByLink,
                        Change::FolderReplacedByFileLink, Change::FolderReplacedByNewFolder}) {
    for (Action action :
         {Action::Delete, Action::Trash, Action::AddAttributes, Action::RemoveReadOnly}) {
      cases.push_back({change, action});
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Listed, AfterTheAdd, ::testing::ValuesIn(AllMovedCases()), Name);

// An ancestor of the listed folder is swapped with a link to the outside tree, over and over,
// while the action runs: whichever moment the action looks, nothing outside changes. Long:
// the same with the listed folder below a path longer than the system takes in one call.
struct SwapCase {
  Action action;
  bool longPath;
  int rounds;
};

class DuringTheAction : public ListedFolderOnlyTest,
                        public ::testing::WithParamInterface<SwapCase> {};

// Makes the folders of rel below dirFd (those missing) and, with size >= 0, a file of that
// size as its last component; any path length, since every step is relative to the one before.
// Returns the deepest folder opened, or -1 for a file.
int MakeBelow(int dirFd, const std::string& rel, long size = -1) {
  int at = ::dup(dirFd);
  std::size_t start = 0;
  while (at >= 0) {
    const std::size_t slash = rel.find('/', start);
    const std::string name = rel.substr(start, slash - start);
    if (slash == std::string::npos && size >= 0) {
      int file = ::openat(at, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      EXPECT_GE(file, 0) << name;
      EXPECT_EQ(::ftruncate(file, size), 0);
      ::close(file);
      ::close(at);
      return -1;
    }
    ::mkdirat(at, name.c_str(), 0755);
    int next = ::openat(at, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    EXPECT_GE(next, 0) << name;
    ::close(at);
    at = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return at;
}

TEST_P(DuringTheAction, ASwappedAncestorLeadsNowhere) {
  const SwapCase c = GetParam();
  std::string base = "base";
  if (c.longPath) {
    for (int i = 0; i < 20; ++i) base += "/" + std::string(220, static_cast<char>('a' + i));
  }
  MakeTrees("short");
  int root = ::open(tree.Root().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(root, 0);
  const int baseFd = MakeBelow(root, base);
  ::close(root);
  ASSERT_GE(baseFd, 0);
  ASSERT_GT(tree.Path(base).size() + 10, c.longPath ? 4096u : 0u);
  // q: the link the swap puts in p's place, leading from base into the outside tree.
  std::string up = "../";
  for (char ch : base) up += ch == '/' ? "../" : "";
  ASSERT_EQ(::symlinkat((up + "outside").c_str(), baseFd, "q"), 0);
  const auto outsideBefore = Snapshot(tree.Path("outside"));

  int acted = 0;
  for (int round = 0; round < c.rounds; ++round) {
    // The folder as listed, made anew when the round before took it away.
    MakeBelow(baseFd, "p/victim/inside", 3);
    list.Clear();
    Entry(base + "/p/victim", true);
    ASSERT_TRUE(list.Item(1).identity.known);
    prompts.reports.clear();

    std::atomic<bool> stop{false};
    std::thread swapper([&] {
      while (!stop.load()) ::renameat2(baseFd, "p", baseFd, "q", RENAME_EXCHANGE);
    });
    Run(c.action);
    stop = true;
    swapper.join();
    // p back in its place for the next round.
    struct stat st {};
    if (::fstatat(baseFd, "p", &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
      ::renameat2(baseFd, "p", baseFd, "q", RENAME_EXCHANGE);

    ASSERT_EQ(Snapshot(tree.Path("outside")), outsideBefore) << "round " << round;
    if (prompts.reports.empty()) ++acted;
  }
  ::close(baseFd);
  // Not every round may be refused: between swaps the action still does its work.
  EXPECT_GT(acted, 0);
  if (c.longPath) {
    EXPECT_TRUE(fs->DeleteFolder(tree.Path("base")).empty());
  }
}

std::string SwapName(const ::testing::TestParamInfo<SwapCase>& info) {
  return std::string(NameOf(info.param.action)) + (info.param.longPath ? "Long" : "");
}

INSTANTIATE_TEST_SUITE_P(Listed, DuringTheAction,
                         ::testing::Values(SwapCase{Action::Delete, false, 200},
                                           SwapCase{Action::Trash, false, 200},
                                           SwapCase{Action::AddAttributes, false, 200},
                                           SwapCase{Action::Delete, true, 100},
                                           SwapCase{Action::Trash, true, 100},
                                           SwapCase{Action::AddAttributes, true, 100}),
                         SwapName);

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

// The read-only attribute changes write bits only: set-user-ID, set-group-ID and sticky stay
// exactly as they were, through hidden and system changes on a read-only folder too.
TEST_F(ListedFolderOnlyTest, SpecialModeBitsSurviveTheReadOnlyAttribute) {
  tree.Dir("special");
  tree.Chmod("special", 07755);
  Entry("special", true);
  view.SetAttribute(false, true, false);
  EXPECT_EQ(ModeOf(tree.Path("special")), 07555u);
  view.SetAttribute(true, false, true);
  EXPECT_EQ(ModeOf(tree.Path("special")), 07555u);
  EXPECT_EQ(tree.DosAttrib("special"), "0x6");
  view.DeleteAttribute(true, true, true);
  EXPECT_EQ(ModeOf(tree.Path("special")), 07755u);
  EXPECT_TRUE(prompts.reports.empty());
}

// An entry listed as a link to a folder has no attributes of its own to change, and its target
// was never what was listed: refused, the target as it was.
TEST_F(ListedFolderOnlyTest, ALinkEntryKeepsItsTargetsAttributes) {
  tree.Dir("target");
  tree.Chmod("target", 0755);
  tree.Link("link", tree.Path("target"));
  Entry("link", true);
  const auto before = Snapshot(tree.Path("target"));

  view.SetAttribute(true, true, true);

  EXPECT_EQ(Snapshot(tree.Path("target")), before);
  EXPECT_EQ(ReasonsFor(tree.Path("link")),
            std::vector<std::string>{platform::reasons::kLinkHasNoAttributes});
}

// What a deletion could not remove keeps the protection it had: the folders on the way to an
// immutable file, opened up to go down, get their old modes back.
TEST_F(ListedFolderOnlyTest, FoldersThatSurviveADeletionKeepTheirModes) {
  SKIP_UNLESS_ROOT();
  tree.File("top/ro/locked/stuck", 1);
  tree.File("top/ro/gone", 1);
  const std::string stuck = tree.Path("top/ro/locked/stuck");
  int fd = ::open(stuck.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  int flags = 0;
  ASSERT_EQ(::ioctl(fd, FS_IOC_GETFLAGS, &flags), 0);
  flags |= FS_IMMUTABLE_FL;
  if (::ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0) {
    ::close(fd);
    GTEST_SKIP() << "the temporary folder's file system keeps no immutable flag";
  }
  tree.Chmod("top/ro/locked", 0000);
  tree.Chmod("top/ro", 0500);
  tree.Chmod("top", 0555);
  Entry("top", true);
  prompts.confirmReplies = {Reply::Yes};
  prompts.questionReplies = {Reply::Yes};  // top is read-only

  view.DeleteFolder();

  flags &= ~FS_IMMUTABLE_FL;
  EXPECT_EQ(::ioctl(fd, FS_IOC_SETFLAGS, &flags), 0);
  ::close(fd);
  EXPECT_EQ(ModeOf(tree.Path("top")), 0555u);
  EXPECT_EQ(ModeOf(tree.Path("top/ro")), 0500u);
  EXPECT_EQ(ModeOf(tree.Path("top/ro/locked")), 0000u);
  EXPECT_FALSE(OnDisk("top/ro/gone"));
  EXPECT_TRUE(OnDisk("top/ro/locked/stuck"));
  EXPECT_EQ(prompts.reports.size(), 1u);
  // Opened up again so the tree can be cleaned away.
  tree.Chmod("top", 0755);
  tree.Chmod("top/ro", 0755);
  tree.Chmod("top/ro/locked", 0755);
}

// A folder and its listed subfolders, all selected: one item in the trash, the whole tree.
TEST_F(ListedFolderOnlyTest, AListedSubtreeGoesToTheTrashAsOneItem) {
  tree.File("tree/a/b/file", 4);
  tree.File("tree/c/file", 2);
  tree.File("tree/file", 1);
  for (const char* rel : {"tree", "tree/a", "tree/a/b", "tree/c"}) Entry(rel, true);
  const auto before = Snapshot(tree.Path("tree"));
  const stdfs::path files = fixtures::OwnHome::Trash() / "files";
  std::error_code ec;
  const auto count = [&] {
    return std::distance(stdfs::directory_iterator(files, ec), stdfs::directory_iterator());
  };
  const auto itemsBefore = stdfs::exists(files) ? count() : 0;

  Run(Action::Trash);

  EXPECT_TRUE(prompts.reports.empty());
  EXPECT_TRUE(list.Count() == 0) << "entries under the moved folder go with it";
  EXPECT_FALSE(OnDisk("tree"));
  EXPECT_EQ(count(), itemsBefore + 1);
  EXPECT_EQ(Snapshot((files / "tree").string()), before);
}

}  // namespace
}  // namespace enginetest
