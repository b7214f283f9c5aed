// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "fixtures/NoPermissionOverride.h"
#include "fixtures/ScratchMount.h"
#include "fixtures/TempTree.h"
#include "platform/FileSystem.h"

namespace {

using fixtures::TempTree;
using platform::FsError;

// Checks how folders are found, named, listed and compared, without deleting anything. Each test
// builds links, files and folders in a temporary tree and asks the service about them, mostly
// through tables of a path and its expected answer. Two views of a path are kept apart: GetFolder
// and the listing keep the path as text, tidied but with links unresolved, while the existence and
// sameness questions look at what the path leads to.
class FileSystemFolders : public ::testing::Test {
 protected:
  // Also checks that each child's path is the parent's path, one slash and the name, so "relative"
  // must be given without a trailing slash.
  std::vector<std::string> SubFolderNames(const std::string& relative) {
    std::vector<std::string> names;
    for (const platform::Folder& folder : fs->GetFolder(tree.Path(relative)).SubFolders()) {
      EXPECT_EQ(folder.Path(), tree.Path(relative) + "/" + folder.Name());
      names.push_back(folder.Name());
    }
    return names;
  }

  TempTree tree;
  std::unique_ptr<platform::FileSystem> fs = platform::CreateFileSystem();
};

TEST_F(FileSystemFolders, SubFoldersAreRealDirectoriesInByteOrderOfTheirNames) {
  for (const char* name : {"b", "a", "C", "ä", ".hidden", "a b", "10", "9"})
    tree.Dir(std::string("top/") + name);
  tree.File("top/file", 10);
  tree.Link("top/link-to-dir", "a");
  tree.Link("top/dangling", "nowhere");

  // Bytes are compared as unsigned values: "." (0x2E) comes before digits, "10" before "9" because
  // "1" is less than "9", capitals before small letters, "a" before the longer "a b", and "ä" last
  // since its UTF-8 form starts with 0xC3.
  const std::vector<std::string> expected = {".hidden", "10", "9", "C", "a", "a b", "b", "ä"};
  EXPECT_EQ(SubFolderNames("top"), expected);
  EXPECT_TRUE(SubFolderNames("top/a").empty());
}

TEST_F(FileSystemFolders, MountPointsBelowAreNoSubFolders) {
  SKIP_UNLESS_ROOT();
  for (const char* name : {"keep", "mnt", "bound"}) tree.Dir(std::string("top/") + name);
  fixtures::ScratchMount tmpfs(tree.Path("top/mnt"), "tmpfs", "size=1m");
  // The bound folder is on the same file system as "top", so its device number does not give it
  // away as a mount.
  fixtures::ScratchMount bind(tree.Path("top/bound"), "bind", "", tree.Path("top/keep"));

  EXPECT_EQ(SubFolderNames("top"), std::vector<std::string>{"keep"});
}

TEST_F(FileSystemFolders, AnUnreadableFolderCannotBeEnumerated) {
  tree.Dir("top/locked/inner");
  fixtures::NoPermissionOverride noOverride;
  fixtures::ExpectPermissionsEnforced();
  // Mode 0 takes away the owner's read permission too; the listing must throw, not return an empty
  // list that looks like a folder without subfolders.
  tree.Chmod("top/locked", 0);
  try {
    fs->SubFolderPaths(tree.Path("top/locked"));
    ADD_FAILURE() << "no error";
  } catch (const FsError& error) {
    EXPECT_EQ(error.Path(), tree.Path("top/locked"));
    EXPECT_EQ(error.Code(), EACCES);
  }
}

TEST_F(FileSystemFolders, PathsAreTidiedButNotResolved) {
  tree.Dir("a/b");
  tree.Link("alias", "a/b");
  const struct {
    std::string given, path, name;
  } cases[] = {
      {tree.Path("a/b/"), tree.Path("a/b"), "b"},
      {tree.Root() + "//a//b//", tree.Path("a/b"), "b"},
      {tree.Path("alias"), tree.Path("alias"), "alias"},  // a link keeps its own path
      {"/", "/", "/"},
      {"//", "/", "/"},
  };
  for (const auto& c : cases) {
    platform::Folder folder = fs->GetFolder(c.given);
    EXPECT_EQ(folder.Path(), c.path) << c.given;
    EXPECT_EQ(folder.Name(), c.name) << c.given;
  }
}

TEST_F(FileSystemFolders, GetFolderFailsWhereThereIsNoFolder) {
  tree.File("file", 1);
  // "file/x" gives ENOTDIR, not ENOENT, because the lookup already stops at "file", which cannot
  // hold entries.
  const std::pair<std::string, int> cases[] = {
      {tree.Path("missing"), ENOENT}, {tree.Path("file"), ENOTDIR}, {tree.Path("file/x"), ENOTDIR}};
  for (const auto& [path, code] : cases) {
    try {
      fs->GetFolder(path);
      ADD_FAILURE() << path;
    } catch (const FsError& error) {
      EXPECT_EQ(error.Path(), path);
      EXPECT_EQ(error.Code(), code) << path;
      EXPECT_FALSE(error.Reason().empty());
    }
  }
}

TEST_F(FileSystemFolders, ExistenceFollowsLinks) {
  tree.Dir("dir");
  tree.File("file", 3);
  tree.Link("link-dir", "dir");
  tree.Link("link-file", "file");
  tree.Link("dangling", "nowhere");
  // A link counts as what it leads to, so a dangling one is neither folder nor file. /dev/null
  // exists but is a device, so it is neither as well.
  const struct {
    std::string path;
    bool folder, file;
  } cases[] = {
      {tree.Path("dir"), true, false},       {tree.Path("dir/"), true, false},
      {tree.Path("link-dir"), true, false},  {tree.Path("file"), false, true},
      {tree.Path("link-file"), false, true}, {tree.Path("dangling"), false, false},
      {tree.Path("missing"), false, false},  {"", false, false},
      {"/dev/null", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fs->FolderExists(c.path), c.folder) << c.path;
    EXPECT_EQ(fs->FileExists(c.path), c.file) << c.path;
  }
}

TEST_F(FileSystemFolders, SameFolderComparesTheFolderOnDisk) {
  tree.Dir("a/b");
  tree.Dir("c");
  tree.Link("alias", "a");
  const std::string a = tree.Path("a");
  // Here "." and ".." are resolved, unlike in DeleteFolder, which refuses such paths: a/b/.. leads
  // back to "a" and so is the same folder.
  const struct {
    std::string other;
    bool same;
  } cases[] = {
      {a + "/", true},
      {tree.Root() + "//a/.", true},
      {tree.Path("a/b/.."), true},
      {tree.Path("alias"), true},
      {tree.Path("c"), false},
      {tree.Path("a/b"), false},
      {tree.Path("missing"), false},
  };
  for (const auto& c : cases) EXPECT_EQ(fs->SameFolder(a, c.other), c.same) << c.other;
  // Equal text is not enough: a folder that does not exist is not even the same as itself.
  EXPECT_FALSE(fs->SameFolder(tree.Path("missing"), tree.Path("missing")));
}

}  // namespace
