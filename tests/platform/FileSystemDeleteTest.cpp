// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "DeletionOutcome.h"
#include "fixtures/NoPermissionOverride.h"
#include "fixtures/ScratchMount.h"
#include "fixtures/TempTree.h"
#include "platform/FileSystem.h"

namespace {

using fixtures::TempTree;
using platform::FsError;

using platformtest::Describe;
using platformtest::Exists;

// Builds small trees on disk, hands one path to DeleteFolder, then checks both the list of errors
// it returns and what is left on disk. An empty list means nothing was left over; otherwise an
// entry carries the path that stayed, with a code or a reason. Tests about permissions lay out the
// tree and set its modes first, and only then give up root's override for the deletion. Guards and
// mounts are locals of a test body, so they end before the fixture's tree is destroyed.
class FileSystemDelete : public ::testing::Test {
 protected:
  TempTree tree;
  std::unique_ptr<platform::FileSystem> fs = platform::CreateFileSystem();
};

// As root the permission bits would not matter; without the override they do, as for any user.
TEST_F(FileSystemDelete, ReadOnlyAndLockedContentGoesToo) {
  tree.File("victim/readonly-file", 10);
  tree.File("victim/ro-dir/file", 10);
  tree.File("victim/owner-only-ro/file", 10);
  tree.File("victim/locked/deeper/file", 10);
  tree.File("victim/list-only/file", 10);
  tree.File("victim/search-only/file", 10);
  tree.Chmod("victim/readonly-file", 0444);
  tree.Chmod("victim/ro-dir/file", 0444);
  tree.Chmod("victim/ro-dir", 0555);
  tree.Chmod("victim/owner-only-ro", 0500);
  // The inner folder is locked before the outer one: with "locked" already at mode 0, a user
  // without root's override could no longer reach "deeper" by its path.
  tree.Chmod("victim/locked/deeper", 0);
  tree.Chmod("victim/locked", 0);
  tree.Chmod("victim/list-only", 0444);
  tree.Chmod("victim/search-only", 0111);
  tree.Chmod("victim", 0555);

  fixtures::NoPermissionOverride noOverride;
  fixtures::ExpectPermissionsEnforced();
  std::vector<FsError> errors = fs->DeleteFolder(tree.Path("victim"));
  EXPECT_TRUE(errors.empty()) << Describe(errors);
  EXPECT_FALSE(Exists(tree.Path("victim")));
}

// Removing an entry takes write and search permission on its parent, not read, so a deletion that
// had to list the parent first would fail here for no reason.
TEST_F(FileSystemDelete, AParentThatCannotBeListedIsNoObstacle) {
  tree.File("parent/victim/file", 1);
  tree.Chmod("parent", 0311);  // write and search, no read
  fixtures::NoPermissionOverride noOverride;
  fixtures::ExpectPermissionsEnforced();
  std::vector<FsError> errors = fs->DeleteFolder(tree.Path("parent/victim"));
  EXPECT_TRUE(errors.empty()) << Describe(errors);
  EXPECT_FALSE(Exists(tree.Path("parent/victim")));
}

TEST_F(FileSystemDelete, LinksAreRemovedAndTheirTargetsLeftAlone) {
  tree.File("outside/keep", 1234);
  tree.File("outside/sub/keep", 10);
  tree.File("victim/own", 5);
  tree.Link("victim/to-dir", tree.Path("outside"));
  tree.Link("victim/to-file", tree.Path("outside/keep"));
  // From victim/sub this leads to the root of the whole tree, so a walk that followed it would
  // reach "outside" and come back to "victim" itself.
  tree.Link("victim/sub/to-parent", "../..");
  tree.Link("victim/dangling", "nowhere");

  std::vector<FsError> errors = fs->DeleteFolder(tree.Path("victim"));
  EXPECT_TRUE(errors.empty()) << Describe(errors);
  EXPECT_FALSE(Exists(tree.Path("victim")));
  // The exact size shows that the target of to-file was not truncated either, which a check for
  // existence alone would miss.
  EXPECT_EQ(std::filesystem::file_size(tree.Path("outside/keep")), 1234u);
  EXPECT_TRUE(Exists(tree.Path("outside/sub/keep")));
}

TEST_F(FileSystemDelete, AFolderNamedThroughALinkLosesTheLinkOnly) {
  tree.File("real/keep", 1);
  tree.Link("alias", "real");
  ASSERT_TRUE(fs->FolderExists(tree.Path("alias")));
  // With a trailing slash, path lookup goes through the link to the folder behind it. The slash
  // has to be dropped before the link is examined, or "real" would be taken for the folder to
  // delete.
  std::vector<FsError> errors = fs->DeleteFolder(tree.Path("alias/"));
  EXPECT_TRUE(errors.empty()) << Describe(errors);
  EXPECT_FALSE(Exists(tree.Path("alias")));
  EXPECT_TRUE(Exists(tree.Path("real/keep")));
}

TEST_F(FileSystemDelete, AMountInsideIsNotCrossedAndStaysWithItsParents) {
  SKIP_UNLESS_ROOT();
  tree.File("victim/gone", 1);
  tree.File("victim/other/gone", 1);
  tree.Dir("victim/sub/mnt");
  tree.Dir("victim/sub/bound");
  tree.File("victim/sub/gone-too", 1);
  tree.Dir("victim/locked-mnt");
  tree.File("bind-source/keep", 1);
  fixtures::ScratchMount tmpfs(tree.Path("victim/sub/mnt"), "tmpfs", "size=1m");
  // Written after the mount so that it lands on the tmpfs; made earlier, it would lie hidden
  // beneath it.
  tree.File("victim/sub/mnt/keep", 100);
  // The source lies in the same tree, so this mount has the same device number as "victim".
  // Comparing device numbers would find the two tmpfs mounts but not this one.
  fixtures::ScratchMount bind(tree.Path("victim/sub/bound"), "bind", "", tree.Path("bind-source"));
  // A mount whose root nobody may enter: unlocking it would already change another file system.
  fixtures::ScratchMount locked(tree.Path("victim/locked-mnt"), "tmpfs", "size=1m,mode=000");

  std::vector<FsError> errors;
  {
    // The inner scope gives the override back before the results are examined and the mounts are
    // taken down.
    fixtures::NoPermissionOverride noOverride;
    fixtures::ExpectPermissionsEnforced();
    errors = fs->DeleteFolder(tree.Path("victim"));
  }
  // One error for each mount. "victim" and "victim/sub" stay too, because they still hold mounts,
  // but add no errors of their own, so the count is 3 and not 5.
  ASSERT_EQ(errors.size(), 3u) << Describe(errors);
  for (const FsError& error : errors) {
    EXPECT_TRUE(error.Path() == tree.Path("victim/sub/mnt") ||
                error.Path() == tree.Path("victim/sub/bound") ||
                error.Path() == tree.Path("victim/locked-mnt"))
        << error.Path();
    EXPECT_NE(error.Reason().find("マウント"), std::string::npos) << error.Reason();
  }
  struct stat st {};
  ASSERT_EQ(::stat(tree.Path("victim/locked-mnt").c_str(), &st), 0);
  // The mask drops the file type and keeps the permission bits; they must still be the 000 given
  // at mounting.
  EXPECT_EQ(st.st_mode & 07777, 0u);
  EXPECT_TRUE(Exists(tree.Path("victim/sub/mnt/keep")));
  EXPECT_TRUE(Exists(tree.Path("bind-source/keep")));
  EXPECT_TRUE(Exists(tree.Path("victim/sub/bound/keep")));
  EXPECT_FALSE(Exists(tree.Path("victim/gone")));
  EXPECT_FALSE(Exists(tree.Path("victim/other")));
  EXPECT_FALSE(Exists(tree.Path("victim/sub/gone-too")));
}

TEST_F(FileSystemDelete, AFolderThatCannotBeRemovedIsReportedAndKeepsItsContent) {
  tree.File("parent/victim/file", 10);
  // Without write permission here "victim" cannot be unlinked, although its own content could be.
  // The deletion has to find this out before it empties the folder.
  tree.Chmod("parent", 0555);
  fixtures::NoPermissionOverride noOverride;
  fixtures::ExpectPermissionsEnforced();

  std::vector<FsError> errors = fs->DeleteFolder(tree.Path("parent/victim"));
  ASSERT_EQ(errors.size(), 1u) << Describe(errors);
  EXPECT_EQ(errors[0].Path(), tree.Path("parent/victim"));
  EXPECT_EQ(errors[0].Code(), EACCES);
  EXPECT_TRUE(Exists(tree.Path("parent/victim/file")));
}

TEST_F(FileSystemDelete, WhatCannotBeDeletedInsideIsReportedAndTheRestGoes) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a folder to another user needs root";
  tree.File("victim/theirs/file", 10);
  tree.File("victim/mine/file", 10);
  // Mode 0555 lets the folder be listed but nothing in it be removed, and since it belongs to
  // another user after the chown, the deletion cannot unlock it as it does its own folders.
  tree.Chmod("victim/theirs", 0555);
  ASSERT_EQ(::chown(tree.Path("victim/theirs").c_str(), 65534, 65534), 0);
  fixtures::NoPermissionOverride noOverride;
  fixtures::ExpectPermissionsEnforced();

