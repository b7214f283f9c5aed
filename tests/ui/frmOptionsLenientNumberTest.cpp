// SPDX-License-Identifier: GPL-3.0-or-later
// The options dialog's lenient reading of size texts and its conversion to bytes, as tables.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "ui/dialogs/frmOptions.h"
#include "ui/dialogs/frmOptionsLenientNumber.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

struct Reading {
  std::string text;
  double number;
};

TEST(LenientNumber, ReadsTheNumberAtTheStartOfTheText) {
  const Reading cases[] = {
      {"10", 10},
      {"1.5", 1.5},
      {"1,000", 1},     // the thousands separator ends the number
      {"1 000", 1000},  // blanks, tabs and line feeds are dropped wherever they stand
      {" \t1\n2 ", 12},
      {"12abc", 12},
      {"abc", 0},
      {"", 0},
      {"   ", 0},
      {"&H1F", 31},
      {"&h1f", 31},
      {"&H 1F", 31},
      {"&HFFFF", 65535},  // a whole number, no 16-bit wrap-around
      {"&H1G", 1},
      {"&H", 0},
      {"&O17", 15},
      {"&o17", 15},
      {"&O18", 1},
      {"&X1", 0},
      {"-&H1", 0},
      {"1e3", 1000},
      {"1E+3", 1000},
      {"2.5e-1", 0.25},
      {"1e", 1},  // an exponent without digits is not read
      {"1e+", 1},
      {"-5", -5},
      {"+.5", 0.5},
      {"5.", 5},
      {".", 0},
      {"-", 0},
      {"1.2.3", 1.2},
      {"\xEF\xBC\x91\xEF\xBC\x90", 0},  // full-width １０ from an input method: no digits
      {"1\xEF\xBC\x90", 1},             // 1０
      {"\xE3\x80\x80"
       "1",
       0},              // a full-width blank is not dropped
      {"1e400", kInf},  // beyond a double: infinity
      {"-1e400", -kInf},
      {std::string(400, '9'), kInf},
      {"1e-400", 0},
      {"0." + std::string(400, '0') + "1", 0},
      {"0e999999999999999999999", 0},
  };
  for (const Reading& c : cases) {
    EXPECT_EQ(ui::LenientNumber(c.text), c.number) << "text \"" << c.text << "\"";
  }
}

struct Conversion {
  double size;
  std::int16_t cIdx;
  double bytes;
};

TEST(LenientNumber, FormatByteTurnsTheUnitIntoBytes) {
  const Conversion cases[] = {
      {10, 1, 10},        {1.5, 2, 1500}, {2, 3, 2000000},  {10, 0, 0},  // "なし"
      {10, -1, 0},                                                       // nothing selected
      {10, 4, 0},         {kInf, 0, 0},   {1e306, 3, kInf},  // the product beyond a double's range
      {-1e306, 3, -kInf},
  };
  for (const Conversion& c : cases) {
    EXPECT_EQ(ui::frmOptions::FormatByte(c.size, c.cIdx), c.bytes)
        << c.size << " in unit " << c.cIdx;
  }
}

}  // namespace
