// SPDX-License-Identifier: GPL-3.0-or-later
// Adding in the three modes: the walk's order, what each mode reaches, stopping, settings
// replaced mid-walk, sizes read once per add, and a folder that vanishes mid-walk ends it. On
// every platform the core builds for (drives, the system root and unreadable folders: linux/).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "EngineFixture.h"
#include "engine/AddError.h"
#include "engine/SettingKeys.h"
#include "platform/text/NumberFormat.h"

namespace {

using engine::FolderView;
using enginetest::AddMode;
using enginetest::EngineFixture;
using Paths = std::vector<std::string>;

class FolderViewAdd : public EngineFixture {};

TEST_F(FolderViewAdd, WalksDepthFirstListingEachFolderBeforeItsSubfolders) {
  // Listed by the service as B, C; a breadth-first walk would give A, B, C, D.
  tree.File("A/B/D/d.bin", 1234567);
  tree.File("A/B/b.bin", 10);
  tree.File("A/C/c.bin", 5);

  view.AddAllSubFolder(tree.Path("A"), op);

  EXPECT_EQ(Rel(added), (Paths{"A", "A/B", "A/B/D", "A/C"}));
  EXPECT_EQ(Rel(Keys()), (Paths{"A", "A/B", "A/B/D", "A/C"}));
  EXPECT_EQ(completeOnAdding, (std::vector<bool>{true, true, true, true}));
  const engine::ListItem& a = list.Item(1);
  EXPECT_EQ(a.text, "A");
  EXPECT_EQ(a.subItem1, platform::FormatSize(1234582));
  EXPECT_EQ(engine::ColumnText(a, 2), tree.Path("A"));  // the full path again, not the parent
  EXPECT_EQ(list.Item(3).text, "D");
  EXPECT_EQ(list.Item(3).subItem1, platform::FormatSize(1234567));
  EXPECT_EQ(applied, 0);  // adding never raises ApplyListView
}

TEST_F(FolderViewAdd, EmptyFolderIsListedWithSizeZero) {
  tree.Dir("E");
  view.AddOne(tree.Path("E"), op);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Item(1).subItem1, "0");
}

struct ModeCase {
  const char* name;
  AddMode mode;
  const char* path;   // relative to the tree
  bool listedBefore;  // "A" added with AddOne first
  Paths added;
};

