// SPDX-License-Identifier: GPL-3.0-or-later
// Windows only: the forced deletion of chains of folders far deeper than a path can name,
// through the service. The chains are made from the Unix side (Wine only): a Windows program
// under Wine pays for every open with a walk of the whole Unix path, so making them through
// Windows calls would cost minutes.
//
// What Wine does, measured with Wine 8.0: an open relative to a folder's handle works at any
// depth, but the server resolves the Unix path of every handle it opens (about d² steps at
// depth d, so a chain of 2,000 folders costs minutes), and a handle whose Unix path is past
// 4,096 bytes has none: marking it for deletion answers success, and nothing is removed at
// its close. So the chain that is deleted here goes past the window of open handles and stays
// within Wine's limit, and the chain of 20,000 levels crosses the limit early, with long
// names, to show in seconds that what the system claimed and did not do is reported and
// nothing is lost. The handle window at any depth: WindowsDecisions.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "fixtures/TempTree.h"
#include "fixtures/win32/WineHost.h"
#include "platform/FileSystem.h"
#include "platform/os/win32/HandleWindow.h"
#include "platform/text/Reasons.h"

namespace {

std::string Describe(const std::vector<platform::FsError>& errors) {
  std::string text;
  for (const platform::FsError& error : errors)
    text += std::string(error.what()).substr(0, 300) + "\n";
  return text;
}

class DeepDeletion : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fixtures::RunningUnderWine()) GTEST_SKIP() << "makes its chains from the Unix side";
    tree.File("beside/keep", 5);
  }

  // Makes R/ with `longLevels` folders named by 100 letters, then `levels` folders "d" below
  // them, the last holding a read-only file "f" when asked; all from the Unix side.
  void MakeChain(int longLevels, int levels, bool readOnlyFile) {
    fixtures::RunUnix("perl -e " + fixtures::ShellQuoted(R"(
      chdir $ARGV[0] or die "$!\n";
      mkdir "R" or die "$!\n"; chdir "R" or die "$!\n";
      for (1 .. $ARGV[1]) { my $n = "n" x 100; mkdir $n or die "$!\n"; chdir $n or die "$!\n" }
      for (1 .. $ARGV[2]) { mkdir "d" or die "$!\n"; chdir "d" or die "$!\n" }
      if ($ARGV[3]) { open my $f, ">", "f" or die "$!\n"; print $f "abc"; close $f; chmod 0444, "f" }
    )") + " " + fixtures::ShellQuoted(fixtures::UnixPathOf(tree.Root())) +
                      " " + std::to_string(longLevels) + " " + std::to_string(levels) + " " +
                      (readOnlyFile ? "1" : "0"));
  }

  // How many folders "d" follow each other below R's long-named ones, counted from the Unix
  // side; -1 when R is gone.
  int ChainLeft(int longLevels) {
    const std::string out = fixtures::RunUnix("perl -e " + fixtures::ShellQuoted(R"(
      chdir $ARGV[0] or die; if (!chdir "R") { print -1; exit }
      for (1 .. $ARGV[1]) { chdir "n" x 100 or die }
      my $n = 0; $n++ while chdir "d"; print $n;
    )") + " " + fixtures::ShellQuoted(fixtures::UnixPathOf(tree.Root())) +
                                              " " + std::to_string(longLevels));
    return std::stoi(out);
  }

  void ExpectBesideUntouched() {
    EXPECT_TRUE(fs->FileExists(tree.Path("beside/keep")));
    EXPECT_EQ(fs->FolderSize(tree.Path("beside")), 5);
  }

  fixtures::TempTree tree;
  std::unique_ptr<platform::FileSystem> fs = platform::CreateFileSystem();
};

TEST_F(DeepDeletion, AChainPastTheWindowOfOpenHandlesIsDeletedAndNothingBesideIt) {
  // Deeper than the window, so levels let go on the way down are opened again on the way up.
  const int levels = static_cast<int>(platform::win32::kHandleWindow) + 76;
  MakeChain(0, levels, true);
  const std::vector<platform::FsError> errors = fs->DeleteFolder(tree.Path("R"));
  EXPECT_TRUE(errors.empty()) << Describe(errors);
  EXPECT_EQ(ChainLeft(0), -1);
  EXPECT_FALSE(fs->FolderPresent(tree.Path("R")));
  ExpectBesideUntouched();
}

TEST_F(DeepDeletion, AChainOf20000LevelsIsDeletedOrWhatStaysIsReported) {
  constexpr int kLong = 45;  // past Wine's 4,096-byte Unix path within 45 levels
  constexpr int kLevels = 20000 - kLong;
  MakeChain(kLong, kLevels, false);
  const std::vector<platform::FsError> errors = fs->DeleteFolder(tree.Path("R"));
  if (errors.empty()) {
    EXPECT_EQ(ChainLeft(kLong), -1);  // a system that removes at any depth
  } else {
    // Wine: the deepest folder was claimed removed and stayed. It is reported, once, and every
    // folder above it stays, as it was.
    ASSERT_EQ(errors.size(), 1u) << Describe(errors);
    EXPECT_EQ(errors[0].Reason(), platform::reasons::kStillThereAfterRemoval);
    std::string deepest = "R";
    for (int i = 0; i < kLong; ++i) deepest += "/" + std::string(100, 'n');
    for (int i = 0; i < kLevels; ++i) deepest += "/d";
    EXPECT_TRUE(tree.Rel(errors[0].Path()) == deepest) << Describe(errors);
    EXPECT_EQ(ChainLeft(kLong), kLevels);
  }
  ExpectBesideUntouched();
}

}  // namespace
