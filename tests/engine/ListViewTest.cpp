// SPDX-License-Identifier: GPL-3.0-or-later
// The folder list's item store: keyed items, positions, removal, sorting with the list's text
// order, selection and the notifications a view follows.
#include "engine/list/ListView.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using engine::CompareListTexts;
using engine::ListItem;
using engine::ListView;

// Records every notification together with the item count the store had at that moment, so
// a test can tell "before the change" from "after it".
class RecordingObserver : public engine::ListViewObserver {
 public:
  explicit RecordingObserver(const ListView& store) : store_(store) {}

  void ItemsAboutToBeInserted(int first, int last) override { Log("insert", first, last); }
  void ItemsInserted() override { Log("inserted"); }
  void ItemsAboutToBeRemoved(int first, int last) override { Log("remove", first, last); }
  void ItemsRemoved() override { Log("removed"); }
  void AboutToReset() override { Log("reset"); }
  void Reset() override { Log("was reset"); }
  void AboutToReorder() override {
    Log("reorder");
    keysBeforeReorder.clear();
    for (const auto& item : store_) keysBeforeReorder.push_back(item->key);
  }
  void Reordered(const std::vector<int>& newPositionOfOld) override {
    Log("reordered");
    lastPermutation = newPositionOfOld;
  }
  void ItemChanged(int position) override { Log("changed", position, position); }
  void SelectionChanged(int first, int last) override { Log("selection", first, last); }
  void FocusRequested() override { Log("focus"); }
  void StoreDestroyed() override { Log("destroyed"); }

  std::vector<std::string> events;
  std::vector<std::string> keysBeforeReorder;
  std::vector<int> lastPermutation;

 private:
  void Log(const std::string& what, int first = 0, int last = 0) {
    std::string entry = what;
    if (first != 0 || last != 0) entry += " " + std::to_string(first) + ".." + std::to_string(last);
    entry += " @" + std::to_string(store_.Count());
    events.push_back(entry);
  }
  const ListView& store_;
};

std::vector<std::string> Keys(const ListView& store) {
  std::vector<std::string> keys;
  for (const auto& item : store) keys.push_back(item->key);
  return keys;
}

// A store with the given keys, each item's text equal to its key.
void Fill(ListView& store, const std::vector<std::string>& keys) {
  for (const auto& key : keys) store.Add(key, key);
}

TEST(ListViewTest, KeyedAddLookupAndDuplicate) {
  ListView store;
  EXPECT_EQ(store.Add("/d/a", "a"), 1);
  EXPECT_EQ(store.Add("/d/b", "b"), 2);
  EXPECT_EQ(store.Count(), 2);
  EXPECT_EQ(store.Item("/d/b").text, "b");
  EXPECT_EQ(&store.Item(2), &store.Item("/d/b"));
  EXPECT_EQ(store.Find("/d/missing"), nullptr);
  EXPECT_THROW(store.Item(std::string("/d/missing")), std::out_of_range);
  EXPECT_THROW(store.Item(0), std::out_of_range);
  EXPECT_THROW(store.Item(3), std::out_of_range);

  RecordingObserver observer(store);
  store.SetObserver(&observer);
  EXPECT_THROW(store.Add("/d/a", "again"), std::invalid_argument);
  EXPECT_EQ(store.Count(), 2);
  EXPECT_EQ(store.Item("/d/a").text, "a");
  EXPECT_TRUE(observer.events.empty());
  // Keys are compared exactly: a path differing in letter case is another folder here.
  EXPECT_NO_THROW(store.Add("/d/A", "A"));
  store.SetObserver(nullptr);
}

TEST(ListViewTest, SubItemsAreReadAndWritten) {
  ListView store;
  store.Add("k", "name");
  store.SetSubItem(1, 1, "1,234");
  store.SetSubItem(1, 2, "/x/k");
  store.SetText(1, "renamed");
  const ListItem& item = store.Item("k");
  EXPECT_EQ(item.text, "renamed");
  EXPECT_EQ(item.subItem1, "1,234");
  EXPECT_EQ(engine::ColumnText(item, 2), "/x/k");
  EXPECT_THROW(store.SetSubItem(1, 4, "x"), std::out_of_range);
  EXPECT_THROW(store.SetSubItem(2, 1, "x"), std::out_of_range);
}