void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class FolderViewModes : public EngineFixture, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(FolderViewModes, ReachWhatTheModeCovers) {
  const ModeCase& c = GetParam();
  tree.Dir("A/B/D");
  tree.Dir("A/C");
  tree.File("A/file.txt", 3);
  if (c.listedBefore) {
    view.AddOne(tree.Path("A"), op);
    added.clear();
  }

  (view.*c.mode)(tree.Path(c.path), op);

  EXPECT_EQ(Rel(added), c.added);
  Paths keys = c.listedBefore ? Paths{"A"} : Paths{};
  keys.insert(keys.end(), c.added.begin(), c.added.end());
  EXPECT_EQ(Rel(Keys()), keys);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FolderViewModes,
    ::testing::Values(
        ModeCase{"OneFolder", &FolderView::AddOne, "A", false, {"A"}},
        ModeCase{"SubFolder", &FolderView::AddSubFolder, "A", false, {"A", "A/B", "A/C"}},
        ModeCase{
            "AllSubFolder", &FolderView::AddAllSubFolder, "A", false, {"A", "A/B", "A/B/D", "A/C"}},
        ModeCase{"OneListed", &FolderView::AddOne, "A", true, {}},
        ModeCase{"SubListed", &FolderView::AddSubFolder, "A", true, {"A/B", "A/C"}},
        ModeCase{"AllListed", &FolderView::AddAllSubFolder, "A", true, {"A/B", "A/B/D", "A/C"}},
        ModeCase{"OneFile", &FolderView::AddOne, "A/file.txt", false, {}},
        ModeCase{"SubFile", &FolderView::AddSubFolder, "A/file.txt", false, {}},
        ModeCase{"AllFile", &FolderView::AddAllSubFolder, "A/file.txt", false, {}},
        ModeCase{"OneMissing", &FolderView::AddOne, "A/gone", false, {}},
        ModeCase{"SubMissing", &FolderView::AddSubFolder, "A/gone", false, {}},
        ModeCase{"AllMissing", &FolderView::AddAllSubFolder, "A/gone", false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct StopCase {
  const char* name;
  AddMode mode;
  const char* stopAt;  // AddStop is called from the Adding handler of this folder
  Paths added;
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class FolderViewStop : public EngineFixture, public ::testing::WithParamInterface<StopCase> {};

TEST_P(FolderViewStop, EndsBeforeTheNextFolderAndKeepsTheFlagUntilTheNextAdd) {
  const StopCase& c = GetParam();
  tree.Dir("R/a/a1/deep");
  tree.Dir("R/a/a2");
  tree.Dir("R/b");
  onAdding = [&](const std::string& path) {
    if (path == tree.Path(c.stopAt)) view.AddStop();
  };

  (view.*c.mode)(tree.Path("R"), op);

  EXPECT_EQ(Rel(added), c.added);
  EXPECT_EQ(Rel(Keys()), c.added);
  EXPECT_TRUE(view.StopFlag());

  onAdding = nullptr;
  view.AddOne(tree.Path("R/b"), op);
  EXPECT_FALSE(view.StopFlag());
  EXPECT_EQ(Rel(added.back()), "R/b");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FolderViewStop,
    ::testing::Values(
        StopCase{"AtTheChosenFolder", &FolderView::AddAllSubFolder, "R", {"R"}},
        StopCase{"TwoLevelsDown", &FolderView::AddAllSubFolder, "R/a/a1", {"R", "R/a", "R/a/a1"}},
        StopCase{"AmongDirectSubfolders", &FolderView::AddSubFolder, "R/a", {"R", "R/a"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FolderViewAdd, SettingsReplacedDuringTheWalkApplyFromTheNextFolder) {
  tree.Dir("R/a/a1");
  tree.Dir("R/b");
  onAdding = [&](const std::string& path) {
    if (path != tree.Path("R/a")) return;
    engine::Settings replaced = enginetest::NoFilters();
    replaced.Set(engine::SettingKeys::kNoName.name, std::string("1,b"));
    op = replaced;  // as the settings store does: the one map, assigned anew
  };

  view.AddAllSubFolder(tree.Path("R"), op);

  EXPECT_EQ(Rel(added), (Paths{"R", "R/a"}));
}

// The filters are parsed once per map: however the map changes, in place or replaced, during
// the walk or between two adds, the change applies from the next folder judged.
struct MapChange {
  const char* name;
  void (*change)(engine::Settings& op);
};

void PrintTo(const MapChange& c, std::ostream* os) { *os << c.name; }

class FolderViewMapChange : public EngineFixture,
                            public ::testing::WithParamInterface<MapChange> {};

TEST_P(FolderViewMapChange, AppliesFromTheNextFolderJudged) {
  tree.Dir("R/a/a1");
  tree.Dir("R/b");
  onAdding = [&](const std::string& path) {
    if (path == tree.Path("R/a")) GetParam().change(op);
  };
  view.AddAllSubFolder(tree.Path("R"), op);
  EXPECT_EQ(Rel(added), (Paths{"R", "R/a"}));

  // The next add starts from the map as it is now, and sees the same map changed back.
  onAdding = nullptr;
  view.AllClear();
  added.clear();
  view.AddAllSubFolder(tree.Path("R"), op);
  EXPECT_EQ(Rel(Keys()), (Paths{"R", "R/a"}));
  op.Set(engine::SettingKeys::kNoName.name, std::string());
  view.AllClear();
  view.AddAllSubFolder(tree.Path("R"), op);
  EXPECT_EQ(Rel(Keys()), (Paths{"R", "R/a", "R/a/a1", "R/b"}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FolderViewMapChange,
    ::testing::Values(MapChange{"SetInPlace",
                                [](engine::Settings& op) {
                                  op.Set(engine::SettingKeys::kNoName.name, std::string("1,b"));
                                }},
                      MapChange{"MovedIn",
                                [](engine::Settings& op) {
                                  engine::Settings replaced = op;
                                  replaced.Set(engine::SettingKeys::kNoName.name,
                                               std::string("1,b"));
                                  op = std::move(replaced);
                                }},
                      MapChange{"CopiedIn",
                                [](engine::Settings& op) {
                                  // A copy shares the revision the filters were parsed at until it
                                  // changes.
                                  engine::Settings copy = op;
                                  copy.Set(engine::SettingKeys::kNoName.name, std::string("1,b"));
                                  op = copy;
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

// A setting that cannot be used ends the add only at the folder whose judgement needs it,
// whatever the folders before it passed: a bad size bound waits for the first folder whose
// other filters all let it through.
TEST_F(FolderViewAdd, ABadSettingEndsTheAddWhereItIsFirstNeeded) {
  tree.Dir("R/skip1");
  tree.Dir("R/zz");
  op.Set(engine::SettingKeys::kNoName.name, std::string("R,skip"));
  op.Set(engine::SettingKeys::kByteMin.name, std::int64_t{1});
  op.Set(engine::SettingKeys::kSizeMin.name, std::string("ten"));
  try {
    view.AddAllSubFolder(tree.Path("R"), op);
    FAIL() << "a size that is no number was taken";
  } catch (const engine::AddError& error) {
    EXPECT_EQ(error.Subject(), "size_min");
  }
  EXPECT_TRUE(added.empty());
  op.Set(engine::SettingKeys::kNoName.name, std::string("R,skip,zz"));
  view.AddAllSubFolder(tree.Path("R"), op);  // no folder gets as far as its size
  EXPECT_TRUE(added.empty());
}

// Within one add every directory is read once: a folder below one already summed takes its
// size from that sum, even if the disk changed meanwhile. The next add reads the disk afresh.
TEST_F(FolderViewAdd, SizesAreReadOncePerAddAndAfreshByTheNextAdd) {
  tree.Dir("R/a");
  tree.File("R/b/f", 10);
  onAdding = [&](const std::string& path) {  // the disk changes while the window yields
    if (path == tree.Path("R/a")) tree.File("R/b/g", 5);
  };

  view.AddAllSubFolder(tree.Path("R"), op);

  ASSERT_EQ(Rel(Keys()), (Paths{"R", "R/a", "R/b"}));
  EXPECT_EQ(list.Item(1).subItem1, "10");
  EXPECT_EQ(list.Item(3).subItem1, "10");

  onAdding = nullptr;
  view.AllClear();
  view.AddAllSubFolder(tree.Path("R"), op);
  ASSERT_EQ(Rel(Keys()), (Paths{"R", "R/a", "R/b"}));
  EXPECT_EQ(list.Item(1).subItem1, "15");
  EXPECT_EQ(list.Item(3).subItem1, "15");
}

TEST_F(FolderViewAdd, FolderVanishedDuringTheWalkEndsTheAddNamingIt) {
  tree.Dir("R/a");
  tree.Dir("R/b");
  tree.Dir("R/c");
  op.Set(engine::SettingKeys::kFlrHidden.name,
         std::int64_t{1});  // so the vanished folder's attributes are read
  onAdding = [&](const std::string& path) {
    if (path == tree.Path("R/a")) std::filesystem::remove(tree.Path("R/b"));
  };

  try {
    view.AddAllSubFolder(tree.Path("R"), op);
    FAIL() << "the add went on past a vanished folder";
  } catch (const engine::AddError& error) {
    EXPECT_EQ(error.Subject(), tree.Path("R/b"));
  }
  EXPECT_EQ(Rel(Keys()), (Paths{"R", "R/a"}));
}

}  // namespace
