// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/os/win32/WideText.h"

#include "platform/text/Utf8Sequence.h"

namespace platform::win32 {

namespace {

void Append(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

bool IsHigh(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

std::wstring Widen(std::string_view utf8) {
  std::wstring wide;
  wide.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    // A lone surrogate is the WTF-8 spelling of a name's unpaired code unit. A pair spelled as
    // two such triples (which Narrow never writes) reads as the pair it is.
    char32_t c = 0;
    const std::size_t length = DecodeUtf8(utf8, i, c, /*surrogatesAllowed=*/true);
    if (length == 0) {
      wide += L'\uFFFD';
      ++i;
      continue;
    }
    if (c >= 0x10000) {
      c -= 0x10000;
      wide += static_cast<wchar_t>(0xD800 + (c >> 10));
      wide += static_cast<wchar_t>(0xDC00 + (c & 0x3FF));
    } else {
      wide += static_cast<wchar_t>(c);
    }
    i += length;
  }
  return wide;
}

std::string Narrow(std::wstring_view wide) {
  std::string utf8;
  utf8.reserve(wide.size());
  for (std::size_t i = 0; i < wide.size(); ++i) {
    const char32_t c = static_cast<char16_t>(wide[i]);
    if (IsHigh(c) && i + 1 < wide.size() && IsLow(static_cast<char16_t>(wide[i + 1]))) {
      const char32_t low = static_cast<char16_t>(wide[i + 1]);
      Append(utf8, 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00));
      ++i;
    } else {
      Append(utf8, c);  // a surrogate on its own keeps its code unit (WTF-8)
    }
  }
  return utf8;
}

}  // namespace platform::win32
