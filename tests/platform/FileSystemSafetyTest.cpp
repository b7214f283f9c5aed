// SPDX-License-Identifier: GPL-3.0-or-later
// What the file-system service must never do, whatever path or tree it is given: act on a
// path that is not a plain full path, run out of stack or descriptors in a deep tree, lose a
// folder whose path is longer than the system takes in one call, empty a folder it cannot
// then remove, or wrap a size round past 2^64. Real trees on disk.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "DeletionOutcome.h"
#include "fixtures/ScratchMount.h"
#include "fixtures/TempTree.h"
#include "platform/FileSystem.h"
#include "platform/os/posix/DirectoryStack.h"

namespace {

using fixtures::TempTree;
using platform::FsError;

using platformtest::Describe;
using platformtest::Exists;

// Restores the working folder when the test ends.
class WorkingFolder {
 public:
  explicit WorkingFolder(const std::string& path) : saved_(::open(".", O_RDONLY | O_DIRECTORY)) {
    if (::chdir(path.c_str()) != 0)
      throw std::runtime_error("chdir " + path + ": " + std::strerror(errno));
  }
  ~WorkingFolder() {
    if (saved_ >= 0 && ::fchdir(saved_) == 0) ::close(saved_);
  }

 private:
  int saved_;
};

// Builds `depth` nested folders named `name` below top without ever naming a whole path, so
// trees deeper or longer than the system's path limit can be made. Each level holds a file
// of `fileBytes`. Returns the deepest level's descriptor closed; throws on a failure.
void MakeNested(const std::string& top, int depth, const std::string& name,
                std::uint64_t fileBytes) {
  int fd = ::open(top.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) throw std::runtime_error("open " + top);
  for (int i = 0; i < depth; ++i) {
    if (fileBytes > 0) {
      int file = ::openat(fd, "f", O_WRONLY | O_CREAT, 0644);
      if (file < 0 || ::ftruncate(file, static_cast<off_t>(fileBytes)) != 0)
        throw std::runtime_error("file");
      ::close(file);
    }
    if (::mkdirat(fd, name.c_str(), 0755) != 0)
      throw std::runtime_error(std::string("mkdir: ") + std::strerror(errno));
    int next = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY);
    ::close(fd);
    if (next < 0) throw std::runtime_error(std::string("open: ") + std::strerror(errno));
    fd = next;
  }
  ::close(fd);
}

class FileSystemSafety : public ::testing::Test {
 protected:
  TempTree tree;
  std::unique_ptr<platform::FileSystem> fs = platform::CreateFileSystem();
};

// Relative paths and "." or ".." components name no folder and no drive, and the deleter
// refuses them itself: deleting "." once emptied the program's working folder.
TEST_F(FileSystemSafety, APathThatIsNoPlainFullPathIsNoFolderAndIsNeverDeleted) {
  tree.File("work/sub/keep", 3);
  tree.File("work/a/keep", 3);
  tree.File("work/b/keep", 3);
  WorkingFolder cwd(tree.Path("work"));
  const std::string cases[] = {
      ".",
      "./",
      "sub",
      "./sub",
      "a/../b",
      "..",
      tree.Path("work/."),
      tree.Path("work/./sub"),
      tree.Path("work/a/../b"),
      tree.Path("work/sub/.."),
      "/.",
  };
  for (const std::string& path : cases) {
    EXPECT_FALSE(fs->FolderExists(path)) << path;
    EXPECT_FALSE(fs->FolderPresent(path)) << path;
    EXPECT_FALSE(fs->DriveExists(path)) << path;
    EXPECT_THROW(fs->GetFolder(path), FsError) << path;
    EXPECT_THROW(fs->GetDrive(path), FsError) << path;
    std::vector<FsError> errors = fs->DeleteFolder(path);
    ASSERT_EQ(errors.size(), 1u) << path << "\n" << Describe(errors);
    EXPECT_EQ(errors[0].Path(), path);
    EXPECT_NE(errors[0].Reason().find("「.」"), std::string::npos) << errors[0].Reason();
  }
  for (const char* kept : {"work/sub/keep", "work/a/keep", "work/b/keep"})
    EXPECT_TRUE(Exists(tree.Path(kept))) << kept;
  // The same folders by their plain full paths are folders as ever.
  EXPECT_TRUE(fs->FolderExists(tree.Path("work/sub")));
  EXPECT_TRUE(fs->FolderExists(tree.Path("work//sub/")));
}

