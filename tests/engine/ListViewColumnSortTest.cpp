// SPDX-License-Identifier: GPL-3.0-or-later
// A column click gives the order the four sorts of a click give one after the other (sorted
// on by the old column, the sizes padded, the new column and the flipped direction set with
// sorted on, sorted on again, the sizes grouped, sorted off), although it sorts only once:
// checked against those steps on lists with many equal texts in every column, over runs of
// clicks on every column, and with the view told one reset per click. The long list is walked
// in the order its items lie in memory once a sort has scattered them.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/list/ListView.h"
#include "engine/list/ListViewColumnSort.h"
#include "platform/text/NumberFormat.h"

namespace {

using engine::ListView;

void Fill(ListView& list, std::uint32_t seed, int count) {
  std::mt19937 random(seed);
  const char* names[] = {"a", "B", "b", "フォルダ", "ﾌｫﾙﾀﾞ", "Ａ", "ａ", "a1", "a10", "a2"};
  for (int i = 0; i < count; ++i) {
    const std::string key = "/k/" + std::to_string(i);
    const int p = list.Add(key, names[random() % 10]);
    const std::uint64_t sizes[] = {0, 900, 1000, 25000000, 1000, 123456789012345ULL};
    list.SetSubItem(p, 1, platform::FormatSize(static_cast<double>(sizes[random() % 6])));
    list.SetSubItem(p, 2, random() % 3 == 0 ? std::string("/same") : key);
  }
}

// The click as its steps read, every sort a full stable sort of its own.
void ClickStepByStep(ListView& list, int column) {
  auto rewrite = [&list](bool padded) {
    for (int p = 1; p <= list.Count(); ++p) {
      const std::string& text = list.Item(p).subItem1;
      if (auto rewritten =
              padded ? platform::PaddedSizeText(text) : platform::GroupedSizeText(text))
        list.SetSubItem(p, 1, *rewritten);
    }
  };
  list.SetSorted(true);
  if (column == 2) rewrite(true);
  list.SetSortKey(column - 1);
  list.SetSortOrder((list.SortOrder() + 1) % 2);
  list.SetSorted(true);
  if (column == 2) rewrite(false);
  list.SetSorted(false);
}

std::vector<std::string> Rows(const ListView& list) {
  std::vector<std::string> rows;
  for (const auto& item : list) rows.push_back(item->key + "|" + item->text + "|" + item->subItem1);
  return rows;
}

class CountingObserver : public engine::ListViewObserver {
 public:
  void ItemsAboutToBeInserted(int, int) override { ++other; }
  void ItemsInserted() override { ++other; }
  void ItemsAboutToBeRemoved(int, int) override { ++other; }
  void ItemsRemoved() override { ++other; }
  void AboutToReset() override { ++resets; }
  void Reset() override {}
  void AboutToReorder() override { ++other; }
  void Reordered(const std::vector<int>&) override { ++other; }
  void ItemChanged(int) override { ++other; }
  void SelectionChanged(int, int) override { ++other; }
  void FocusRequested() override {}
  int resets = 0;
  int other = 0;
};

TEST(ListViewColumnSort, OneSortGivesTheOrderOfTheClicksSteps) {
  for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
    const int count = seed == 5 ? 6000 : 300;
    ListView fast;
    ListView steps;
    Fill(fast, seed, count);
    Fill(steps, seed, count);
    fast.SetSortOrder(1);
    steps.SetSortOrder(1);
    std::mt19937 random(seed * 7);
    for (int click = 0; click < 12; ++click) {
      const int column = 1 + static_cast<int>(random() % 3);
      SCOPED_TRACE("seed " + std::to_string(seed) + ", click " + std::to_string(click) +
                   " on column " + std::to_string(column));
      CountingObserver observer;
      fast.SetObserver(&observer);
      engine::SortByColumnClick(fast, column);
      fast.SetObserver(nullptr);
      ClickStepByStep(steps, column);
      ASSERT_EQ(Rows(fast), Rows(steps));
      EXPECT_EQ(fast.SortKey(), steps.SortKey());
      EXPECT_EQ(fast.SortOrder(), steps.SortOrder());
      EXPECT_FALSE(fast.Sorted());
      EXPECT_EQ(observer.resets, 1);
      EXPECT_EQ(observer.other, 0);
    }
  }
}

}  // namespace
