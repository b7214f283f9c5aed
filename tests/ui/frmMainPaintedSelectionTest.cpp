// SPDX-License-Identifier: GPL-3.0-or-later
// The folder list in the main window paints the store's selection: after select-all, a
// click, a Ctrl-click, a Shift-click, a sort by a column and the removal of the selection,
// the rows painted as selected are the entries the store holds as selected.
#include <cstdio>
#include <vector>

#include "frmMainFixture.h"
#include "ui/PaintedSelection.h"

namespace frmmaintest {
namespace {

using frmMainPaintedSelection = MainWindowFixture;

TEST_F(frmMainPaintedSelection, MatchesTheStoreAfterEveryKindOfChange) {
  // Sizes that sort apart from the names: folder i holds 37 * i mod 100 bytes.
  tree.Dir("top");
  for (int i = 1; i < 30; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "top/sub%02d", i);
    tree.Dir(name);
    tree.File(std::string(name) + "/f", (37 * i) % 100);
  }
  PickAndAdd(tree.Path("top"));
  const engine::ListView& store = window->ListItems();
  ASSERT_EQ(store.Count(), 30);
  ui::ListViewWidget& list = *window->ListView1;

  auto check = [&](const char* after) {
    SCOPED_TRACE(after);
    const testsupport::PaintedRows painted = testsupport::PaintedSelection(list);
    ASSERT_GT(painted.inSight.size(), 5u);
    std::vector<int> expected;
    for (int p : painted.inSight)
      if (store.Item(p).selected) expected.push_back(p);
    EXPECT_EQ(painted.selected, expected);
  };
  auto click = [&](int row, Qt::KeyboardModifiers modifiers) {
    const QPoint at = list.visualRect(list.model()->index(row, 0)).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, modifiers, at);
  };

  window->Command6->click();
  EXPECT_EQ(store.SelectedCount(), 30);
  check("select all");
  click(2, Qt::NoModifier);
  EXPECT_EQ(store.SelectedCount(), 1);
  check("a click");
  click(5, Qt::ControlModifier);
  click(7, Qt::ControlModifier);
  EXPECT_EQ(store.SelectedCount(), 3);
  check("Ctrl-clicks");
  click(10, Qt::ShiftModifier);
  EXPECT_EQ(store.SelectedCount(), 6);  // 3, 6, then 8..11 from the anchor at 8
  check("a Shift-click");
  window->SortByColumn(2);
  EXPECT_EQ(store.SelectedCount(), 6);
  check("sorting by size");
  window->Command5->click();
  EXPECT_EQ(store.Count(), 24);
  EXPECT_EQ(store.SelectedCount(), 0);
  check("removing the selection");
}

}  // namespace
}  // namespace frmmaintest
