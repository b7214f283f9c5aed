// SPDX-License-Identifier: GPL-3.0-or-later
// The size map's layout on known lists: areas as the sizes say, rectangles nested as the paths
// are, entries without size, a single entry, a million entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/SizeMapLayout.h"

namespace {

using engine::LayOutSizeMap;
using engine::SizeMapEntry;
using engine::SizeMapRect;
using engine::SizeMapTree;

// Keys owned by the test, entries pointing into them.
struct Listed {
  explicit Listed(std::vector<std::pair<std::string, std::uint64_t>> list) {
    for (auto& [key, size] : list) {
      keys.push_back(key);
      sizes.push_back(size);
    }
    for (std::size_t i = 0; i < keys.size(); ++i) entries.push_back({keys[i], sizes[i]});
  }
  int Index(const std::string& key) const {
    for (std::size_t i = 0; i < keys.size(); ++i)
      if (keys[i] == key) return static_cast<int>(i);
    return -1;
  }
  std::vector<std::string> keys;
  std::vector<std::uint64_t> sizes;
  std::vector<SizeMapEntry> entries;
};

double AreaOf(const SizeMapRect& r) { return double(r.width) * double(r.height); }

bool Inside(const SizeMapRect& inner, const SizeMapRect& outer) {
  constexpr float e = 1e-3f;
  return inner.x >= outer.x - e && inner.y >= outer.y - e &&
         inner.x + inner.width <= outer.x + outer.width + e &&
         inner.y + inner.height <= outer.y + outer.height + e;
}

bool Overlap(const SizeMapRect& a, const SizeMapRect& b) {
  constexpr float e = 1e-3f;
  return a.x + e < b.x + b.width && b.x + e < a.x + a.width && a.y + e < b.y + b.height &&
         b.y + e < a.y + a.height;
}

// Each entry's rectangle and its own files' area, by entry.
struct ByEntry {
  explicit ByEntry(const std::vector<SizeMapRect>& rects) {
    for (const SizeMapRect& r : rects) (r.ownFiles ? own : entry)[r.entry].push_back(r);
  }
  std::map<int, std::vector<SizeMapRect>> entry, own;
};

// Two top folders, one with two levels listed below it, and a name that begins like a
// sibling's ("/r/ab" is not inside "/r/a").
TEST(SizeMapLayout, AreasFollowTheSizesAndRectanglesNestAsThePathsDo) {
  const Listed list({{"/r", 1000},
                     {"/r/a", 500},
                     {"/r/a/x", 200},
                     {"/r/ab", 300},
                     {"/s", 600},
                     {"/s/t", 600},
                     {"/lone/deep/folder", 400}});
  const SizeMapTree tree(list.entries);
  EXPECT_EQ(tree.Parent(list.Index("/r/a/x")), list.Index("/r/a"));
  EXPECT_EQ(tree.Parent(list.Index("/r/ab")), list.Index("/r"));
  EXPECT_EQ(tree.Parent(list.Index("/lone/deep/folder")), -1);
  EXPECT_EQ(tree.Depth(list.Index("/r/a/x")), 2);
  EXPECT_EQ(tree.Total(), 2000u);
  // Branches by the tops' sizes, the largest first; a subfolder is in its top's branch.
  EXPECT_EQ(tree.Branch(list.Index("/r/a/x")), 0);
  EXPECT_EQ(tree.Branch(list.Index("/s/t")), 1);
  EXPECT_EQ(tree.Branch(list.Index("/lone/deep/folder")), 2);
  EXPECT_EQ(tree.OwnWeight(list.Index("/r")), 200u);
  EXPECT_EQ(tree.OwnWeight(list.Index("/s")), 0u);

  const double width = 1280, height = 800;
  const std::vector<SizeMapRect> rects = LayOutSizeMap(tree, width, height);
  const ByEntry by(rects);
  const double perByte = width * height / 2000.0;
  for (std::size_t i = 0; i < list.keys.size(); ++i) {
    SCOPED_TRACE(list.keys[i]);
    const auto& mine = by.entry.at(static_cast<int>(i));
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_NEAR(AreaOf(mine[0]), double(list.sizes[i]) * perByte, 1.0);
    EXPECT_GE(mine[0].x, 0.f);
    EXPECT_GE(mine[0].y, 0.f);
    EXPECT_LE(mine[0].x + mine[0].width, width + 1e-3);
    EXPECT_LE(mine[0].y + mine[0].height, height + 1e-3);
    const int parent = tree.Parent(static_cast<int>(i));
    if (parent >= 0) {
      EXPECT_TRUE(Inside(mine[0], by.entry.at(parent)[0]));
    }
  }
  // The own files of /r: what its listed subfolders leave of it, inside it, beside them.
  const auto& own = by.own.at(list.Index("/r"));
  ASSERT_EQ(own.size(), 1u);
  EXPECT_NEAR(AreaOf(own[0]), 200 * perByte, 1.0);
  EXPECT_TRUE(Inside(own[0], by.entry.at(list.Index("/r"))[0]));
  EXPECT_FALSE(Overlap(own[0], by.entry.at(list.Index("/r/a"))[0]));
  EXPECT_FALSE(by.own.contains(list.Index("/s"))) << "/s/t fills /s";
  // Siblings and tops never overlap; together the tops cover the area.
  for (const char* a : {"/r", "/s", "/lone/deep/folder"}) {
    for (const char* b : {"/r", "/s", "/lone/deep/folder"}) {
      if (std::string(a) == b) continue;
      EXPECT_FALSE(Overlap(by.entry.at(list.Index(a))[0], by.entry.at(list.Index(b))[0]));
    }
  }
  EXPECT_FALSE(Overlap(by.entry.at(list.Index("/r/a"))[0], by.entry.at(list.Index("/r/ab"))[0]));
  // A parent comes before what lies in it.
  std::vector<int> seen;
  for (const SizeMapRect& r : rects) {
    if (r.ownFiles) continue;
    const int parent = tree.Parent(r.entry);
    if (parent >= 0) {
      EXPECT_NE(std::find(seen.begin(), seen.end(), parent), seen.end());
    }
    seen.push_back(r.entry);
  }
}

// A drive's root and a Windows-like root spelled with its separator hold what lies below them.
TEST(SizeMapLayout, ARootHoldsTheFoldersBelowIt) {
  const Listed list({{"/", 100}, {"/usr", 60}, {"/usr/lib", 30}, {"/var", 10}});
  const SizeMapTree tree(list.entries);
  EXPECT_EQ(tree.Parent(list.Index("/usr")), list.Index("/"));
  EXPECT_EQ(tree.Parent(list.Index("/var")), list.Index("/"));
  EXPECT_EQ(tree.Parent(list.Index("/usr/lib")), list.Index("/usr"));
  EXPECT_EQ(tree.Tops().size(), 1u);
  // One top entry: its subfolders, the largest first, are the branches the colours follow.
  EXPECT_EQ(tree.Branch(list.Index("/")), -1);
  EXPECT_EQ(tree.Branch(list.Index("/usr")), 0);
  EXPECT_EQ(tree.Branch(list.Index("/usr/lib")), 0);
  EXPECT_EQ(tree.Branch(list.Index("/var")), 1);
}

// Subfolders that add up to more than their parent (sizes taken at different times) make the
// parent count as their sum; the areas stay proportional to the weights.
TEST(SizeMapLayout, SubfoldersLargerThanTheirParentWidenIt) {
  const Listed list({{"/p", 100}, {"/p/a", 80}, {"/p/b", 70}, {"/q", 150}});
  const SizeMapTree tree(list.entries);
  EXPECT_EQ(tree.Weight(list.Index("/p")), 150u);
  EXPECT_EQ(tree.OwnWeight(list.Index("/p")), 0u);
  const ByEntry by(LayOutSizeMap(tree, 300, 100));
  EXPECT_NEAR(AreaOf(by.entry.at(list.Index("/p"))[0]), 15000, 1.0);
  EXPECT_NEAR(AreaOf(by.entry.at(list.Index("/p/a"))[0]), 8000, 1.0);
  EXPECT_FALSE(by.own.contains(list.Index("/p")));
}

TEST(SizeMapLayout, FoldersWithoutSizeHaveNoRectangle) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::uint64_t>> list;
    std::size_t rectangles;
  };
  const Case cases[] = {
      {"all empty", {{"/e", 0}, {"/e/f", 0}, {"/g", 0}}, 0},
      {"empty beside full", {{"/e", 0}, {"/full", 10}, {"/full/e", 0}}, 1},
      {"a single entry", {{"/only", 5}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Listed list(c.list);
    const std::vector<SizeMapRect> rects = LayOutSizeMap(SizeMapTree(list.entries), 640, 480);
    ASSERT_EQ(rects.size(), c.rectangles);
    for (const SizeMapRect& r : rects) {
      EXPECT_FALSE(std::isnan(r.width) || std::isnan(r.height));
      EXPECT_GT(AreaOf(r), 0.0);
    }
    if (c.rectangles == 1) {
      // The one entry with a size takes the whole area.
      EXPECT_FLOAT_EQ(rects[0].x, 0.f);
      EXPECT_FLOAT_EQ(rects[0].y, 0.f);
      EXPECT_FLOAT_EQ(rects[0].width, 640.f);
      EXPECT_FLOAT_EQ(rects[0].height, 480.f);
    }
  }
}

// A million entries: ten top folders of a hundred subfolders of about a thousand each: the tops
// and their subfolders at their areas, the rectangles inside the area, what is smaller than a
// pixel left out; and a stop asked for ends the work with nothing.
TEST(SizeMapLayout, AMillionEntries) {
  std::vector<std::pair<std::string, std::uint64_t>> list;
  list.reserve(1'000'000);
  for (int t = 0; t < 10; ++t) {
    const std::string top = "/t" + std::to_string(t);
    list.emplace_back(top, 0);
    for (int s = 0; s < 100; ++s) {
      const std::string sub = top + "/s" + std::to_string(s);
      list.emplace_back(sub, 0);
      for (int l = 0; l < 999 && list.size() < 1'000'000; ++l)
        list.emplace_back(sub + "/" + std::to_string(l), 1 + static_cast<std::uint64_t>(l % 7));
    }
  }
  ASSERT_EQ(list.size(), 1'000'000u);
  const Listed listed(std::move(list));
  const SizeMapTree tree(listed.entries);
  ASSERT_EQ(tree.EntryCount(), 1'000'000u);
  EXPECT_EQ(tree.Children(listed.Index("/t3")).size(), 100u);

  const double width = 1280, height = 800;
  const std::vector<SizeMapRect> rects = LayOutSizeMap(tree, width, height);
  const double perByte = width * height / static_cast<double>(tree.Total());
  std::size_t tops = 0;
  for (const SizeMapRect& r : rects) {
    ASSERT_GE(r.width, 1.f);
    ASSERT_GE(r.height, 1.f);
    ASSERT_GE(r.x, -1e-3f);
    ASSERT_LE(r.x + r.width, width + 1e-2);
    ASSERT_LE(r.y + r.height, height + 1e-2);
    if (!r.ownFiles && r.depth <= 1) {
      EXPECT_NEAR(AreaOf(r), static_cast<double>(tree.Weight(r.entry)) * perByte, 1.0);
      if (r.depth == 0) ++tops;
    }
  }
  EXPECT_EQ(tops, 10u);
  EXPECT_LT(rects.size(), 1'000'000u) << "a million rectangles do not fit in a million pixels";

  int asked = 0;
  const SizeMapTree stopped(listed.entries, [&asked] { return ++asked > 3; });
  EXPECT_TRUE(stopped.Stopped());
  EXPECT_TRUE(LayOutSizeMap(stopped, width, height).empty());
  EXPECT_TRUE(LayOutSizeMap(tree, width, height, 0.0, [] { return true; }).empty());
}

}  // namespace
