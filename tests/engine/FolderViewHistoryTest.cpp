// SPDX-License-Identifier: GPL-3.0-or-later
// What a finished add hands to the history (AddFinished), in each mode, on a real tree: every
// listed folder with its size and number of direct subfolders, a folder left out by a filter
// not among them; nothing for a path that is no folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>

#include "EngineFixture.h"
#include "engine/SettingKeys.h"
#include "platform/text/NumberFormat.h"

namespace {

using engine::FolderView;
using enginetest::EngineFixture;

struct Handed {
  std::string path;
  std::uint64_t size;
  std::uint32_t subFolders;
  bool operator==(const Handed&) const = default;
};

void PrintTo(const Handed& h, std::ostream* os) {
  *os << h.path << " " << h.size << " " << h.subFolders;
}

class FolderViewHistory : public EngineFixture {
 protected:
  void SetUp() override {
    tree.File("A/file.txt", 3);
    tree.File("A/B/D/f", 5);
    tree.File("A/C/f", 7);
    tree.File("A/x/y/f", 11);  // x is kept out by its name, y below it is listed
    op.Set(engine::SettingKeys::kNoName.name, std::string("x"));
    view.AddFinished = [this](const std::string& top, engine::AddMode mode,
                              std::vector<engine::HistoryEntry>&& listed) {
      ++raised;
      handedTop = Rel(top);
      handedMode = mode;
      for (const engine::HistoryEntry& e : listed)
        handed.push_back({Rel(e.path), e.size, e.subFolders});
    };
  }
  int raised = 0;
  std::string handedTop;
  engine::AddMode handedMode{};
  std::vector<Handed> handed;
};

TEST_F(FolderViewHistory, EachModeHandsOverWhatItListed) {
  using Mode = void (FolderView::*)(const std::string&, const engine::Settings&);
  const std::tuple<Mode, engine::AddMode, std::vector<Handed>> cases[] = {
      {&FolderView::AddOne, engine::AddMode::kOne, {{"A", 26, 3}}},
      {&FolderView::AddSubFolder,
       engine::AddMode::kSubFolders,
       {{"A", 26, 3}, {"A/B", 5, 1}, {"A/C", 7, 0}}},
      {&FolderView::AddAllSubFolder,
       engine::AddMode::kAllSubFolders,
       {{"A", 26, 3}, {"A/B", 5, 1}, {"A/B/D", 5, 0}, {"A/C", 7, 0}, {"A/x/y", 11, 0}}},
  };
  for (const auto& [mode, expectedMode, expected] : cases) {
    SCOPED_TRACE(static_cast<int>(expectedMode));
    list.Clear();
    raised = 0;
    handed.clear();
    (view.*mode)(tree.Path("A"), op);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(handedTop, "A");
    EXPECT_EQ(handedMode, expectedMode);
    EXPECT_EQ(handed, expected);
  }
  raised = 0;
  view.AddAllSubFolder(tree.Path("A/gone"), op);
  view.AddAllSubFolder(tree.Path("A/file.txt"), op);
  EXPECT_EQ(raised, 0);
}

// Going on past a folder removed mid-add, the history keeps the sizes the list then shows: the
// folder above it lowered by what left, the folder itself not among the entries.
TEST_F(FolderViewHistory, GoingOnPastAFolderGoneMidAddKeepsTheLoweredSizes) {
  op.Set(engine::SettingKeys::kGoOnUnreadable.name, std::int64_t{1});
  onAdding = [this](const std::string& path) {
    if (Rel(path) == "A/B") std::filesystem::remove_all(tree.Path("A/C"));
  };
  view.AddAllSubFolder(tree.Path("A"), op);
  EXPECT_EQ(raised, 1);
  std::vector<std::string> paths;
  for (const Handed& h : handed) {
    paths.push_back(h.path);
    // As the list shows it (on Linux the folder above lowered to 19 from 26).
    EXPECT_EQ(platform::SizeTextValue(list.Item(tree.Path(h.path)).subItem1), h.size) << h.path;
  }
  EXPECT_EQ(paths, (std::vector<std::string>{"A", "A/B", "A/B/D", "A/x/y"}));
}

}  // namespace
