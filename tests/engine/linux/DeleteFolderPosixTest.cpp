// SPDX-License-Identifier: GPL-3.0-or-later
// Linux only: deleting through the engine where the tree holds symbolic links (removed as
// names; under Wine a link cannot be removed without touching its target, see
// platform/FileSystemTreeTest.cpp), mounted file systems, and folders the user may not empty.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/DeleteFolderFixture.h"
#include "fixtures/NoPermissionOverride.h"
#include "fixtures/ScratchMount.h"

namespace enginetest {
namespace {

namespace stdfs = std::filesystem;
using R = Reply;

// A link inside a deleted folder is removed itself; the folder it points at stays whole.
TEST_F(DeleteFolderTest, LinkToAnOutsideFolderIsNotFollowed) {
  tree.File("outside/keep.txt", 5);
  tree.File("outside/inner/keep2.txt", 7);
  tree.File("A/own.txt", 3);
  tree.Link("A/to-outside", tree.Path("outside"));
  tree.Link("A/to-file", tree.Path("outside/keep.txt"));
  Entry("A", true);
  Entry("outside", false);
  prompts.confirmReplies = {R::Yes};

  view.DeleteFolder();

  EXPECT_FALSE(OnDisk("A"));
  EXPECT_TRUE(OnDisk("outside/keep.txt"));
  EXPECT_TRUE(OnDisk("outside/inner/keep2.txt"));
  EXPECT_EQ(stdfs::file_size(tree.Path("outside/inner/keep2.txt")), 7u);
  EXPECT_EQ(Entries(), std::vector<std::string>{"outside"});
  EXPECT_TRUE(prompts.reports.empty());
}

// A drive's entry (the root of a mounted file system) is never deleted, nor is a file system
// mounted inside a deleted folder entered: both are told, the rest is deleted.
TEST_F(DeleteFolderTest, DrivesAndMountedFileSystemsAreNotDeleted) {
  SKIP_UNLESS_ROOT();
  tree.Dir("A/mnt");
  tree.File("A/own.txt", 3);
  tree.Dir("D");
  fixtures::ScratchMount inA(tree.Path("A/mnt"), "tmpfs", "size=1m");
  fixtures::ScratchMount drive(tree.Path("D"), "tmpfs", "size=1m");
  tree.File("A/mnt/on-tmpfs.txt", 11);
  tree.File("D/drive-file.txt", 13);
  tree.Dir("B");
  ASSERT_TRUE(fs->DriveExists(tree.Path("D")));

  Entry("D", true);
  Entry("A", true);
  Entry("B", true);
  prompts.confirmReplies = {R::Yes};

  view.DeleteFolder();

  EXPECT_FALSE(OnDisk("B"));
  EXPECT_FALSE(OnDisk("A/own.txt"));
  EXPECT_EQ(stdfs::file_size(tree.Path("A/mnt/on-tmpfs.txt")), 11u);
  EXPECT_EQ(stdfs::file_size(tree.Path("D/drive-file.txt")), 13u);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"D*", "A*"}));
  EXPECT_EQ(applied, 1);

  ASSERT_EQ(prompts.reports.size(), 1u);
  EXPECT_EQ(prompts.reportedOperations[0], engine::FailedOperation::Delete);
  const auto& failures = prompts.reports[0];
  // Last position first: A, then D.
  ASSERT_GE(failures.size(), 2u);
  EXPECT_EQ(Rel(failures.front().folder), "A");
  EXPECT_EQ(Rel(failures.back().folder), "D");
  EXPECT_EQ(Rel(failures.back().path), "D");
  bool mountNamed = false;
  for (const auto& failure : failures) {
    EXPECT_FALSE(failure.reason.empty());
    if (Rel(failure.path) == "A/mnt") mountNamed = true;
  }
  EXPECT_TRUE(mountNamed) << "the mount point inside A is named";
}

// A folder that cannot be deleted does not stop the walk: the others go, and one report names
// it with the system's reason.
TEST_F(DeleteFolderTest, FolderThatCannotBeDeletedIsReportedAndTheRestGo) {
  tree.File("locked/X/file.txt", 4);
  tree.File("Y/file.txt", 4);
  tree.Dir("Z");
  tree.Chmod("locked", 0555);  // its entries cannot be removed
  Entry("Y", true);
  Entry("locked/X", true);
  Entry("Z", true);
  prompts.confirmReplies = {R::Yes};

  {
    fixtures::NoPermissionOverride asUser;
    fixtures::ExpectPermissionsEnforced();
    view.DeleteFolder();
  }

  EXPECT_FALSE(OnDisk("Y"));
  EXPECT_FALSE(OnDisk("Z"));
  EXPECT_TRUE(OnDisk("locked/X"));
  EXPECT_EQ(Entries(), std::vector<std::string>{"locked/X*"});
  EXPECT_EQ(applied, 1);
  ASSERT_EQ(prompts.reports.size(), 1u);
  const auto& failures = prompts.reports[0];
  ASSERT_FALSE(failures.empty());
  for (const auto& failure : failures) {
    EXPECT_EQ(Rel(failure.folder), "locked/X");
    EXPECT_FALSE(failure.reason.empty());
  }
  const std::string text = engine::FailureReportText(engine::FailedOperation::Delete, failures);
  EXPECT_NE(text.find(tree.Path("locked/X")), std::string::npos) << text;
  EXPECT_NE(text.find(failures[0].reason), std::string::npos) << text;
}

}  // namespace
}  // namespace enginetest
