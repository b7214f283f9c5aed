// SPDX-License-Identifier: GPL-3.0-or-later
// What the POSIX file-system service tells of an add operation's progress: the folders of a
// summed subtree when its sum is done, one more folder listed whenever the walk is given a
// folder's subfolders from it, and nothing outside an add operation's size cache. (The Windows
// service tells nothing: it has no sum of its own to report on.)
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "fixtures/TempTree.h"
#include "platform/FileSystem.h"

namespace {

using platform::FsProgress;
using Stage = platform::FsProgress::Stage;

TEST(FileSystemProgress, TellsTheSummedFoldersAndEachListing) {
  fixtures::TempTree tree;
  tree.File("top/f", 10);
  tree.File("top/a/f", 20);
  tree.Dir("top/a/x");
  tree.Dir("top/b");
  tree.Dir("top/c/y/z");
  std::unique_ptr<platform::FileSystem> fs = platform::CreateFileSystem();
  std::vector<FsProgress> told;
  fs->SetProgressHook([&told](const FsProgress& progress) { told.push_back(progress); });

  EXPECT_EQ(fs->FolderSize(tree.Path("top")), 30);  // outside an add: nothing kept, nothing told
  EXPECT_TRUE(told.empty());

  {
    platform::SizeCacheScope cache(*fs);
    EXPECT_EQ(fs->FolderSize(tree.Path("top")), 30);
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back().stage, Stage::kSummed);
    EXPECT_EQ(told.back().folders, 7u);  // top, a, a/x, b, c, c/y, c/y/z
    for (std::size_t i = 0; i + 1 < told.size(); ++i) {
      EXPECT_EQ(told[i].stage, Stage::kSumming);
      EXPECT_LE(told[i].folders, 7u);
    }
    told.clear();
    EXPECT_EQ(fs->SubFolderPaths(tree.Path("top")).size(), 3u);
    EXPECT_EQ(fs->SubFolderPaths(tree.Path("top/c")).size(), 1u);
    EXPECT_EQ(fs->FolderSize(tree.Path("top/a")), 20);  // from the same sum: nothing new
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0].stage, Stage::kListing);
    EXPECT_EQ(told[0].folders, 1u);
    EXPECT_EQ(told[1].folders, 2u);
  }
  told.clear();
  fs->SetProgressHook({});
  platform::SizeCacheScope cache(*fs);
  fs->FolderSize(tree.Path("top"));
  EXPECT_TRUE(told.empty()) << "an emptied hook is told nothing";
}

}  // namespace