// An entry whose path column is its key (every entry an add makes) keeps the text once; the
// column still reads, sorts and is rewritten as any other.
TEST(ListViewTest, APathColumnThatIsTheKeyReadsSortsAndIsRewritten) {
  ListView store;
  store.Add("/b", "b", "2", "/b");
  store.Add("/a", "a", "1", "/a");
  store.Add("/c", "c", "3", "/elsewhere");
  EXPECT_EQ(engine::ColumnText(store.Item("/a"), 2), "/a");
  EXPECT_EQ(engine::ColumnText(store.Item("/c"), 2), "/elsewhere");
  store.SetSortKey(2);
  store.SetSorted(true);
  EXPECT_EQ(Keys(store), (std::vector<std::string>{"/a", "/b", "/c"}));
  store.SetSubItem(1, 2, "/z");
  EXPECT_EQ(engine::ColumnText(store.Item(1), 2), "/z");
  EXPECT_EQ(store.Item(1).key, "/a");  // the key stays what it was
  store.SetSubItem(1, 2, "/a");        // the key again: read as it is
  EXPECT_EQ(engine::ColumnText(store.Item(1), 2), "/a");
}

TEST(ListViewTest, RemoveByPositionMovesLaterItemsUp) {
  ListView store;
  Fill(store, {"a", "b", "c", "d"});
  RecordingObserver observer(store);
  store.SetObserver(&observer);
  store.Remove(2);
  EXPECT_EQ(Keys(store), (std::vector<std::string>{"a", "c", "d"}));
  EXPECT_EQ(store.Find("b"), nullptr);
  EXPECT_EQ(store.Item(2).key, "c");
  EXPECT_EQ(observer.events, (std::vector<std::string>{"remove 2..2 @4", "removed @3"}));
  EXPECT_THROW(store.Remove(4), std::out_of_range);
  // The key is free again.
  EXPECT_EQ(store.Add("b", "b"), 4);
  store.SetObserver(nullptr);
}

TEST(ListViewTest, RemoveIfTakesPositionsTwoThreeFiveOfFiveInOnePass) {
  ListView store;
  Fill(store, {"1", "2", "3", "4", "5"});
  for (int p : {2, 3, 5}) store.SetSelected(p, true);
  store.SetFocusedPosition(4);
  RecordingObserver observer(store);
  store.SetObserver(&observer);
  int asked = 0;
  EXPECT_EQ(store.RemoveIf([&asked](const ListItem& item) {
    ++asked;
    return item.selected;
  }),
            3u);
  EXPECT_EQ(asked, 5);
  EXPECT_EQ(Keys(store), (std::vector<std::string>{"1", "4"}));
  EXPECT_EQ(store.Find("3"), nullptr);
  EXPECT_EQ(store.SelectedCount(), 0);
  EXPECT_EQ(store.FocusedPosition(), 2);  // the focused item "4" moved up with its neighbours
  EXPECT_EQ(observer.events, (std::vector<std::string>{"reset @5", "was reset @2"}));

  observer.events.clear();
  EXPECT_EQ(store.RemoveIf([](const ListItem&) { return false; }), 0u);
  EXPECT_TRUE(observer.events.empty());
  store.SetObserver(nullptr);
}

// Enough entries for the key table to grow several times; removing a few (taken out one by
// one) and then most (the table filled afresh with the rest) leaves each key found or free.
TEST(ListViewTest, ManyKeysAreFoundThroughGrowthAndBothKindsOfRemoval) {
  ListView store;
  auto key = [](int i) { return "/t/" + std::to_string(i % 7) + "/フォルダ" + std::to_string(i); };
  const int n = 5000;
  for (int i = 0; i < n; ++i) store.Add(key(i), std::to_string(i), "1", key(i));
  auto number = [](const ListItem& item) { return std::stoi(item.text); };
  EXPECT_EQ(store.RemoveIf([&](const ListItem& item) { return number(item) % 10 == 3; }), 500u);
  EXPECT_EQ(store.RemoveIf([&](const ListItem& item) { return number(item) % 10 != 7; }), 4000u);
  for (int i = 0; i < n; ++i) {
    const ListItem* found = store.Find(key(i));
    if (i % 10 == 7) {
      ASSERT_NE(found, nullptr) << i;
      EXPECT_EQ(found->text, std::to_string(i));
    } else {
      EXPECT_EQ(found, nullptr) << i;
    }
  }
  EXPECT_THROW(store.Add(key(7), "again"), std::invalid_argument);
  EXPECT_EQ(store.Add(key(3), "3"), 501);
  EXPECT_EQ(&store.Item(key(3)), &store.Item(501));
}

