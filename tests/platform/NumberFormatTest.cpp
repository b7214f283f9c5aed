// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/list/ListView.h"
#include "engine/list/ListViewColumnSort.h"
#include "fixtures/TempTree.h"
#include "platform/text/NumberFormat.h"

namespace {

using platform::CountText;
using platform::FormatSize;

// Sets LC_NUMERIC for one test and puts the previous one back.
class NumericLocale {
 public:
  explicit NumericLocale(const char* name) : previous_(std::setlocale(LC_NUMERIC, nullptr)) {
    applied_ = std::setlocale(LC_NUMERIC, name) != nullptr;
  }
  ~NumericLocale() { std::setlocale(LC_NUMERIC, previous_.c_str()); }
  bool Applied() const { return applied_; }

 private:
  std::string previous_;
  bool applied_ = false;
};

TEST(NumberFormat, SizesAreGroupedInThreesWithACommaWhereTheLocaleGroupsNothing) {
  NumericLocale locale("C");  // the "C" locale names no grouping separator
  const std::pair<double, const char*> cases[] = {
      {0, "0"},
      {0.4, "0"},
      {999, "999"},
      {1000, "1,000"},
      {1234567, "1,234,567"},
      {999999, "999,999"},
      {1e15, "1,000,000,000,000,000"},
      {-1234, "(1,234)"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(FormatSize(value), text) << value;
  EXPECT_EQ(platform::GroupingSeparator(), ',');
  EXPECT_EQ(platform::DecimalSeparator(), '.');
}

// The column sort's padded form holds 20 digits, as many as the largest 64-bit number; sizes
// up to 2^64 (the most a saturated sum shows) sort by their numbers and read as before after.
TEST(NumberFormat, TheSizeSortPadsToTwentyDigitsAndSizesUpToTwoToTheSixtyFourSortAsNumbers) {
  NumericLocale locale("C");
  EXPECT_EQ(platform::PaddedSizeText("1,234,567"), "00000000000001234567");
  EXPECT_EQ(platform::PaddedSizeText("0"), "00000000000000000000");
  EXPECT_EQ(platform::PaddedSizeText("18,446,744,073,709,551,616"), "18446744073709551616");
  EXPECT_EQ(platform::PaddedSizeText("(1,234)"), std::nullopt);
  EXPECT_EQ(platform::GroupedSizeText("00000000000001234567"), "1,234,567");
  EXPECT_EQ(platform::SizeTextValue("18,446,744,073,709,551,615"), UINT64_MAX);
  EXPECT_EQ(platform::SizeTextValue("18,446,744,073,709,551,616"), std::nullopt);

  const std::vector<std::string> ascending = {
      "0", "99,999,999,999,999,999", "9,999,999,999,999,999,999", "18,446,744,073,709,551,615",
      "18,446,744,073,709,551,616"};
  engine::ListView list;
  for (std::size_t i : {3u, 0u, 4u, 2u, 1u}) {
    const int position = list.Add("k" + std::to_string(i), "n");
    list.SetSubItem(position, 1, ascending[i]);
  }
  list.SetSortOrder(1);  // the click flips it to ascending
  engine::SortByColumnClick(list, 2);
  std::vector<std::string> sizes;
  for (int position = 1; position <= list.Count(); ++position)
    sizes.push_back(list.Item(position).subItem1);
  EXPECT_EQ(sizes, ascending);
}

TEST(NumberFormat, CountsAreDigitsOnly) {
  const std::pair<double, const char*> cases[] = {
      {0, "0"},
      {15, "15"},
      {1234567, "1234567"},
      {-3, "-3"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(CountText(value), text) << value;
}

#ifndef _WIN32
// Linux only: there the separators follow the C library's locale the program runs in (on
// Windows they are the user's regional settings). Only C, C.utf8 and POSIX are installed
// here, so a German locale is compiled for this test into a temporary directory.
TEST(NumberFormat, SeparatorsFollowTheProgramsLocale) {
  if (std::system("command -v localedef >/dev/null 2>&1") != 0) GTEST_SKIP() << "no localedef";
  fixtures::TempTree tree;
  std::string target = tree.Path("de_DE.UTF-8");
  std::string command = "localedef -i de_DE -f UTF-8 '" + target + "' >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) GTEST_SKIP() << "cannot compile the de_DE locale";

  const char* oldPath = std::getenv("LOCPATH");
  std::string savedPath = oldPath != nullptr ? oldPath : "";
  setenv("LOCPATH", tree.Root().c_str(), 1);
  {
    NumericLocale locale("de_DE.UTF-8");
    EXPECT_TRUE(locale.Applied());
    if (locale.Applied()) {
      EXPECT_EQ(FormatSize(1234567), "1.234.567");
      EXPECT_EQ(platform::DecimalSeparator(), ',');
      EXPECT_EQ(CountText(1234567), "1234567");
    }
  }
  if (oldPath != nullptr)
    setenv("LOCPATH", savedPath.c_str(), 1);
  else
    unsetenv("LOCPATH");
}
#endif

}  // namespace
