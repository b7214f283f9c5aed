// SPDX-License-Identifier: GPL-3.0-or-later
// Selection and list maintenance over five real folders: what stays, what is raised, what the
// list view is asked for, and that the disk is never touched.
#include <gtest/gtest.h>

#include <filesystem>

#include "EngineFixture.h"

namespace {

using enginetest::EngineFixture;
using Paths = std::vector<std::string>;

// Counts the list's requests for the keyboard focus; ignores everything else.
class FocusCounter : public engine::ListViewObserver {
 public:
  int focusRequests = 0;
  void ItemsAboutToBeInserted(int, int) override {}
  void ItemsInserted() override {}
  void ItemsAboutToBeRemoved(int, int) override {}
  void ItemsRemoved() override {}
  void AboutToReset() override {}
  void Reset() override {}
  void AboutToReorder() override {}
  void Reordered(const std::vector<int>&) override {}
  void ItemChanged(int) override {}
  void SelectionChanged(int, int) override {}
  void FocusRequested() override { ++focusRequests; }
};

class FolderViewSelection : public EngineFixture {
 protected:
  // The folders go in by name order, so f1 stands at position 1 and f5 at position 5, as the tests
  // below rely on. A failed ASSERT_EQ returns from this helper only; the calling test runs on.
  void Fill() {
    for (const char* name : {"f1", "f2", "f3", "f4", "f5"}) view.AddOne(tree.Dir(name), op);
    ASSERT_EQ(list.Count(), 5);
  }
  // Adds to the selection: entries selected earlier stay selected.
  void Select(std::initializer_list<int> positions) {
    for (int p : positions) list.SetSelected(p, true);
  }
  bool AllFoldersStillOnDisk() const {
    for (const char* name : {"f1", "f2", "f3", "f4", "f5"}) {
      if (!std::filesystem::is_directory(tree.Path(name))) return false;
    }
    return true;
  }
};

struct RemoveCase {
  const char* name;
  std::vector<int> selected;
  Paths remaining;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name for a failed test
// instead of the struct's bytes.
void PrintTo(const RemoveCase& c, std::ostream* os) { *os << c.name; }

class FolderViewRemove : public FolderViewSelection,
                         public ::testing::WithParamInterface<RemoveCase> {};

TEST_P(FolderViewRemove, TakesOutTheSelectedEntriesAndRaisesApplyListViewOnce) {
  Fill();
  // Select takes an initializer_list, to which the case's vector does not convert, hence the loop.
  // In Scattered, taking 2, 3 and 5 out of five leaves positions 1 and 4, so f1 and f4.
  for (int p : GetParam().selected) list.SetSelected(p, true);

  view.RemoveFolder();

  EXPECT_EQ(Rel(Keys()), GetParam().remaining);
  // Fill leaves the counter at 0, so this one event comes from RemoveFolder, and it is expected
  // even when nothing was selected.
  EXPECT_EQ(applied, 1);
  EXPECT_TRUE(AllFoldersStillOnDisk());
}

INSTANTIATE_TEST_SUITE_P(Cases, FolderViewRemove,
                         ::testing::Values(RemoveCase{"Scattered", {2, 3, 5}, {"f1", "f4"}},
                                           RemoveCase{
                                               "NoneSelected", {}, {"f1", "f2", "f3", "f4", "f5"}},
                                           RemoveCase{"AllSelected", {1, 2, 3, 4, 5}, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FolderViewSelection, AllClearEmptiesTheListAndRaisesApplyListViewEachTime) {
  Fill();
  view.AllClear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(applied, 1);

  view.AllClear();  // already empty: still raised
  EXPECT_EQ(applied, 2);
  EXPECT_TRUE(AllFoldersStillOnDisk());
}

TEST_F(FolderViewSelection, SelectItemCountCountsTheSelectedEntries) {
  EXPECT_EQ(view.SelectItemCount(), 0.0);
  Fill();
  Select({2, 4});
  EXPECT_EQ(view.SelectItemCount(), 2.0);
}

TEST_F(FolderViewSelection, AllSelectSelectsEveryEntryAndTakesTheFocusOnlyWhenAsked) {
  FocusCounter focus;
  list.SetObserver(&focus);

  view.AllSelect(true);  // an empty list still takes the focus
  EXPECT_EQ(focus.focusRequests, 1);

  Fill();
  view.AllSelect(false);
  EXPECT_EQ(view.SelectItemCount(), 5.0);
  // Still 1, from the call on the empty list: AllSelect(false) selected all five without asking
  // for the focus.
  EXPECT_EQ(focus.focusRequests, 1);
  EXPECT_EQ(applied, 0);
  // focus dies at the end of this body while list, a fixture member, lives on, so it must be
  // detached first or the list would be left with a dangling observer.
  list.SetObserver(nullptr);
}

}  // namespace