// 30,000 nested folders with at most 256 open files: summed and deleted, no crash (once a
// stack overflow), no running out of descriptors (once one per level).
TEST_F(FileSystemSafety, ATreeDeeperThanTheDescriptorLimitIsSummedAndDeleted) {
  constexpr int kDepth = 30000;
  const std::string top = tree.Dir("deep");
  MakeNested(top, kDepth, "d", 0);
  tree.File("deep/d/d/d/f", 7);

  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
  struct rlimit low = saved;
  low.rlim_cur = 256;
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
  double sum = -1, cachedSum = -1;
  std::vector<FsError> errors;
  try {
    sum = fs->FolderSize(top);
    {
      platform::SizeCacheScope cache(*fs);
      cachedSum = fs->FolderSize(top);
    }
    errors = fs->DeleteFolder(top);
  } catch (const std::exception& error) {
    ADD_FAILURE() << error.what();
  }
  ::setrlimit(RLIMIT_NOFILE, &saved);
  EXPECT_EQ(sum, 7);
  EXPECT_EQ(cachedSum, 7);
  EXPECT_TRUE(errors.empty()) << Describe(errors);
  EXPECT_FALSE(Exists(top));
}

// A folder 30 levels of 200-character names down (about 6,000 bytes of path, over the
// system's 4,096) is a folder like any other: found, sized, listed, changed and deleted.
TEST_F(FileSystemSafety, PathsLongerThanTheSystemLimitWork) {
  const std::string name(200, 'n');
  const std::string top = tree.Dir("long");
  MakeNested(top, 30, name, 5);
  std::string deepest = top;
  for (int i = 0; i < 30; ++i) deepest += "/" + name;
  ASSERT_GT(deepest.size(), 4096u);
  const std::string parent = deepest.substr(0, deepest.rfind('/'));

  EXPECT_TRUE(fs->FolderExists(deepest));
  EXPECT_TRUE(fs->FolderPresent(deepest));
  EXPECT_FALSE(fs->FolderPresent(deepest + "/missing"));
  EXPECT_TRUE(fs->SameFolder(deepest, deepest + "/"));
  platform::Folder folder = fs->GetFolder(deepest);
  EXPECT_EQ(folder.Name(), name);
  EXPECT_EQ(folder.Size(), 0);
  EXPECT_EQ(fs->GetFolder(parent).Size(), 5);
  EXPECT_EQ(fs->GetFolder(top).Size(), 150);
  {
    platform::SizeCacheScope cache(*fs);
    EXPECT_EQ(fs->GetFolder(parent).Size(), 5);
    ASSERT_EQ(fs->GetFolder(parent).SubFolders().size(), 1u);
  }
  ASSERT_EQ(fs->GetFolder(parent).SubFolders().size(), 1u);
  EXPECT_EQ(fs->GetFolder(parent).SubFolders()[0].Path(), deepest);

  EXPECT_EQ(folder.Attributes() & platform::kAttrReadOnly, 0);
  folder.SetAttributes(folder.Attributes() | platform::kAttrReadOnly | platform::kAttrSystem);
  EXPECT_EQ(folder.Attributes() & (platform::kAttrReadOnly | platform::kAttrSystem),
            platform::kAttrReadOnly | platform::kAttrSystem);
  folder.SetAttributes(folder.Attributes() & ~platform::kAttrReadOnly);
  EXPECT_EQ(folder.Attributes() & platform::kAttrReadOnly, 0);

  // A failure below a long path names the folder by its long path.
  const std::string ten = top + "/" + name + "/" + name + "/" + name;  // deleted in the middle
  std::vector<FsError> errors = fs->DeleteFolder(ten);
  EXPECT_TRUE(errors.empty()) << Describe(errors);
  EXPECT_FALSE(fs->FolderPresent(ten));
  EXPECT_FALSE(fs->FolderExists(deepest));
  EXPECT_TRUE(fs->FolderPresent(top + "/" + name + "/" + name));
  EXPECT_EQ(fs->GetFolder(top).Size(), 15);  // the files of the three levels left
}

