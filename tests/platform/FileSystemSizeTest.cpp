// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "fixtures/NoPermissionOverride.h"
#include "fixtures/ScratchMount.h"
#include "fixtures/TempTree.h"
#include "platform/FileSystem.h"
#include "platform/text/SystemErrorText.h"

namespace {

using fixtures::TempTree;
using platform::FsError;

// a/            100 + 2000 + 30000 bytes in files, plus links that must not count
//   f1                100
//   zero              0
//   sub/f2            2000
//   sub/deeper/f3     30000
//   sub/up            link to ".." (a loop)
//   empty/
//   big               link to a 1 MiB file outside a
//   out               link to a folder outside a
//   dangling          link to nothing
class FileSystemSize : public ::testing::Test {
 protected:
  void SetUp() override {
    tree.File("outside/big", 1 << 20);
    tree.File("outside/more", 777);
    tree.File("a/f1", 100);
    tree.File("a/zero", 0);
    tree.File("a/sub/f2", 2000);
    tree.File("a/sub/deeper/f3", 30000);
    tree.Link("a/sub/up", "..");
    tree.Dir("a/empty");
    tree.Link("a/big", tree.Path("outside/big"));
    tree.Link("a/out", "../outside");
    tree.Link("a/dangling", "nowhere");
  }

  TempTree tree;
  std::unique_ptr<platform::FileSystem> fs = platform::CreateFileSystem();
};

TEST_F(FileSystemSize, SumsRegularFilesBelowWithoutFollowingLinks) {
  const std::pair<const char*, double> cases[] = {
      {"a", 32100},
      {"a/sub", 32000},
      {"a/sub/deeper", 30000},
      {"a/empty", 0},
  };
  for (const auto& [folder, size] : cases) {
    EXPECT_EQ(fs->GetFolder(tree.Path(folder)).Size(), size) << folder;
  }
}

TEST_F(FileSystemSize, TheFolderItselfMayBeNamedThroughALinkOrWithATrailingSeparator) {
  tree.Link("alias", "a");
  EXPECT_EQ(fs->GetFolder(tree.Path("alias")).Size(), 32100);
  EXPECT_EQ(fs->FolderSize(tree.Path("a/")), 32100);
}

TEST_F(FileSystemSize, OtherMountsBelowAreNotCounted) {
  SKIP_UNLESS_ROOT();
  tree.Dir("a/mnt");
  tree.Dir("a/bound");
  fixtures::ScratchMount tmpfs(tree.Path("a/mnt"), "tmpfs", "size=1m");
  tree.File("a/mnt/inside", 5000);
  // A bind mount keeps the device number of its parent: only the mount-root flag tells it.
  fixtures::ScratchMount bind(tree.Path("a/bound"), "bind", "", tree.Path("a/sub"));

  EXPECT_EQ(fs->FolderSize(tree.Path("a")), 32100);
  EXPECT_EQ(fs->FolderSize(tree.Path("a/mnt")), 5000);  // the mount on its own
}

TEST_F(FileSystemSize, AnUnreadableFolderBelowFailsNamingItAndTheReason) {
  // Mode 0: the folder cannot be opened. Mode 0444: it can be listed, but its entries
  // cannot be examined.
  const std::pair<const char*, unsigned> cases[] = {{"a/sub/deeper", 0}, {"a/sub/deeper", 0444}};
  fixtures::NoPermissionOverride noOverride;
  fixtures::ExpectPermissionsEnforced();
  for (const auto& [folder, mode] : cases) {
    SCOPED_TRACE(mode);
    tree.Chmod(folder, mode);
    try {
      fs->FolderSize(tree.Path("a"));
      ADD_FAILURE() << "no error";
    } catch (const FsError& error) {
      EXPECT_EQ(error.Path(), tree.Path(folder));
      EXPECT_EQ(error.Code(), EACCES);
      EXPECT_EQ(error.Reason(), platform::SystemErrorReason(EACCES));
    }
    tree.Chmod(folder, 0755);
  }
}

TEST_F(FileSystemSize, ASizeOfNoFolderIsAnError) {
  const std::pair<const char*, int> cases[] = {{"missing", ENOENT}, {"a/f1", ENOTDIR}};
  for (const auto& [path, code] : cases) {
    try {
      fs->FolderSize(tree.Path(path));
      ADD_FAILURE() << path;
    } catch (const FsError& error) {
      EXPECT_EQ(error.Code(), code) << path;
      EXPECT_EQ(error.Path(), tree.Path(path));
    }
  }
}

}  // namespace