TEST(ListViewTest, RemovingTheFocusedItemLeavesNoFocus) {
  ListView store;
  Fill(store, {"a", "b", "c"});
  store.SetFocusedPosition(2);
  store.Remove(2);
  EXPECT_EQ(store.FocusedPosition(), 0);
  store.SetFocusedPosition(2);  // "c"
  store.Remove(1);
  EXPECT_EQ(store.FocusedPosition(), 1);
  store.RemoveIf([](const ListItem& item) { return item.key == "c"; });
  EXPECT_EQ(store.FocusedPosition(), 0);
}

TEST(ListViewTest, ClearEmptiesEverything) {
  ListView store;
  Fill(store, {"a", "b"});
  store.SetAllSelected(true);
  store.SetFocusedPosition(1);
  RecordingObserver observer(store);
  store.SetObserver(&observer);
  store.Clear();
  EXPECT_EQ(store.Count(), 0);
  EXPECT_EQ(store.Find("a"), nullptr);
  EXPECT_EQ(store.SelectedItem(), nullptr);
  EXPECT_EQ(store.FocusedPosition(), 0);
  EXPECT_EQ(store.begin(), store.end());
  EXPECT_EQ(observer.events, (std::vector<std::string>{"reset @2", "was reset @0"}));
  EXPECT_EQ(store.Add("a", "a"), 1);
  store.SetObserver(nullptr);
}

// The list's text order. Each row: a, b and the sign of CompareListTexts(a, b).
struct CollationCase {
  const char* a;
  const char* b;
  int sign;
};

TEST(ListViewCollationTest, CasesAJapaneseUserExpects) {
  const CollationCase cases[] = {
      {"abc", "ABC", 0},                             // ASCII case is ignored
      {"Folder", "folder", 0},                       //
      {"ＡＢＣ", "ａｂｃ", 0},                       // so is full-width case
      {"Ｚ", "ｚ", 0},                               //
      {"ＡＢＣ", "ABC", 1},                          // but full-width is not half-width
      {"_", "a", -1},                                // letters fold to their small forms
      {"_", "A", -1},                                //
      {"Ｚ", "［", 1},                               // full-width likewise: ｚ comes after ［
      {"a10", "a9", -1},                             // digits are characters, not numbers
      {"0000000000000900", "0000000000001000", -1},  // equal-length digit strings: numerically
      {"0000000000025000", "0000000000001000", 1},   //
      {"1,000", "900", -1},                          // grouped sizes do not sort as numbers
      {"ab", "abc", -1},                             // a prefix sorts first
      {"", "a", -1},                                 //
      {"あ", "ア", -1},                              // hiragana before katakana
      {"ア", "亜", -1},                              // katakana before kanji
      {"フォルダ", "ﾌｫﾙﾀﾞ", -1},                     // full-width katakana before half-width
      {"がっこう", "かっこう", 1},  // no kana folding: voiced marks count (code points)
      {"É", "é", -1},               // only A-Z and Ａ-Ｚ are folded
      {"z", "É", -1},               // code point order beyond ASCII
  };
  for (const auto& c : cases) {
    const int result = CompareListTexts(c.a, c.b);
    const int sign = (result > 0) - (result < 0);
    EXPECT_EQ(sign, c.sign) << "\"" << c.a << "\" vs \"" << c.b << "\"";
  }
}

TEST(ListViewCollationTest, IsAStrictWeakOrderEvenForMalformedText) {
  const std::vector<std::string> texts = {"",         "a",
                                          "A",        "b",
                                          "ab",       "Ａ",
                                          "ａ",       "［",
                                          "\xEF\xBC", "\xEF\xBC\xA1",
                                          "\xBC\xA1", "\xEF\xBD\x81",
                                          "\xA1",     "\xEF",
                                          "\xFF",     "フォルダ",
                                          "ﾌｫﾙﾀﾞ",    "0009",
                                          "0010"};
  auto sign = [](int v) { return (v > 0) - (v < 0); };
  for (const auto& a : texts) {
    EXPECT_EQ(CompareListTexts(a, a), 0);
    for (const auto& b : texts) {
      ASSERT_EQ(sign(CompareListTexts(a, b)), -sign(CompareListTexts(b, a)));
      for (const auto& c : texts) {
        if (CompareListTexts(a, b) <= 0 && CompareListTexts(b, c) <= 0) {
          ASSERT_LE(CompareListTexts(a, c), 0) << a << " " << b << " " << c;
        }
      }
    }
  }
}