// Runs work in a child process as the user uid (group gid), without any of root's powers.
// Returns what work returned, or why it could not run: a test that could not take the
// user's place fails instead of passing as root.
std::string RunAsUser(uid_t uid, gid_t gid, const std::function<std::string()>& work) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return "pipe failed";
  pid_t child = ::fork();
  if (child < 0) return "fork failed";
  if (child == 0) {
    ::close(pipeFds[0]);
    std::string result;
    if (::setgroups(0, nullptr) != 0 || ::setresgid(gid, gid, gid) != 0 ||
        ::setresuid(uid, uid, uid) != 0 || ::geteuid() != uid) {
      result = "could not become the test user";
    } else {
      try {
        result = work();
      } catch (const std::exception& error) {
        result = std::string("exception: ") + error.what();
      }
    }
    ssize_t ignored = ::write(pipeFds[1], result.data(), result.size());
    (void)ignored;
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  std::string result;
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
    result.append(buffer, static_cast<std::size_t>(n));
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status)) return "the child process ended abnormally";
  return result;
}

constexpr uid_t kOwner = 61001;  // owns the trees below
constexpr uid_t kOther = 61002;  // owns the sticky folder
constexpr uid_t kThird = 61003;  // owns a folder in it

void Chown(const std::string& path, uid_t uid) {
  if (::lchown(path.c_str(), uid, uid) != 0) throw std::runtime_error("chown " + path);
}

// Modes that stop a walk, nested in each other, are all deleted by their owner (not root):
// once a folder that could be read but not searched was left half-deleted.
TEST_F(FileSystemSafety, ItsOwnerDeletesFoldersOfEveryLockedMode) {
  if (::geteuid() != 0) GTEST_SKIP() << "taking a test user's place needs root";
  const std::string home = tree.Dir("home");
  tree.File("home/victim/a/b/c/d/file", 4);
  for (const char* rel : {"home/victim", "home/victim/a", "home/victim/a/b", "home/victim/a/b/c"}) {
    tree.File(std::string(rel) + "/file", 1);
  }
  tree.Dir("home/victim/a/b/c/d/only-sub/deeper");
  for (const char* rel :
       {"home", "home/victim", "home/victim/a", "home/victim/a/b", "home/victim/a/b/c",
        "home/victim/a/b/c/d", "home/victim/a/b/c/d/only-sub",
        "home/victim/a/b/c/d/only-sub/deeper", "home/victim/file", "home/victim/a/file",
        "home/victim/a/b/file", "home/victim/a/b/c/file", "home/victim/a/b/c/d/file"}) {
    Chown(tree.Path(rel), kOwner);
  }
  ::chmod(tree.Root().c_str(), 0755);
  // Innermost first, so that root can still reach each folder to set its mode.
  tree.Chmod("home/victim/a/b/c/d/only-sub", 0444);  // readable only, holding only a subfolder
  tree.Chmod("home/victim/a/b/c/d", 0600);
  tree.Chmod("home/victim/a/b/c", 0555);
  tree.Chmod("home/victim/a/b", 0444);
  tree.Chmod("home/victim/a", 0111);
  tree.Chmod("home/victim", 0000);

  const std::string victim = tree.Path("home/victim");
  std::string result = RunAsUser(kOwner, kOwner, [&] {
    // The user cannot read its own locked folder: permissions are enforced.
    if (::open(victim.c_str(), O_RDONLY | O_DIRECTORY) >= 0)
      return std::string("permissions not enforced");
    return Describe(platform::CreateFileSystem()->DeleteFolder(victim));
  });
  EXPECT_EQ(result, "");
  EXPECT_FALSE(Exists(victim));
  EXPECT_TRUE(Exists(home));
}

