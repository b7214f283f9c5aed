// SPDX-License-Identifier: GPL-3.0-or-later
// The text order of the folder list's sort (CompareListTexts).
//
// The rules, chosen to be simple and predictable for a Japanese user:
// - texts are compared code point by code point; for UTF-8 that is plain byte order, so
//   hiragana come before katakana, katakana before kanji, and kanji before the full-width and
//   half-width forms (ﾌｫﾙﾀﾞ sorts after フォルダ);
// - letter case is ignored for A-Z and for the full-width Ａ-Ｚ, each folded to its small form
//   (so "_" sorts before "a" and "A" alike); full-width and half-width letters stay different;
// - digits are compared as characters, so names and paths are not read as numbers, and digit
//   strings of equal length (the padded sizes) compare exactly as their numbers do;
// - a text that is a prefix of another sorts first.
// The fold depends only on the text itself, so the order is a strict weak order even for
// malformed UTF-8.
#include "engine/list/ListView.h"

namespace engine {
namespace {

// Full-width Ａ..Ｚ are EF BC A1..BA; their small forms ａ..ｚ are EF BD 81..9A.
constexpr unsigned char kFullWidthLead = 0xEF;
constexpr unsigned char kFullWidthCapitalMiddle = 0xBC;
constexpr unsigned char kFullWidthSmallMiddle = 0xBD;
constexpr unsigned char kFullWidthCapitalA = 0xA1;
constexpr unsigned char kFullWidthCapitalZ = 0xBA;
constexpr unsigned char kFullWidthSmallA = 0x81;

inline unsigned char Byte(std::string_view s, std::size_t i) {
  return static_cast<unsigned char>(s[i]);
}

inline bool IsFullWidthCapitalTail(unsigned char c) {
  return c >= kFullWidthCapitalA && c <= kFullWidthCapitalZ;
}

// The byte at i of the folded text. Folding keeps every sequence's length, so the folded
// texts can be compared byte by byte without building them.
inline unsigned char FoldedByte(std::string_view s, std::size_t i) {
  const unsigned char c = Byte(s, i);
  if (c < 0x80) return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
  if (c == kFullWidthCapitalMiddle) {
    if (i >= 1 && Byte(s, i - 1) == kFullWidthLead && i + 1 < s.size() &&
        IsFullWidthCapitalTail(Byte(s, i + 1)))
      return kFullWidthSmallMiddle;
    return c;
  }
  if (IsFullWidthCapitalTail(c) && i >= 2 && Byte(s, i - 1) == kFullWidthCapitalMiddle &&
      Byte(s, i - 2) == kFullWidthLead)
    return static_cast<unsigned char>(c - kFullWidthCapitalA + kFullWidthSmallA);
  return c;
}

}  // namespace

int CompareListTexts(std::string_view a, std::string_view b) {
  const std::size_t common = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < common; ++i) {
    const unsigned char x = FoldedByte(a, i);
    const unsigned char y = FoldedByte(b, i);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

void AppendFoldedListText(std::string_view text, std::string& out) {
  for (std::size_t i = 0; i < text.size(); ++i)
    out.push_back(static_cast<char>(FoldedByte(text, i)));
}

}  // namespace engine
