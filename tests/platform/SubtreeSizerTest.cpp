// SPDX-License-Identifier: GPL-3.0-or-later
// Sizes and subfolders inside an add operation (a size cache scope), where the service sums
// each subtree once on a pool of threads and answers later questions from what it kept: the
// answers must be those of a fresh read outside any scope, on real trees.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fixtures/NoPermissionOverride.h"
#include "fixtures/ScratchMount.h"
#include "fixtures/TempTree.h"
#include "platform/FileSystem.h"
#include "platform/os/linux/SubtreeSizer.h"

namespace {

using fixtures::TempTree;
using platform::FsError;

// What a question gave, as text: easy to compare and to read in a failure.
std::string SizeOutcome(const platform::FileSystem& fs, const std::string& path) {
  try {
    return "size " + std::to_string(static_cast<std::uint64_t>(fs.FolderSize(path)));
  } catch (const FsError& error) {
    return "error " + error.Path() + " (" + std::to_string(error.Code()) + ") " + error.Reason();
  }
}

std::string ListingOutcome(const platform::FileSystem& fs, const std::string& path) {
  try {
    std::string text = "folders";
    for (const std::string& sub : fs.SubFolderPaths(path)) text += " " + sub;
    return text;
  } catch (const FsError& error) {
    return "error " + error.Path() + " (" + std::to_string(error.Code()) + ") " + error.Reason();
  }
}

struct Answers {
  std::vector<std::string> sizes;
  std::vector<std::string> listings;
};

// Sets the number of summing threads for one test.
class WorkerCount {
 public:
  explicit WorkerCount(int threads) { platform::posix::SetSizeWorkerCount(threads); }
  ~WorkerCount() { platform::posix::SetSizeWorkerCount(0); }
};

class SizesInAnAddOperation : public ::testing::TestWithParam<int> {
 protected:
  // R/
  //   f                      100
  //   日本語のフォルダ/資料.txt   2345, 深い/x 10
  //   .dot/h                 7
  //   System Volume Information/s 11
  //   a/b/c/d/e 5, a/b/c2/, a/empty/, a/b/loop -> ..
  //   many/00..29/f          i bytes each
  //   link-dir -> a, link-file -> f, dangling -> nowhere
  void MakeVariedTree() {
    tree.File("R/f", 100);
    tree.File("R/日本語のフォルダ/資料.txt", 2345);
    tree.File("R/日本語のフォルダ/深い/x", 10);
    tree.File("R/.dot/h", 7);
    tree.File("R/System Volume Information/s", 11);
    tree.File("R/a/b/c/d/e", 5);
    tree.Dir("R/a/b/c2");
    tree.Dir("R/a/empty");
    tree.Link("R/a/b/loop", "..");
    for (int i = 0; i < 30; ++i) {
      tree.File("R/many/" + std::string(i < 10 ? "0" : "") + std::to_string(i) + "/f",
                static_cast<unsigned>(i));
    }
    tree.Link("R/link-dir", "a");
    tree.Link("R/link-file", "f");
    tree.Link("R/dangling", "nowhere");
  }

  // Every folder below top (top first, each before its subfolders), from fresh listings; a
  // folder that cannot be listed ends its branch.
  std::vector<std::string> Folders(const std::string& top) {
    std::vector<std::string> folders{top};
    for (std::size_t i = 0; i < folders.size(); ++i) {
      try {
        for (const std::string& sub : fs->SubFolderPaths(folders[i])) folders.push_back(sub);
      } catch (const FsError&) {
      }
    }
    return folders;
  }

  Answers Ask(const std::vector<std::string>& folders) {
    Answers answers;
    for (const std::string& folder : folders) {
      answers.sizes.push_back(SizeOutcome(*fs, folder));
      answers.listings.push_back(ListingOutcome(*fs, folder));
    }
    return answers;
  }

  // Asks everything fresh, then again inside one operation in the order given, and compares.
  void ExpectScopedAnswersAreFresh(const std::vector<std::string>& folders) {
    const Answers fresh = Ask(folders);
    Answers scoped;
    {
      platform::SizeCacheScope scope(*fs);
      scoped = Ask(folders);
    }
    for (std::size_t i = 0; i < folders.size(); ++i) {
      EXPECT_EQ(scoped.sizes[i], fresh.sizes[i]) << folders[i];
      EXPECT_EQ(scoped.listings[i], fresh.listings[i]) << folders[i];
    }
  }

