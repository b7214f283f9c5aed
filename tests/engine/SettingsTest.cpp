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

}  // namespace