// Under a sticky folder (1777) only the owner of an entry or of the folder may remove the
// entry: a folder of another user there is left whole, content included, and reported;
// never emptied first.
TEST_F(FileSystemSafety, AFolderThatCannotBeRemovedUnderAStickyParentIsLeftWhole) {
  if (::geteuid() != 0) GTEST_SKIP() << "taking a test user's place needs root";
  ::chmod(tree.Root().c_str(), 0755);
  struct Case {
    std::string sticky;  // the sticky folder, owned by kOther
    std::string chosen;  // what kOwner deletes
  };
  tree.File("shared/theirs/file", 3);
  tree.File("home/mine/shared/theirs/file", 3);
  tree.File("home/mine/own-file", 1);
  const Case cases[] = {
      {tree.Path("shared"), tree.Path("shared/theirs")},        // the chosen folder itself
      {tree.Path("home/mine/shared"), tree.Path("home/mine")},  // a folder inside the chosen one
  };
  for (const char* rel : {"home", "home/mine", "home/mine/own-file"}) Chown(tree.Path(rel), kOwner);
  for (const Case& c : cases) {
    Chown(c.sticky, kOther);
    ASSERT_EQ(::chmod(c.sticky.c_str(), 01777), 0);
    Chown(c.sticky + "/theirs", kThird);
    Chown(c.sticky + "/theirs/file", kThird);
    ASSERT_EQ(::chmod((c.sticky + "/theirs").c_str(), 0777), 0);
    ASSERT_EQ(::chmod((c.sticky + "/theirs/file").c_str(), 0666), 0);
  }
  for (const Case& c : cases) {
    std::string result = RunAsUser(kOwner, kOwner, [&] {
      std::vector<FsError> errors = platform::CreateFileSystem()->DeleteFolder(c.chosen);
      if (errors.size() != 1) return "expected one failure:\n" + Describe(errors);
      if (errors[0].Path() != c.sticky + "/theirs") return "wrong folder: " + errors[0].Path();
      if (errors[0].Reason().find("スティッキー") == std::string::npos)
        return "wrong reason: " + errors[0].Reason();
      return std::string();
    });
    EXPECT_EQ(result, "") << c.chosen;
    EXPECT_TRUE(Exists(c.sticky + "/theirs/file")) << c.chosen;
  }
  EXPECT_FALSE(Exists(tree.Path("home/mine/own-file")));  // what could go went
  EXPECT_TRUE(Exists(tree.Path("home/mine/shared")));     // with what is left inside
}

// Three sparse files of 2^63-1 bytes: the folder's sum stops at the largest 64-bit value in
// both sums, instead of wrapping round to about 2^63.
TEST_F(FileSystemSafety, ASumNeverWrapsPast64Bits) {
  SKIP_UNLESS_ROOT();
  const std::string point = tree.Dir("mnt");
  fixtures::ScratchMount mount(point, "tmpfs");
  const std::string folder = point + "/huge";
  ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
  for (const char* name : {"a", "b", "c"}) {
    int fd = ::open((folder + "/" + name).c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, INT64_MAX), 0) << std::strerror(errno);
    ::close(fd);
  }
  const double most = static_cast<double>(UINT64_MAX);
  EXPECT_EQ(fs->GetFolder(folder).Size(), most);
  EXPECT_EQ(fs->GetFolder(point).Size(), most);
  platform::SizeCacheScope cache(*fs);
  EXPECT_EQ(fs->GetFolder(point).Size(), most);
  EXPECT_EQ(fs->GetFolder(folder).Size(), most);
}

// The mount table is kept between questions and read again only when the kernel says it
// changed: a mount that comes or goes is seen at the next question all the same.
TEST_F(FileSystemSafety, AMountThatComesOrGoesIsSeenAtOnce) {
  SKIP_UNLESS_ROOT();
  const std::string point = tree.Dir("mnt");
  EXPECT_FALSE(fs->DriveExists(point));
  {
    fixtures::ScratchMount mount(point, "tmpfs");
    EXPECT_TRUE(fs->DriveExists(point));
    EXPECT_TRUE(fs->DriveExists(point));
  }
  EXPECT_FALSE(fs->DriveExists(point));
}

}  // namespace