TEST(ListViewCollationTest, TheStoresSortAgreesWithTheComparison) {
  // Texts longer than eight bytes that differ late, only in case, or by a zero byte.
  const std::vector<std::string> texts = {"/home/user/b",
                                          "/home/user/A",
                                          "/home/user/a",
                                          "/home/user/Ａ",
                                          "/home/user/ａb",
                                          "/home/user/",
                                          "/home/usez",
                                          std::string("/home/user/a\0", 13),
                                          std::string("ab\0", 3),
                                          "ab",
                                          "\xEF\xBC",
                                          "\xEF\xBC\xA1",
                                          "Ａ",
                                          "a",
                                          "",
                                          "ﾌｫﾙﾀﾞ",
                                          "フォルダ",
                                          "0000000000000900",
                                          "0000000000001000"};
  for (int order : {0, 1}) {
    ListView store;
    for (std::size_t i = 0; i < texts.size(); ++i) store.Add(std::to_string(i), texts[i]);
    store.SetSortOrder(order);
    store.SetSorted(true);
    for (int p = 1; p < store.Count(); ++p) {
      const int c = CompareListTexts(store.Item(p).text, store.Item(p + 1).text);
      if (order == 0) {
        EXPECT_LE(c, 0) << p;
      } else {
        EXPECT_GE(c, 0) << p;
      }
    }
  }
}

// Items whose three columns each give a different order.
void FillSortSample(ListView& store) {
  struct Row {
    const char* key;
    const char* text;
    const char* size;  // padded, as the window writes it for a sort
    const char* path;
  };
  const Row rows[] = {{"k1", "beta", "0000000000001000", "/z/beta"},
                      {"k2", "Alpha", "0000000000000900", "/m/Alpha"},
                      {"k3", "gamma", "0000000025000000", "/a/gamma"},
                      {"k4", "ALPHA", "0000000000000005", "/q/ALPHA"}};
  for (const auto& row : rows) {
    const int p = store.Add(row.key, row.text);
    store.SetSubItem(p, 1, row.size);
    store.SetSubItem(p, 2, row.path);
  }
}

class ListViewSortTest : public ::testing::Test {
 protected:
  void SetUp() override { FillSortSample(store); }
  ListView store;
};

TEST(ListViewSortOrderTest, SortsByEachColumnInBothOrders) {
  struct Case {
    int key;
    int order;
    std::vector<std::string> keys;
  };
  const Case cases[] = {
      // "Alpha" and "ALPHA" are equal texts: they keep their order (k2 before k4) both ways.
      {0, 0, {"k2", "k4", "k1", "k3"}}, {0, 1, {"k3", "k1", "k2", "k4"}},
      {1, 0, {"k4", "k2", "k1", "k3"}}, {1, 1, {"k3", "k1", "k2", "k4"}},
      {2, 0, {"k3", "k2", "k4", "k1"}}, {2, 1, {"k1", "k4", "k2", "k3"}},
  };
  for (const auto& c : cases) {
    ListView list;
    FillSortSample(list);
    list.SetSortKey(c.key);
    list.SetSortOrder(c.order);
    list.SetSorted(true);
    EXPECT_EQ(Keys(list), c.keys) << "key " << c.key << " order " << c.order;
  }
}

TEST(ListViewSortOrderTest, EqualTextsKeepTheirOrder) {
  ListView list;
  for (const char* key : {"x1", "x2", "x3", "x4"}) list.Add(key, "");
  list.SetText(1, "same");
  list.SetText(2, "SAME");
  list.SetText(3, "Same");
  list.SetText(4, "other");
  list.SetSorted(true);
  EXPECT_EQ(Keys(list), (std::vector<std::string>{"x4", "x1", "x2", "x3"}));
  list.SetSortOrder(1);
  EXPECT_EQ(Keys(list), (std::vector<std::string>{"x1", "x2", "x3", "x4"}));
}

