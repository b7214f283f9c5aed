// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "engine/Settings.h"

namespace {

TEST(SettingsMap, KeysMatchWithoutLetterCaseAndKeepTheirFirstPlace) {
  engine::Settings map;
  map.Set("byte_min", std::int64_t{2});
  map.Set("NoName", std::string("tmp,old"));
  map.Set("BYTE_MIN", std::int64_t{3});

  ASSERT_EQ(map.Size(), 2u);
  EXPECT_EQ(map.Entries()[0].first, "byte_min");
  EXPECT_EQ(std::get<std::int64_t>(*map.Find("Byte_Min")), 3);
  EXPECT_EQ(std::get<std::string>(*map.Find("noname")), "tmp,old");
  EXPECT_EQ(map.Find("nodir"), nullptr);
}

// What is worked out from a map stands while the map's revision does: every change gives a new
// one, a copy shares it, and a map moved from (left empty) does not keep it.
TEST(SettingsMap, TheRevisionChangesWithTheEntries) {
  engine::Settings map;
  map.Set("nodir", std::string());
  const std::uint64_t first = map.Revision();
  engine::Settings copy = map;
  EXPECT_EQ(copy.Revision(), first);
  map.Set("nodir", std::string());  // even the same value: no comparison is promised
  EXPECT_NE(map.Revision(), first);
  copy.Set("noname", std::string("x"));
  EXPECT_NE(copy.Revision(), first);
  EXPECT_NE(copy.Revision(), map.Revision());

  const std::uint64_t before = map.Revision();
  engine::Settings moved = std::move(map);
  EXPECT_EQ(moved.Revision(), before);
  EXPECT_NE(map.Revision(), before);  // NOLINT(bugprone-use-after-move): what a move leaves
  EXPECT_TRUE(map.Empty());           // NOLINT(bugprone-use-after-move)
}

}  // namespace