  WorkerCount workers{GetParam()};
  TempTree tree;
  std::unique_ptr<platform::FileSystem> fs = platform::CreateFileSystem();
};

TEST_P(SizesInAnAddOperation, EveryFolderGetsItsFreshSizeAndSubfoldersWhicheverIsAskedFirst) {
  MakeVariedTree();
  std::vector<std::string> topDown = Folders(tree.Path("R"));
  ASSERT_GT(topDown.size(), 40u);
  EXPECT_EQ(SizeOutcome(*fs, tree.Path("R")),
            "size " + std::to_string(100 + 2345 + 10 + 7 + 11 + 5 + 435));

  SCOPED_TRACE("top first: one sum, then lookups");
  ExpectScopedAnswersAreFresh(topDown);
  SCOPED_TRACE("deepest first: many small sums, then ones that hold them");
  ExpectScopedAnswersAreFresh(std::vector<std::string>(topDown.rbegin(), topDown.rend()));
  SCOPED_TRACE("spelled with a trailing separator and through a link");
  tree.Link("alias", "R");
  ExpectScopedAnswersAreFresh(
      {tree.Path("alias"), tree.Path("R/a/"), tree.Path("alias/a/b"), tree.Path("R/a/b")});
}

TEST_P(SizesInAnAddOperation, AnUnreadableFolderBelowFailsTheFoldersAboveAsAFreshSumDoes) {
  // Mode 0: cannot be opened. Mode 0444: can be listed, its entries cannot be examined. Two
  // locked folders: the error names the one a fresh sum meets first.
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, unsigned>> locks;
  };
  const Case cases[] = {
      {"closed", {{"R/a/b/c", 0}}},
      {"listable only", {{"R/a/b/c", 0444}}},
      {"listable only, with subfolders", {{"R/a/b", 0444}}},
      {"two", {{"R/a/b/c2", 0}, {"R/日本語のフォルダ", 0}}},
      {"in a wide folder", {{"R/many/17", 0}}},
  };
  MakeVariedTree();
  const std::vector<std::string> folders = Folders(tree.Path("R"));
  fixtures::NoPermissionOverride noOverride;
  fixtures::ExpectPermissionsEnforced();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& [folder, mode] : c.locks) tree.Chmod(folder, mode);
    ASSERT_EQ(SizeOutcome(*fs, tree.Path("R")).rfind("error ", 0), 0u) << "the lock does not show";
    ExpectScopedAnswersAreFresh(folders);
    ExpectScopedAnswersAreFresh(std::vector<std::string>(folders.rbegin(), folders.rend()));
    for (const auto& [folder, mode] : c.locks) tree.Chmod(folder, 0755);
  }
}

TEST_P(SizesInAnAddOperation, SizesAreKeptForTheOperationAndTheNextOneReadsAfresh) {
  MakeVariedTree();
  {
    platform::SizeCacheScope scope(*fs);
    ASSERT_EQ(SizeOutcome(*fs, tree.Path("R")), "size 2913");
    tree.File("R/a/b/new", 1000);
    tree.Dir("R/a/b/newdir");
    // Already read in this operation: answered from what was kept, not from the disk.
    EXPECT_EQ(SizeOutcome(*fs, tree.Path("R/a/b")), "size 5");
    EXPECT_EQ(ListingOutcome(*fs, tree.Path("R/a/b")),
              "folders " + tree.Path("R/a/b/c") + " " + tree.Path("R/a/b/c2"));
  }
  platform::SizeCacheScope next(*fs);
  EXPECT_EQ(SizeOutcome(*fs, tree.Path("R/a/b")), "size 1005");
  EXPECT_EQ(SizeOutcome(*fs, tree.Path("R")), "size 3913");
  EXPECT_EQ(ListingOutcome(*fs, tree.Path("R/a/b")), "folders " + tree.Path("R/a/b/c") + " " +
                                                         tree.Path("R/a/b/c2") + " " +
                                                         tree.Path("R/a/b/newdir"));
}

TEST_P(SizesInAnAddOperation, DeletingOrChangingAttributesThroughTheServiceDropsWhatWasKept) {
  // The user may delete folders or change attributes while an add yields to the window.
  MakeVariedTree();
  platform::SizeCacheScope scope(*fs);
  ASSERT_EQ(SizeOutcome(*fs, tree.Path("R")), "size 2913");

  ASSERT_TRUE(fs->DeleteFolder(tree.Path("R/many/29")).empty());
  EXPECT_EQ(ListingOutcome(*fs, tree.Path("R/many")).find("/many/29"), std::string::npos);
  EXPECT_EQ(SizeOutcome(*fs, tree.Path("R")), "size 2884");

  tree.File("R/a/more", 50);
  fs->SetAttributes(tree.Path("R/a"), fs->GetAttributes(tree.Path("R/a")));
  EXPECT_EQ(SizeOutcome(*fs, tree.Path("R/a")), "size 55");
}

