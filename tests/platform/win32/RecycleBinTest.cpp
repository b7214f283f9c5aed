// SPDX-License-Identifier: GPL-3.0-or-later
// Windows only: moving a folder to the Recycle Bin through the shell. Under Wine the Recycle
// Bin is the freedesktop.org trash of $XDG_DATA_HOME (the test runner gives every test
// process its own), so the folder is looked for there from the Linux side.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "fixtures/TempTree.h"
#include "fixtures/win32/WineHost.h"
#include "platform/FileSystem.h"
#include "platform/FolderTrash.h"

namespace {

class RecycleBin : public ::testing::Test {
 protected:
  fixtures::TempTree tree;
  std::unique_ptr<platform::FileSystem> fs = platform::CreateFileSystem();
  std::unique_ptr<platform::FolderTrash> trash = platform::CreateFolderTrash();
};

TEST_F(RecycleBin, AFolderGoesToTheRecycleBinWithEverythingInIt) {
  tree.File("R/inner/f", 5);
  tree.Dir("other");
  // Only as what was listed: the folder that took another's place is refused.
  EXPECT_THROW(trash->MoveToTrash(tree.Path("R"), fs->ListedIdentityOf(tree.Path("other"))),
               platform::FsError);
  EXPECT_THROW(trash->MoveToTrash(tree.Path("R"), {}), platform::FsError);
  EXPECT_TRUE(fs->FolderExists(tree.Path("R")));
  trash->MoveToTrash(tree.Path("R"), fs->ListedIdentityOf(tree.Path("R")));
  EXPECT_FALSE(fs->FolderExists(tree.Path("R")));

  if (!fixtures::RunningUnderWine()) return;
  const char* data = std::getenv("XDG_DATA_HOME");
  ASSERT_NE(data, nullptr) << "the test runner sets XDG_DATA_HOME";
  const std::string files = std::string(data) + "/Trash/files";
  EXPECT_EQ(fixtures::RunUnix("ls " + fixtures::ShellQuoted(files)), "R\n");
  EXPECT_EQ(fixtures::RunUnix("wc -c < " + fixtures::ShellQuoted(files + "/R/inner/f")), "5\n");
}

TEST_F(RecycleBin, WhatIsNoFolderOrNoFullPathIsRefusedAndLeftAlone) {
  tree.File("file", 3);
  tree.Dir("D");
  EXPECT_THROW(trash->MoveToTrash(tree.Path("file"), fs->ListedIdentityOf(tree.Path("D"))),
               platform::FsError);
  EXPECT_THROW(trash->MoveToTrash(tree.Path("gone"), {}), platform::FsError);
  EXPECT_THROW(trash->MoveToTrash(tree.Path("D/.."), fs->ListedIdentityOf(tree.Root())),
               platform::FsError);
  EXPECT_THROW(trash->MoveToTrash("D", {}), platform::FsError);
  EXPECT_THROW(trash->MoveToTrash("C:\\", {}), platform::FsError);
  EXPECT_TRUE(fs->FileExists(tree.Path("file")));
  EXPECT_TRUE(fs->FolderExists(tree.Path("D")));
}

}  // namespace
