// SPDX-License-Identifier: GPL-3.0-or-later
// Linux only: adding a drive (a tmpfs mounted for the test, and the system root "/"), and an
// unreadable folder that ends an add (root without its permission override).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>

#include "engine/AddError.h"
#include "engine/EngineFixture.h"
#include "engine/SettingKeys.h"
#include "fixtures/NoPermissionOverride.h"
#include "fixtures/ScratchMount.h"
#include "platform/text/NumberFormat.h"

namespace {

using engine::FolderView;
using enginetest::AddMode;
using enginetest::EngineFixture;
using Paths = std::vector<std::string>;

class FolderViewAddOnLinux : public EngineFixture {};

// A tmpfs mounted inside the tree: a drive of its own, with no label.
class FolderViewDrive : public EngineFixture {
 protected:
  void SetUp() override {
    SKIP_UNLESS_ROOT();
    drive = tree.Dir("drive");
    mount = std::make_unique<fixtures::ScratchMount>(drive, "tmpfs", "size=4m");
    tree.File("drive/X/x.bin", 10);
    tree.File("drive/X/Y/y.bin", 20);
  }
  double UsedSpace() const {
    platform::Drive d = fs->GetDrive(drive);
    return d.TotalSize() - d.FreeSpace();
  }

  std::string drive;
  std::unique_ptr<fixtures::ScratchMount> mount;  // unmounted before the tree goes
};

TEST_F(FolderViewDrive, AddOneListsTheDriveByItsOwnPathWithItsUsedSpace) {
  view.AddOne(drive + "/", op);  // a root given with a separator

  ASSERT_EQ(Keys(), Paths{drive});
  const engine::ListItem& item = list.Item(1);
  EXPECT_EQ(item.text, "(" + drive + ")");
  EXPECT_EQ(item.subItem1, platform::FormatSize(UsedSpace()));
  EXPECT_EQ(engine::ColumnText(item, 2), drive);
  EXPECT_EQ(added, Paths{drive});
}

struct DriveCase {
  const char* name;
  AddMode mode;
  bool listedBefore;
  void (*configure)(engine::Settings&, const std::string& drive);
  Paths added;  // relative to the drive; "" is the drive itself
};

void PrintTo(const DriveCase& c, std::ostream* os) { *os << c.name; }

class FolderViewDriveModes : public FolderViewDrive,
                             public ::testing::WithParamInterface<DriveCase> {};

TEST_P(FolderViewDriveModes, OnlyTheDuplicateTestAndTheSizeBoundsApplyToTheDrive) {
  const DriveCase& c = GetParam();
  ASSERT_GT(UsedSpace(), 100)
      << "the bounds below assume the drive uses more than its files' bytes";
  if (c.listedBefore) {
    view.AddOne(drive, op);
    added.clear();
  }
  c.configure(op, drive);

  (view.*c.mode)(drive, op);

  Paths expected;
  for (const auto& rel : c.added) expected.push_back(rel.empty() ? drive : drive + "/" + rel);
  EXPECT_EQ(added, expected);
}

void Plain(engine::Settings&, const std::string&) {}

INSTANTIATE_TEST_SUITE_P(
    Cases, FolderViewDriveModes,
    ::testing::Values(
        DriveCase{"SubFolder", &FolderView::AddSubFolder, false, Plain, {"", "X"}},
        DriveCase{"AllSubFolder", &FolderView::AddAllSubFolder, false, Plain, {"", "X", "X/Y"}},
        DriveCase{"OneListed", &FolderView::AddOne, true, Plain, {}},
        DriveCase{"SubListed", &FolderView::AddSubFolder, true, Plain, {"X"}},
        // Used space above the maximum: the drive stays out, its root's subfolders do not.
        DriveCase{"OutsideBounds",
                  &FolderView::AddAllSubFolder,
                  false,
                  [](engine::Settings& op, const std::string&) {
                    op.Set(engine::SettingKeys::kByteMax.name, std::int64_t{1});
                    op.Set(engine::SettingKeys::kSizeMax.name, std::string("100"));
                  },
                  {"X", "X/Y"}},
        // The excluded-folder list is not applied to a drive, and a walk never judges its root.
        DriveCase{"ExcludedRootIgnored",
                  &FolderView::AddAllSubFolder,
                  false,
                  [](engine::Settings& op, const std::string& drive) {
                    op.Set(engine::SettingKeys::kNoDir.name, drive + "|");
                  },
                  {"", "X", "X/Y"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FolderViewDrive, BoundThatDoesNotConvertAdmitsTheDriveWithSizeZero) {
  op.Set(engine::SettingKeys::kByteMin.name, std::int64_t{1});
  op.Set(engine::SettingKeys::kSizeMin.name, std::string("abc"));
  view.AddOne(drive, op);  // no error comes out of a drive
  EXPECT_EQ(added, Paths{drive});
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Item(1).subItem1, "0");
}

TEST_F(FolderViewAddOnLinux, SystemRootIsADrive) {
  view.AddOne("/", op);

  ASSERT_EQ(Keys(), Paths{"/"});
  const engine::ListItem& item = list.Item(1);
  EXPECT_TRUE(item.text.ends_with("(/)")) << item.text;
  EXPECT_FALSE(item.subItem1.empty());
  EXPECT_EQ(engine::ColumnText(item, 2), "/");
}

TEST_F(FolderViewAddOnLinux, UnreadableFolderEndsTheAddNamingItAndKeepsEarlierEntries) {
  tree.Dir("R/a");
  tree.Dir("R/b/x");
  tree.Dir("R/c");
  view.AddOne(tree.Path("R"), op);  // listed already, so its own size is not summed again
  tree.Chmod("R/b", 0);

  fixtures::NoPermissionOverride asUser;
  fixtures::ExpectPermissionsEnforced();
  try {
    view.AddAllSubFolder(tree.Path("R"), op);
    FAIL() << "the add went on past an unreadable folder";
  } catch (const engine::AddError& error) {
    EXPECT_EQ(error.Subject(), tree.Path("R/b"));
    EXPECT_FALSE(error.Reason().empty());
    EXPECT_NE(std::string(error.what()).find(tree.Path("R/b")), std::string::npos) << error.what();
    EXPECT_NE(std::string(error.what()).find(error.Reason()), std::string::npos) << error.what();
  }
  EXPECT_EQ(Rel(Keys()), (Paths{"R", "R/a"}));
  EXPECT_EQ(Rel(added), (Paths{"R", "R/a"}));
}

}  // namespace
