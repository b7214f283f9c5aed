// SPDX-License-Identifier: GPL-3.0-or-later
// Windows only, under Wine: what the Windows build does is seen from the Linux side as the
// Linux build would have done it, and the other way round. The hidden and system bits live in
// user.DOSATTRIB in the one form both builds write; a folder's read-only bit is its write
// permission bits. Drives are Wine's C: (the prefix) and Z: (the Unix root).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "fixtures/TempTree.h"
#include "fixtures/win32/WineHost.h"
#include "platform/FileSystem.h"

namespace {

class WineInterop : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fixtures::RunningUnderWine())
      GTEST_SKIP() << "compares with the Linux side, which only Wine has";
  }
  fixtures::TempTree tree;
  std::unique_ptr<platform::FileSystem> fs = platform::CreateFileSystem();
};

TEST_F(WineInterop, EachBitSetFromWindowsIsTheUserDosattribTheLinuxBuildWrites) {
  const std::string folder = tree.Dir("F");
  const struct {
    int mask;
    const char* dosattrib;  // as the Linux build writes it
  } steps[] = {
      {platform::kAttrHidden, "0x2"},
      {platform::kAttrHidden | platform::kAttrSystem, "0x6"},
      {platform::kAttrSystem, "0x4"},
      {0, ""},  // both clear: no attribute at all
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.dosattrib);
    fs->SetAttributes(folder, step.mask);
    EXPECT_EQ(tree.DosAttrib("F"), step.dosattrib);
    EXPECT_EQ(fs->GetAttributes(folder), step.mask);
  }
}

TEST_F(WineInterop, BitsSetFromLinuxReadTheSameOnWindowsAndClearFromThere) {
  const struct {
    const char* dosattrib;
    int mask;
  } cases[] = {{"0x2", platform::kAttrHidden},
               {"0x4", platform::kAttrSystem},
               {"0x6", platform::kAttrHidden | platform::kAttrSystem}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dosattrib);
    tree.Dir(c.dosattrib);
    tree.SetDosAttrib(c.dosattrib, c.dosattrib);
    EXPECT_EQ(fs->GetAttributes(tree.Path(c.dosattrib)), c.mask);
    fs->SetAttributes(tree.Path(c.dosattrib), 0);
    EXPECT_EQ(tree.DosAttrib(c.dosattrib), "");
  }
}

TEST_F(WineInterop, AFolderWithoutWriteBitsIsReadOnlyAndWineRefusesToSetTheBit) {
  tree.Dir("ro");
  tree.Chmod("ro", 0555);
  EXPECT_EQ(fs->GetAttributes(tree.Path("ro")), platform::kAttrReadOnly);

  // Wine drops a folder's read-only bit silently; the service says so instead of claiming it.
  const std::string folder = tree.Dir("plain");
  EXPECT_THROW(fs->SetAttributes(folder, platform::kAttrReadOnly), platform::FsError);
  EXPECT_EQ(fs->GetAttributes(folder), 0);
}

TEST_F(WineInterop, DrivesCAndZWithTheirLabelsAndSizes) {
  EXPECT_TRUE(fs->DriveExists("C:"));
  EXPECT_TRUE(fs->DriveExists("c:\\"));
  EXPECT_TRUE(fs->DriveExists("Z:/"));
  EXPECT_FALSE(fs->DriveExists("C:\\windows"));
  EXPECT_FALSE(fs->DriveExists("C"));
  EXPECT_EQ(fs->GetDrive("c:\\").Path(), "c:");  // its letter and colon as given
  EXPECT_THROW(fs->GetDrive("C:\\windows"), platform::FsError);

  // C:'s label comes from .windows-label at its root, which the test prefix writes.
  std::ifstream labelFile("C:\\.windows-label", std::ios::binary);
  ASSERT_TRUE(labelFile.good()) << "the test prefix has no C:\\.windows-label";
  std::string label((std::istreambuf_iterator<char>(labelFile)), std::istreambuf_iterator<char>());
  while (!label.empty() && (label.back() == '\n' || label.back() == '\r')) label.pop_back();
  EXPECT_FALSE(label.empty());
  EXPECT_EQ(fs->GetDrive("C:").VolumeName(), label);

  for (const char* drive : {"C:", "Z:"}) {
    SCOPED_TRACE(drive);
    platform::Drive d = fs->GetDrive(drive);
    EXPECT_GT(d.TotalSize(), 0);
    EXPECT_GE(d.FreeSpace(), 0);
    EXPECT_LE(d.FreeSpace(), d.TotalSize());
    EXPECT_EQ(fs->GetFolder(drive).Path(), std::string(drive) + "\\");
    EXPECT_EQ(fs->GetFolder(drive).Name(), std::string(drive) + "\\");
  }
  EXPECT_FALSE(fs->GetFolder("C:\\").SubFolders().empty());

  // A drive that does not answer gives an error with its reason, never a made-up size or label.
  EXPECT_FALSE(fs->DriveExists("Q:"));
  EXPECT_THROW(fs->DriveTotalSize("Q:"), platform::FsError);
  EXPECT_THROW(fs->DriveFreeSpace("Q:"), platform::FsError);
  EXPECT_THROW(fs->DriveVolumeName("Q:"), platform::FsError);
}

TEST_F(WineInterop, ALinkToAFileCountsAsTheFileButDeletionNeverReachesIt) {
  // Wine shows a Unix link to a file as a plain file; only links to folders are reparse points.
  tree.File("outside/f", 10);
  tree.Dir("R");
  tree.Link("R/to-file", tree.Path("outside/f"));
  EXPECT_EQ(fs->FolderSize(tree.Path("R")), 10);

  std::vector<platform::FsError> errors = fs->DeleteFolder(tree.Path("R"));
  EXPECT_TRUE(fs->FileExists(tree.Path("outside/f")));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(tree.Rel(errors[0].Path()), "R/to-file");
}

}  // namespace