TEST_P(SizesInAnAddOperation, HandlesOnTheSumOutliveItsTreeWithTheirOwnNamesAndFreshAnswers) {
  // Handles given within an operation point at the nodes of its tree. They may outlive that
  // tree (the operation ends, or a deletion drops what was kept): then their names are still
  // their own and everything else is read by their paths. Names are first asked only then.
  MakeVariedTree();
  auto answers = [&](const platform::Folder& folder) {
    std::string text = folder.Name() + ": " + SizeOutcome(*fs, folder.Path()) + ", folders";
    for (const platform::Folder& sub : folder.SubFolders()) text += " " + sub.Name();
    return text;
  };
  auto fresh = [&](const std::string& path) {
    std::string text =
        path.substr(path.rfind('/') + 1) + ": " + SizeOutcome(*fs, path) + ", folders";
    for (const std::string& sub : fs->SubFolderPaths(path))
      text += " " + sub.substr(sub.rfind('/') + 1);
    return text;
  };
  std::vector<platform::Folder> handles;
  {
    platform::SizeCacheScope scope(*fs);
    const platform::Folder top = fs->GetFolder(tree.Path("R"));
    ASSERT_EQ(top.Size(), 2913);  // as the walk, which asks for the size first
    for (const platform::Folder& sub : top.SubFolders()) {
      for (const platform::Folder& deeper : sub.SubFolders()) handles.push_back(deeper);
      handles.push_back(sub);
    }
    ASSERT_EQ(handles.size(), 38u);
    ASSERT_NE(handles.back().Node().node, nullptr);

    // A deletion drops the tree the handles point at: a folder changed since is read anew.
    ASSERT_TRUE(fs->DeleteFolder(tree.Path("R/many/29")).empty());
    tree.File("R/a/b/more", 50);
    for (const platform::Folder& handle : handles) {
      if (handle.Path() == tree.Path("R/a/b")) {
        EXPECT_EQ(handle.Size(), 55);
      }
    }
  }
  tree.File("R/日本語のフォルダ/深い/y", 20);
  tree.Dir("R/a/b/c/new");
  for (const platform::Folder& handle : handles) {
    if (handle.Path() == tree.Path("R/many/29")) {
      EXPECT_THROW(handle.Size(), FsError);
      continue;
    }
    EXPECT_EQ(answers(handle), fresh(handle.Path()));
  }
}

TEST_P(SizesInAnAddOperation, AHugeFlatFolderGivesTheTotalOfAFreshSum) {
  // Far more files than one batch, with subfolders and links among them.
  std::uint64_t expected = 0;
  for (int i = 0; i < 5000; ++i) {
    tree.File("R/flat/file" + std::to_string(i), static_cast<unsigned>(i % 97));
    expected += static_cast<std::uint64_t>(i % 97);
  }
  tree.File("R/flat/sub1/x", 1000);
  tree.File("R/flat/sub2/deeper/y", 2000);
  tree.Link("R/flat/link", "file1");
  expected += 3000;

  ASSERT_EQ(SizeOutcome(*fs, tree.Path("R")), "size " + std::to_string(expected));
  ExpectScopedAnswersAreFresh(Folders(tree.Path("R")));
}

TEST_P(SizesInAnAddOperation, OtherMountsBelowAreLeftOutAsInAFreshRead) {
  SKIP_UNLESS_ROOT();
  MakeVariedTree();
  tree.Dir("R/a/mnt");
  tree.Dir("R/bound");
  fixtures::ScratchMount tmpfs(tree.Path("R/a/mnt"), "tmpfs", "size=1m");
  tree.File("R/a/mnt/inside", 5000);
  fixtures::ScratchMount bind(tree.Path("R/bound"), "bind", "", tree.Path("R/日本語のフォルダ"));

  ASSERT_EQ(SizeOutcome(*fs, tree.Path("R")), "size 2913");
  std::vector<std::string> folders = Folders(tree.Path("R"));
  folders.push_back(tree.Path("R/a/mnt"));  // asked for directly, a mount is summed on its own
  folders.push_back(tree.Path("R/bound"));
  ExpectScopedAnswersAreFresh(folders);
}

INSTANTIATE_TEST_SUITE_P(Threads, SizesInAnAddOperation, ::testing::Values(1, 4),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::to_string(info.param) +
                                  (info.param == 1 ? "Thread" : "Threads");
                         });

}  // namespace