TEST_F(ListViewSortTest, SettingsSortOnlyWhileSortedIsOn) {
  const auto unsorted = Keys(store);
  store.SetSortKey(2);
  store.SetSortOrder(1);
  EXPECT_EQ(Keys(store), unsorted);  // Sorted is off: nothing moves
  EXPECT_EQ(store.SortKey(), 2);
  EXPECT_EQ(store.SortOrder(), 1);

  store.SetSorted(true);
  EXPECT_EQ(Keys(store), (std::vector<std::string>{"k1", "k4", "k2", "k3"}));
  // Re-sorts at once; the equal texts of k4 and k2 keep the order they had just now.
  store.SetSortKey(0);
  EXPECT_EQ(Keys(store), (std::vector<std::string>{"k3", "k1", "k4", "k2"}));
  store.SetSortOrder(0);
  EXPECT_EQ(Keys(store), (std::vector<std::string>{"k4", "k2", "k1", "k3"}));

  // A changed text does not move its item while Sorted is on; switching Sorted on again
  // (although it is on) sorts.
  store.SetText(1, "zeta");
  EXPECT_EQ(store.Item(1).key, "k4");
  store.SetSorted(true);
  EXPECT_EQ(Keys(store), (std::vector<std::string>{"k2", "k1", "k3", "k4"}));

  store.SetSorted(false);
  EXPECT_FALSE(store.Sorted());
  EXPECT_EQ(Keys(store), (std::vector<std::string>{"k2", "k1", "k3", "k4"}));
  EXPECT_THROW(store.SetSortKey(4), std::invalid_argument);
  EXPECT_THROW(store.SetSortOrder(2), std::invalid_argument);
}

TEST_F(ListViewSortTest, AddWhileSortedGoesToItsPlaceAndAfterwardsToTheEnd) {
  store.SetSorted(true);                   // by text, ascending: Alpha ALPHA beta gamma
  EXPECT_EQ(store.Add("k5", "alpha"), 3);  // after the equal texts
  EXPECT_EQ(store.Add("k6", "delta"), 5);
  store.SetSortOrder(1);  // gamma delta beta Alpha ALPHA alpha
  EXPECT_EQ(Keys(store), (std::vector<std::string>{"k3", "k6", "k1", "k2", "k4", "k5"}));
  EXPECT_EQ(store.Add("k7", "c"), 3);
  EXPECT_EQ(store.Add("k8", "aLPHA"), 8);  // after the equal ones in descending order too
  store.SetSortKey(1);
  // Under a sub-item key a new item sorts as the empty text it still has there.
  int position = store.Add("k9", "zz");
  EXPECT_EQ(position, store.Count());

  store.SetSorted(false);
  position = store.Add("k10", "a");
  EXPECT_EQ(position, store.Count());
  EXPECT_EQ(store.Item(store.Count()).key, "k10");
}

TEST_F(ListViewSortTest, ReorderNotificationDescribesTheMove) {
  RecordingObserver observer(store);
  store.SetObserver(&observer);
  store.SetFocusedPosition(1);  // "k1"
  store.SetSorted(true);
  ASSERT_EQ(observer.events, (std::vector<std::string>{"reorder @4", "reordered @4"}));
  ASSERT_EQ(observer.lastPermutation.size(), 4u);
  for (std::size_t old = 0; old < 4; ++old)
    EXPECT_EQ(store.Item(observer.lastPermutation[old]).key, observer.keysBeforeReorder[old]);
  EXPECT_EQ(store.Item(store.FocusedPosition()).key, "k1");

  // Already in order: nothing moves, nothing to tell.
  observer.events.clear();
  store.SetSorted(true);
  EXPECT_TRUE(observer.events.empty());
  store.SetObserver(nullptr);
}

TEST(ListViewTest, SelectionAndSelectedItem) {
  ListView store;
  Fill(store, {"a", "b", "c", "d"});
  EXPECT_EQ(store.SelectedPosition(), 0);
  EXPECT_EQ(store.SelectedItem(), nullptr);

  store.SetSelected(3, true);
  store.SetSelected(2, true);
  EXPECT_EQ(store.SelectedCount(), 2);
  EXPECT_EQ(store.SelectedItem()->key, "b");  // no focus: the first selected
  store.SetFocusedPosition(3);
  EXPECT_EQ(store.SelectedItem()->key, "c");  // the focused one when it is selected
  store.SetFocusedPosition(4);
  EXPECT_EQ(store.SelectedItem()->key, "b");  // focus on an unselected item: the first selected
  store.SetSelected(2, false);
  store.SetSelected(3, false);
  EXPECT_EQ(store.SelectedItem(), nullptr);  // the focused item alone is not "selected"

  store.SetAllSelected(true);
  EXPECT_EQ(store.SelectedCount(), 4);
  for (const auto& item : store) EXPECT_TRUE(item->selected);
  store.SetRangeSelected(2, 3, false);
  EXPECT_FALSE(store.Item(2).selected);
  EXPECT_FALSE(store.Item(3).selected);
  EXPECT_TRUE(store.Item(4).selected);
  EXPECT_EQ(store.SelectedCount(), 2);
  store.SetAllSelected(false);
  EXPECT_EQ(store.SelectedCount(), 0);
  EXPECT_THROW(store.SetSelected(5, true), std::out_of_range);
  EXPECT_THROW(store.SetRangeSelected(0, 2, true), std::out_of_range);
}

