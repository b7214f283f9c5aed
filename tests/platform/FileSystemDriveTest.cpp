// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "fixtures/ScratchMount.h"
#include "fixtures/TempTree.h"
#include "platform/FileSystem.h"
#include "platform/os/linux/PosixFileSystem.h"

namespace {

using fixtures::TempTree;
using platform::FsError;

// Checks which paths count as drives and what a drive reports about itself. The first tests ask
// the running system, with a tmpfs mounted where root allows it; the last gives PosixFileSystem a
// mount table and a label folder of its own, so the answers depend on those alone. In both, a path
// is matched to a mount point whatever its extra slashes, and the drive comes back under the tidy
// path.
constexpr double kMiB = 1024.0 * 1024.0;

TEST(FileSystemDrives, TheRootIsADriveHoweverItIsSpelled) {
  auto fs = platform::CreateFileSystem();
  for (const char* spelling : {"/", "//", "///"}) {
    ASSERT_TRUE(fs->DriveExists(spelling)) << spelling;
    platform::Drive drive = fs->GetDrive(spelling);
    EXPECT_EQ(drive.Path(), "/");
    EXPECT_GT(drive.TotalSize(), 0);
    EXPECT_LE(drive.FreeSpace(), drive.TotalSize());
    EXPECT_EQ(fs->GetFolder(spelling).Path(), "/");
  }
}

TEST(FileSystemDrives, AFolderThatIsNoMountPointIsNoDrive) {
  TempTree tree;
  auto fs = platform::CreateFileSystem();
  tree.Dir("folder");
  // The last two are an empty path and a relative one; they must fail as drives just as an
  // ordinary or missing folder does.
  for (const std::string& path :
       {tree.Path("folder"), tree.Path("missing"), std::string(), std::string("tmp")}) {
    EXPECT_FALSE(fs->DriveExists(path)) << path;
    EXPECT_THROW(fs->GetDrive(path), FsError) << path;
    EXPECT_THROW(fs->DriveVolumeName(path), FsError) << path;
  }
}

TEST(FileSystemDrives, AMountedFileSystemIsADriveWithItsOwnSizes) {
  SKIP_UNLESS_ROOT();
  TempTree tree;
  auto fs = platform::CreateFileSystem();
  // The space reaches the mount table as \040.
  const std::string point = tree.Dir("usb stick");
  fixtures::ScratchMount tmpfs(point, "tmpfs", "size=4m");

  for (const std::string& spelling : {point, point + "/", tree.Root() + "//usb stick//"}) {
    ASSERT_TRUE(fs->DriveExists(spelling)) << spelling;
    EXPECT_EQ(fs->GetDrive(spelling).Path(), point);
    EXPECT_EQ(fs->GetFolder(spelling).Path(), point);  // its root folder
  }
  EXPECT_FALSE(fs->DriveExists(tree.Root()));

  platform::Drive drive = fs->GetDrive(point);
  // The size is exact: 4 * 1,048,576 = 4,194,304 bytes, as asked for at mounting.
  EXPECT_EQ(drive.TotalSize(), 4 * kMiB);
  EXPECT_EQ(drive.VolumeName(), "");  // tmpfs has no label
  double freeBefore = drive.FreeSpace();
  tree.File("usb stick/data", 1 << 20);
  // The same Drive object is asked again, so it must read the free space anew. The file takes 1 <<
  // 20 bytes, exactly 1 MiB, but the file system may use a little more, hence "at most".
  EXPECT_LE(drive.FreeSpace(), freeBefore - kMiB);
  EXPECT_EQ(fs->GetFolder(point).Size(), kMiB);
}

// The label and mount tables are the system's; here they are tables of the test's own, with
// a regular file standing in for the device node.
TEST(FileSystemDrives, TheLabelIsTheByLabelLinkThatLeadsToTheMountedDevice) {
  TempTree tree;
  tree.File("dev/sdz1", 0);
  tree.File("dev/sdz2", 0);
  // Link names write a space as \x20, which must be decoded to give "My Data".
  tree.Link("by-label/My\\x20Data", "../dev/sdz1");
  tree.Link("by-label/OTHER", "../dev/sdy9");
  const std::string labelled = tree.Dir("mnt/with space");
  const std::string plain = tree.Dir("mnt/plain");
  // The stream is a temporary, closed at the end of this statement, so the table is complete
  // before it is read. The first row has two optional fields before the lone "-" and the second
  // has none, so the device cannot be found by counting from the left.
  std::ofstream(tree.Path("mountinfo"))
      << "22 1 8:1 / " << tree.Root() << "/mnt/with\\040space rw,relatime shared:1 master:3 - ext4 "
      << tree.Path("dev/sdz1") << " rw\n"
      << "23 1 8:2 / " << plain << " rw - ext4 " << tree.Root() << "/dev/../dev/sdz2 rw\n";

  platform::posix::PosixFileSystem fs({tree.Path("mountinfo"), tree.Path("by-label")});
  ASSERT_TRUE(fs.DriveExists(labelled));
  EXPECT_EQ(fs.GetDrive(labelled + "/").VolumeName(), "My Data");
  ASSERT_TRUE(fs.DriveExists(plain));
  EXPECT_EQ(fs.GetDrive(plain).VolumeName(), "");
  EXPECT_FALSE(fs.DriveExists("/"));  // only what the table lists

  // A label folder that does not exist gives an empty name, not an error.
  platform::posix::PosixFileSystem noLabels({tree.Path("mountinfo"), tree.Path("no-such-folder")});
  EXPECT_EQ(noLabels.GetDrive(labelled).VolumeName(), "");
}

}  // namespace
