// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "platform/text/TextEncoding.h"
#include "platform/text/Utf8Sequence.h"

namespace {

using platform::Cp932ToUtf8;
using platform::IsValidUtf8;
using platform::Utf8ToCp932;

struct RoundTrip {
  const char* utf8;
  std::string cp932;
};

// Windows' own bytes for each text: CP932 extensions (～ 8160, ① 8740), half-width katakana
// and the backslash, which plain Shift_JIS would turn into a yen sign.
const RoundTrip kRoundTrips[] = {
    {"フォルダ", "\x83\x74\x83\x48\x83\x8b\x83\x5f"},
    {"～", "\x81\x60"},
    {"①", "\x87\x40"},
    {"ﾌｫﾙﾀﾞ", "\xcc\xab\xd9\xc0\xde"},
    {"C:\\データ", "C:\\\x83\x66\x81\x5b\x83\x5e"},
    {"髙", "\xfb\xfc"},  // the IBM extension code, as Windows writes it
    {"", ""},
};

TEST(TextEncoding, JapaneseTextRoundTripsByteForByte) {
  for (const RoundTrip& c : kRoundTrips) {
    SCOPED_TRACE(c.utf8);
    auto encoded = Utf8ToCp932(c.utf8);
    ASSERT_TRUE(encoded.ok) << encoded.badCharacter;
    EXPECT_EQ(encoded.text, c.cp932);
    auto decoded = Cp932ToUtf8(encoded.text);
    ASSERT_TRUE(decoded.ok) << decoded.badCharacter;
    EXPECT_EQ(decoded.text, c.utf8);
  }
}

struct Unrepresentable {
  const char* utf8;
  const char* bad;
  std::size_t offset;
};

TEST(TextEncoding, TheNecSelectedCodeOfAnIbmKanjiReadsAsTheSameCharacter) {
  auto decoded = Cp932ToUtf8("\xee\xe0");
  ASSERT_TRUE(decoded.ok);
  EXPECT_EQ(decoded.text, "髙");
}

TEST(TextEncoding, ACharacterWithoutACodeIsReportedNotReplaced) {
  const Unrepresentable cases[] = {
      {"C:\\𠀋", "𠀋", 3},                  // outside the basic plane
      {"フォルダ한", "한", 12},             // Hangul
      {"価格¥100", "¥", 6},                 // iconv would write 5C, which reads back as a backslash
      {"ok\xc3(", "\xc3", 2},               // not UTF-8 at all
      {"\xed\xa0\x80", "\xed\xa0\x80", 0},  // an encoded surrogate
  };
  for (const Unrepresentable& c : cases) {
    SCOPED_TRACE(c.utf8);
    auto result = Utf8ToCp932(c.utf8);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.badCharacter, c.bad);
    EXPECT_EQ(result.badOffset, c.offset);
    EXPECT_TRUE(result.text.empty());
  }
}

TEST(TextEncoding, BytesThatAreNoCp932CharacterAreReported) {
  const Unrepresentable cases[] = {
      {"ab\x85\x40"
       "cd",
       "\x85\x40", 2},        // an unassigned double-byte code
      {"ab\x83", "\x83", 2},  // a lead byte cut off at the end
      {"\xa0", "\xa0", 0},    // a single byte with no character
  };
  for (const Unrepresentable& c : cases) {
    auto result = Cp932ToUtf8(c.utf8);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.badCharacter, c.bad);
    EXPECT_EQ(result.badOffset, c.offset);
  }
}

TEST(TextEncoding, RecognisesWellFormedUtf8AndWhereItStopsBeingSo) {
  constexpr std::size_t kWellFormed = std::string_view::npos;
  const std::pair<const char*, std::size_t> cases[] = {
      {"", kWellFormed},         {"C:\\データ", kWellFormed},
      {"𠀋", kWellFormed},       {"\xc0\xaf", 0},  // overlong slash
      {"ab\xe3\x81", 2},                           // cut off
      {"\xed\xa0\x80", 0},                         // surrogate
      {"デ\xf4\x90\x80\x80", 3},                   // past U+10FFFF
      {"\x83\x74", 0},                             // CP932 bytes
  };
  for (const auto& [text, firstBad] : cases) {
    EXPECT_EQ(IsValidUtf8(text), firstBad == kWellFormed) << text;
    EXPECT_EQ(platform::FirstMalformedUtf8(text), firstBad) << text;
  }
}

}  // namespace