TEST(ListViewTest, NotificationsAViewNeeds) {
  auto store = std::make_unique<ListView>();
  RecordingObserver observer(*store);
  store->SetObserver(&observer);
  store->Add("a", "a");
  store->Add("b", "b");
  store->SetSubItem(2, 1, "10");
  store->SetSelected(1, true);
  store->SetSelected(1, true);  // unchanged: nothing to tell
  store->SetAllSelected(true);
  store->SetAllSelected(true);
  store->SetFocus();
  store->SetAllSelected(false);
  EXPECT_EQ(observer.events,
            (std::vector<std::string>{"insert 1..1 @0", "inserted @1", "insert 2..2 @1",
                                      "inserted @2", "changed 2..2 @2", "selection 1..1 @2",
                                      "selection 1..2 @2", "focus @2", "selection 1..2 @2"}));

  // Adding while sorted tells where the item goes.
  store->SetSorted(true);
  observer.events.clear();
  store->Add("0", "0");
  EXPECT_EQ(observer.events, (std::vector<std::string>{"insert 1..1 @2", "inserted @3"}));

  observer.events.clear();
  store.reset();
  EXPECT_EQ(observer.events.size(), 1u);
  EXPECT_EQ(observer.events[0].rfind("destroyed", 0), 0u);
}

TEST(ListViewTest, FocusFollowsItsItemWhenOthersAreInserted) {
  ListView store;
  Fill(store, {"b", "d"});
  store.SetFocusedPosition(2);  // "d"
  store.SetSorted(true);
  store.Add("a", "a");
  store.Add("c", "c");
  EXPECT_EQ(Keys(store), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(store.Item(store.FocusedPosition()).key, "d");
  store.SetFocusedPosition(9);  // outside the list: no focus
  EXPECT_EQ(store.FocusedPosition(), 0);
}

}  // namespace

namespace {

// A second window that shows the list (the size map) hears every change as the view does,
// after it, also inside nothing but a reset, and hears of the store's end.
TEST(ListViewTest, FurtherObserversHearEveryChangeAfterTheView) {
  auto store = std::make_unique<ListView>();
  RecordingObserver view(*store);
  RecordingObserver map(*store);
  std::vector<std::string> order;
  struct Ordered : RecordingObserver {
    Ordered(const ListView& s, std::vector<std::string>& o, std::string n)
        : RecordingObserver(s), order(o), name(std::move(n)) {}
    void ItemsInserted() override { order.push_back(name); }
    std::vector<std::string>& order;
    std::string name;
  };
  Ordered first(*store, order, "view");
  Ordered second(*store, order, "map");
  store->SetObserver(&first);
  store->AddObserver(&second);
  store->AddObserver(&map);
  store->AddObserver(&map);  // once however often added
  store->Add("/a", "a");
  EXPECT_EQ(order, (std::vector<std::string>{"view", "map"}));
  store->SetObserver(&view);
  store->RemoveObserver(&second);
  map.events.clear();

  store->Add("/b", "b");
  store->SetSelected(2, true);
  store->BeginReset();
  store->SetSubItem(1, 1, "5");
  store->EndReset();
  store->RemoveIf([](const ListItem& item) { return item.selected; });
  EXPECT_EQ(map.events, view.events);
  EXPECT_EQ(map.events,
            (std::vector<std::string>{"insert 2..2 @1", "inserted @2", "selection 2..2 @2",
                                      "reset @2", "was reset @2", "reset @2", "was reset @1"}));
  store.reset();
  EXPECT_EQ(map.events.back(), "destroyed @1");
}

}  // namespace