  std::vector<FsError> errors = fs->DeleteFolder(tree.Path("victim"));
  // Only the file is reported; "theirs" and "victim", which stay because of it, are not.
  ASSERT_EQ(errors.size(), 1u) << Describe(errors);
  EXPECT_EQ(errors[0].Path(), tree.Path("victim/theirs/file"));
  EXPECT_EQ(errors[0].Code(), EACCES);
  EXPECT_TRUE(Exists(tree.Path("victim/theirs/file")));
  EXPECT_FALSE(Exists(tree.Path("victim/mine")));
}

TEST_F(FileSystemDelete, ADriveRootIsRefused) {
  std::vector<std::string> roots = {"/", "//"};
  // Held by pointer because the mount is optional and must outlast the block that makes it: the
  // loop below still needs it.
  std::unique_ptr<fixtures::ScratchMount> mount;
  if (fixtures::CanMount()) {
    tree.Dir("mnt");
    mount = std::make_unique<fixtures::ScratchMount>(tree.Path("mnt"), "tmpfs", "size=1m");
    tree.File("mnt/keep", 1);
    roots.push_back(tree.Path("mnt"));
    roots.push_back(tree.Path("mnt/"));
  }
  // The machine's real root is among these paths, so the refusal must come before anything is
  // removed.
  for (const std::string& root : roots) {
    std::vector<FsError> errors = fs->DeleteFolder(root);
    ASSERT_EQ(errors.size(), 1u) << root;
    EXPECT_NE(errors[0].Reason().find("ドライブ"), std::string::npos) << errors[0].Reason();
  }
  if (mount) {
    EXPECT_TRUE(Exists(tree.Path("mnt/keep")));
  }
}

TEST_F(FileSystemDelete, APathThatNamesNoFolderDeletesNothing) {
  EXPECT_TRUE(fs->DeleteFolder(tree.Path("missing")).empty());  // gone already: nothing left over
  tree.File("file", 1);
  tree.File("a/b/keep", 1);
  // Each pair holds the path to delete and a file that must survive. Resolved, "a/b/.." would mean
  // "a" and take a/b/keep with it; the error must repeat the path just as it was given.
  const std::pair<std::string, std::string> cases[] = {
      {tree.Path("file"), tree.Path("file")},  // a file is not a folder
      {tree.Path("a/b/.."), tree.Path("a/b/keep")},
  };
  for (const auto& [path, kept] : cases) {
    std::vector<FsError> errors = fs->DeleteFolder(path);
    ASSERT_EQ(errors.size(), 1u) << path;
    EXPECT_EQ(errors[0].Path(), path);
    EXPECT_TRUE(Exists(kept)) << kept;
  }
}

}  // namespace
