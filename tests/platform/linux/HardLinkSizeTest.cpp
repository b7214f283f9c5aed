// SPDX-License-Identifier: GPL-3.0-or-later
// Files with several names (hard links) in folder sizes, on a real tree: counted once in each
// folder whose subtree holds any of their names (SizeRules::linksOnce), or once per name; the
// same from the sizer inside an add (one thread and several) and from the one-thread sum
// outside it, and the same as du says of each folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/TempTree.h"
#include "platform/FileSystem.h"
#include "platform/os/linux/SubtreeSizer.h"
#include "platform/os/linux/TreeSize.h"
#include "platform/os/posix/UniqueFd.h"

namespace {

using fixtures::TempTree;

struct Expected {
  const char* folder;  // relative to the tree, "" for its top
  std::uint64_t once;  // a file of several names counted once
  std::uint64_t each;  // each name counted
};

// R/
//   many/f (1 MiB) and 999 more names of it
//   p/a/x 300 and x2, a second name of it; p/b/y and p/c/z, further names of x
//   p/b/k, a name of outside/k (70); p/solo 5 (one name)
//   outside/k 70
//   big/0000..2999 3,000 names of one file of 11 bytes (more than one batch of names),
//   big/sub/s one more
constexpr std::uint64_t kMiB = 1048576;
const Expected kFolders[] = {
    {"many", kMiB, 1000 * kMiB},
    {"p/a", 300, 600},
    {"p/b", 370, 370},
    {"p/c", 300, 300},
    {"p", 375, 1275},
    {"outside", 70, 70},
    {"big/sub", 11, 11},
    {"big", 11, 3001 * 11},
    {"", kMiB + 300 + 70 + 5 + 11, 1000 * kMiB + 1275 + 70 + 3001 * 11},
};

void HardLink(const TempTree& tree, const std::string& existing, const std::string& name) {
  ASSERT_EQ(::link(tree.Path(existing).c_str(), tree.Path(name).c_str()), 0)
      << name << ": " << std::strerror(errno);
}

void MakeLinkedTree(TempTree& tree) {
  tree.File("R/many/f", kMiB);
  for (int i = 1; i < 1000; ++i) HardLink(tree, "R/many/f", "R/many/l" + std::to_string(i));
  tree.File("R/p/a/x", 300);
  HardLink(tree, "R/p/a/x", "R/p/a/x2");
  tree.Dir("R/p/b");
  tree.Dir("R/p/c");
  HardLink(tree, "R/p/a/x", "R/p/b/y");
  HardLink(tree, "R/p/a/x", "R/p/c/z");
  tree.File("R/outside/k", 70);
  HardLink(tree, "R/outside/k", "R/p/b/k");
  tree.File("R/p/solo", 5);
  tree.File("R/big/0000", 11);
  for (int i = 1; i < 3000; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "R/big/%04d", i);
    HardLink(tree, "R/big/0000", name);
  }
  tree.Dir("R/big/sub");
  HardLink(tree, "R/big/0000", "R/big/sub/s");
}

std::string FolderPath(const TempTree& tree, const Expected& e) {
  return tree.Path(*e.folder == '\0' ? std::string("R") : "R/" + std::string(e.folder));
}

// What a command printed, as a number.
std::uint64_t NumberFrom(const std::string& command) {
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return ~std::uint64_t{0};
  unsigned long long number = ~0ull;
  if (std::fscanf(pipe, "%llu", &number) != 1) number = ~0ull;
  ::pclose(pipe);
  return number;
}

// du's apparent size of the folder (-b; -l to count every name) less the directories' own
// sizes, which du counts and a folder's size does not: the regular files' lengths, a file of
// several names counted once within the folder unless -l. The tree has no symbolic links, whose
// lengths du would count too.
std::uint64_t DuFileBytes(const std::string& folder, bool linksOnce) {
  const std::string quoted = "'" + folder + "'";
  const std::uint64_t all =
      NumberFrom(std::string("du -sx ") + (linksOnce ? "-b " : "-bl ") + quoted + " | cut -f1");
  const std::uint64_t folders =
      NumberFrom("find " + quoted + " -xdev -type d -printf '%s\\n' | awk '{s+=$1} END {print s}'");
  return all - folders;
}

class WorkerCount {
 public:
  explicit WorkerCount(int threads) { platform::posix::SetSizeWorkerCount(threads); }
  ~WorkerCount() { platform::posix::SetSizeWorkerCount(0); }
};

class HardLinkSizes : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { MakeLinkedTree(tree); }

  WorkerCount workers{GetParam()};
  TempTree tree;
  std::unique_ptr<platform::FileSystem> fs = platform::CreateFileSystem();
};

TEST_P(HardLinkSizes, OnceInEachFolderOrOncePerNameWhicheverFolderIsAskedFirst) {
  for (const bool linksOnce : {true, false}) {
    SCOPED_TRACE(linksOnce ? "counted once" : "each name");
    // Top first (one sum of the whole tree), then each folder on its own (a sum each).
    for (const bool topFirst : {true, false}) {
      platform::SizeCacheScope scope(*fs, platform::SizeRules{linksOnce});
      if (topFirst) fs->FolderSize(tree.Path("R"));
      for (const Expected& e : kFolders) {
        const double size = fs->FolderSize(FolderPath(tree, e));
        EXPECT_EQ(static_cast<std::uint64_t>(size), linksOnce ? e.once : e.each) << e.folder;
      }
    }
  }
}

TEST_P(HardLinkSizes, TheSumOutsideAnAddCountsAsTheSizerDoes) {
  for (const Expected& e : kFolders) {
    // Outside an add the default rules hold: a file of several names once.
    EXPECT_EQ(static_cast<std::uint64_t>(fs->FolderSize(FolderPath(tree, e))), e.once) << e.folder;
    platform::posix::UniqueFd fd(::open(FolderPath(tree, e).c_str(), O_RDONLY | O_DIRECTORY));
    ASSERT_TRUE(fd.Valid());
    EXPECT_EQ(platform::posix::SumTreeSize(fd.Get(), FolderPath(tree, e),
                                           platform::posix::TreeMeasure::kFileLengths,
                                           platform::SizeRules{false}),
              e.each)
        << e.folder;
  }
}

INSTANTIATE_TEST_SUITE_P(Threads, HardLinkSizes, ::testing::Values(1, 4));

TEST(HardLinkSizesAgainstDu, EveryFolderHasTheSizeDuGivesItsFiles) {
  TempTree tree;
  MakeLinkedTree(tree);
  std::unique_ptr<platform::FileSystem> fs = platform::CreateFileSystem();
  for (const bool linksOnce : {true, false}) {
    SCOPED_TRACE(linksOnce ? "du -b" : "du -bl");
    platform::SizeCacheScope scope(*fs, platform::SizeRules{linksOnce});
    for (const Expected& e : kFolders) {
      const std::string folder = FolderPath(tree, e);
      EXPECT_EQ(static_cast<std::uint64_t>(fs->FolderSize(folder)), DuFileBytes(folder, linksOnce))
          << e.folder;
    }
  }
}

}  // namespace
