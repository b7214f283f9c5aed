// SPDX-License-Identifier: GPL-3.0-or-later
// The shown and the shell-quoted forms of names: the characters that hide or reorder text
// are written out, everything else stays as it is. That bash reads the quoted form back as
// the same bytes is checked with a real bash, on the clipboard's text
// (tests/ui/ControlCharactersInNamesTest.cpp).
#include <gtest/gtest.h>

#include <string>

#include "platform/text/ShownText.h"
#include "platform/text/TextEncoding.h"

namespace {

struct NameCase {
  const char* what;
  std::string raw;
  std::string shown;   // ShownText
  std::string quoted;  // ShellQuotedPath
};

const NameCase kNames[] = {
    {"plain", "/t/フォルダ a", "/t/フォルダ a", "/t/フォルダ a"},
    {"backslash and quote alone", "/t/a\\n'b", "/t/a\\n'b", "/t/a\\n'b"},
    {"line feed", "/t/y\ntouch PWNED", "/t/y\\ntouch PWNED", "$'/t/y\\ntouch PWNED'"},
    {"tab, return, escape", "a\tb\rc\x1b[31m", "a\\tb\\rc\\e[31m", "$'a\\tb\\rc\\e[31m'"},
    {"other C0 and DEL", std::string("a\x01\x1f\x7f", 4) + "b", "a\\x01\\x1F\\x7Fb",
     "$'a\\x01\\x1F\\x7Fb'"},
    {"C1 (U+0085, U+009B)", "a\u0085b\u009b", "a\\u0085b\\u009B", "$'a\\xC2\\x85b\\xC2\\x9B'"},
    {"right-to-left override", "rtl\u202etxt.exe", "rtl\\u202Etxt.exe",
     "$'rtl\\xE2\\x80\\xAEtxt.exe'"},
    {"isolates, marks, separators", "\u2066\u2069\u200e\u200f\u061c\u2028\u2029",
     "\\u2066\\u2069\\u200E\\u200F\\u061C\\u2028\\u2029",
     "$'\\xE2\\x81\\xA6\\xE2\\x81\\xA9\\xE2\\x80\\x8E\\xE2\\x80\\x8F\\xD8\\x9C\\xE2\\x80\\xA8"
     "\\xE2\\x80\\xA9'"},
    {"invalid UTF-8", "/t/\xff\xfe-\xe3\x81", "/t/\\xFF\\xFE-\\xE3\\x81",
     "$'/t/\\xFF\\xFE-\\xE3\\x81'"},
    {"backslash and quote beside a control", "it's\\\n", "it's\\\\n", "$'it\\'s\\\\\\n'"},
    {"a hex digit after an escape",
     "\x01"
     "ab",
     "\\x01ab", "$'\\x01ab'"},
};

TEST(ShownText, WritesOutWhatHidesOrReordersTextAndKeepsTheRest) {
  for (const NameCase& c : kNames) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(platform::ShownText(c.raw), c.shown);
    EXPECT_EQ(platform::ShellQuotedPath(c.raw), c.quoted);
    EXPECT_EQ(platform::HasHiddenCharacters(c.raw), c.raw != c.shown);
    EXPECT_TRUE(platform::IsValidUtf8(platform::ShownText(c.raw)));
    EXPECT_EQ(platform::IsolatedText(c.raw), "\u2068" + c.shown + "\u2069");
  }
}

}  // namespace