namespace {

// Climbing back in a walk that keeps few directories open: the directory reached must be the
// one that was entered, also when the folder being left was moved away meanwhile; when the
// one above can be found neither as ".." nor by its name (it was replaced), the climb fails
// instead of going on somewhere else.
TEST(DirectoryStack, ClimbsBackToTheVeryDirectoryItEntered) {
  TempTree tree;
  tree.Dir("top/a/b/c");
  tree.Dir("elsewhere");
  using Stack = platform::posix::DirectoryStack<int>;
  auto enter = [](Stack& stack, const char* name) {
    platform::posix::UniqueFd fd(
        ::openat(stack.Deepest().Fd(), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW));
    struct stat st {};
    EXPECT_EQ(::fstat(fd.Get(), &st), 0);
    stack.Push(std::move(fd), name, st.st_dev, st.st_ino);
  };
  auto identity = [](int fd) {
    struct stat st {};
    ::fstat(fd, &st);
    return st.st_ino;
  };
  struct stat b {};
  ASSERT_EQ(::stat(tree.Path("top/a/b").c_str(), &b), 0);

  for (bool replaceB : {false, true}) {
    SCOPED_TRACE(replaceB ? "b replaced" : "c moved away");
    platform::posix::UniqueFd top(::open(tree.Path("top").c_str(), O_RDONLY | O_DIRECTORY));
    struct stat st {};
    ASSERT_EQ(::fstat(top.Get(), &st), 0);
    Stack stack(2);  // the top and the deepest directory only
    stack.PushTop(top.Get(), st.st_dev, st.st_ino);
    enter(stack, "a");
    enter(stack, "b");
    enter(stack, "c");
    ASSERT_FALSE(stack.At(2).Open());  // b was closed to stay within the limit
    Stack::Frame left;
    if (!replaceB) {
      ASSERT_EQ(::rename(tree.Path("top/a/b/c").c_str(), tree.Path("elsewhere/c").c_str()), 0);
      EXPECT_EQ(stack.Pop(left), 0);  // ".." of c is now "elsewhere": found again by name
      ASSERT_TRUE(stack.Deepest().Open());
      EXPECT_EQ(identity(stack.Deepest().Fd()), b.st_ino);
      ASSERT_EQ(::rename(tree.Path("elsewhere/c").c_str(), tree.Path("top/a/b/c").c_str()), 0);
    } else {
      ASSERT_EQ(::rename(tree.Path("top/a/b/c").c_str(), tree.Path("elsewhere/c2").c_str()), 0);
      ASSERT_EQ(::rename(tree.Path("top/a/b").c_str(), tree.Path("elsewhere/b").c_str()), 0);
      tree.Dir("top/a/b");
      EXPECT_EQ(stack.Pop(left), ESTALE);
    }
  }
}

}  // namespace

namespace {

// A deletion looks for an entry's folder and opens it as listed in one step: it must answer as
// FolderPresent followed by OpenListed do, for what is at the path now and above it, the
// failures of each kept apart (the presence's thrown, the open's kept for later).
TEST(FindListed, AnswersAsThePresenceAndTheOpenDo) {
  TempTree tree;
  std::unique_ptr<platform::FileSystem> fs = platform::CreateFileSystem();
  struct Case {
    const char* name;
    std::function<void(TempTree&)> change;  // after the identity was taken
  };
  const Case cases[] = {
      {"same", [](TempTree&) {}},
      {"gone", [](TempTree& t) { ::rmdir(t.Path("c/gone").c_str()); }},
      {"file",
       [](TempTree& t) {
         ::rmdir(t.Path("c/file").c_str());
         t.File("c/file", 1);
       }},
      {"other-folder",
       [](TempTree& t) {
         ::rename(t.Path("c/other-folder").c_str(), t.Path("moved").c_str());
         t.Dir("c/other-folder");
       }},
      {"link-to-folder",
       [](TempTree& t) {
         ::rmdir(t.Path("c/link-to-folder").c_str());
         t.Link("c/link-to-folder", t.Path("elsewhere"));
       }},
      {"link-to-nothing",
       [](TempTree& t) {
         ::rmdir(t.Path("c/link-to-nothing").c_str());
         t.Link("c/link-to-nothing", t.Path("nothing"));
       }},
      {"parent-is-a-file",
       [](TempTree& t) {
         ::rmdir(t.Path("p/parent-is-a-file").c_str());
         ::rmdir(t.Path("p").c_str());
         t.File("p", 1);
       }},
  };
  tree.Dir("elsewhere");
  for (const Case& c : cases) {
    const std::string rel = std::string(c.name) == "parent-is-a-file" ? "p/" + std::string(c.name)
                                                                      : "c/" + std::string(c.name);
    const std::string path = tree.Dir(rel);
    const platform::FolderIdentity listed = fs->ListedIdentityOf(path);
    c.change(tree);

    auto failureOf = [](const std::function<void()>& work) {
      try {
        work();
      } catch (const FsError& error) {
        return std::to_string(error.Code()) + " " + error.Path() + " " + error.Reason();
      }
      return std::string();
    };
    bool present = false;
    const std::string presentFailure = failureOf([&] { present = fs->FolderPresent(path); });
    const std::string openFailure =
        present ? failureOf([&] { fs->OpenListed(path, listed); }) : std::string();

    platform::FileSystem::PresentListed found;
    EXPECT_EQ(failureOf([&] { found = fs->FindListed(path, listed); }), presentFailure) << c.name;
    EXPECT_EQ(found.present, present) << c.name;
    EXPECT_EQ(found.folder != nullptr, present && openFailure.empty()) << c.name;
    EXPECT_EQ(failureOf([&] {
                if (found.openFailure) std::rethrow_exception(found.openFailure);
              }),
              openFailure)
        << c.name;
  }
}

}  // namespace
