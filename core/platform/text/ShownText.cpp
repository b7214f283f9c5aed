// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text/ShownText.h"

#include <cstddef>

#include "platform/text/Hex.h"
#include "platform/text/Utf8Sequence.h"

namespace platform {
namespace {

// The code point of the well-formed sequence of `length` bytes at text[pos].
char32_t CodePointAt(std::string_view text, std::size_t pos, std::size_t length) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
  if (length == 1) return byte(0);
  // Indexed by sequence length; the first two entries only pad, as length 1 has returned above and
  // callers handle length 0 themselves. U+202E arrives as E2 80 AE: the lead gives 0x2, then (0x2
  // << 6) | 0x00 = 0x80, then (0x80 << 6) | 0x2E = 0x202E.
  static constexpr unsigned char kLeadMask[] = {0, 0, 0x1F, 0x0F, 0x07};
  char32_t point = byte(0) & kLeadMask[length];
  for (std::size_t i = 1; i < length; ++i) point = (point << 6) | (byte(i) & 0x3F);
  return point;
}

// The highest value accepted is U+2069, which ShownText relies on when it writes four hex digits.
bool IsHidden(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F ||
         (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x2028 || c == 0x2029;
}

// Two digits every time, even for small values, so a digit that follows in the name is not read as
// part of the escape: byte 0x01 before "2" gives \x012.
void AppendByteEscape(std::string& out, unsigned char b) {
  out += "\\x";
  AppendHex(out, b, 2);
}

// The short escapes both forms share; false for a control without one.
bool AppendNamedEscape(std::string& out, char32_t c) {
  switch (c) {
    case '\n':
      out += "\\n";
      return true;
    case '\t':
      out += "\\t";
      return true;
    case '\r':
      out += "\\r";
      return true;
    case 0x1B:
      out += "\\e";
      return true;
    default:
      return false;
  }
}

// Calls each(pos, length, hidden) for every character (length > 0) and every byte that is not
// valid UTF-8 (length 0), in order.
template <typename Each>
void ForEachCharacter(std::string_view text, Each each) {
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t length = Utf8SequenceLength(text, pos);
    if (length == 0) {
      each(pos, std::size_t{0}, true);
      // Steps over a single byte, so a valid character right after a stray one is still
      // recognised.
      ++pos;
      continue;
    }
    each(pos, length, IsHidden(CodePointAt(text, pos, length)));
    pos += length;
  }
}

}  // namespace

bool HasHiddenCharacters(std::string_view text) {
  bool hidden = false;
  ForEachCharacter(text, [&](std::size_t, std::size_t, bool h) { hidden = hidden || h; });
  return hidden;
}

std::string ShownText(std::string_view text) {
  if (!HasHiddenCharacters(text)) return std::string(text);
  std::string out;
  out.reserve(text.size() + 16);
  ForEachCharacter(text, [&](std::size_t pos, std::size_t length, bool hidden) {
    if (!hidden) {
      out.append(text.substr(pos, length));
      return;
    }
    // Must come before CodePointAt, which for length 0 would return 0 and lose the byte's real
    // value.
    if (length == 0) {
      AppendByteEscape(out, static_cast<unsigned char>(text[pos]));
      return;
    }
    const char32_t c = CodePointAt(text, pos, length);
    if (AppendNamedEscape(out, c)) return;
    if (c < 0x80) {
      AppendByteEscape(out, static_cast<unsigned char>(c));
    } else {
      out += "\\u";
      AppendHex(out, static_cast<unsigned>(c), 4);
    }
  });
  return out;
}

// An isolate mark inside the name is already escaped by ShownText, so the name cannot close the
// wrapper early.
std::string IsolatedText(std::string_view text) { return "\u2068" + ShownText(text) + "\u2069"; }

std::string ShellQuotedPath(std::string_view path) {
  if (!HasHiddenCharacters(path)) return std::string(path);
  std::string out = "$'";
  ForEachCharacter(path, [&](std::size_t pos, std::size_t length, bool hidden) {
    if (length == 0) {
      AppendByteEscape(out, static_cast<unsigned char>(path[pos]));
      return;
    }
    const char32_t c = CodePointAt(path, pos, length);
    // Neither character is hidden, yet inside $'...' a bare quote would end the quoting and a bare
    // backslash would start an escape.
    if (c == '\\' || c == '\'') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (!hidden) {
      out.append(path.substr(pos, length));
    } else if (!AppendNamedEscape(out, c)) {
      // Bytes, not \u: bash writes \u in the locale's encoding, bytes it writes as they are.
      for (std::size_t i = 0; i < length; ++i)
        AppendByteEscape(out, static_cast<unsigned char>(path[pos + i]));
    }
  });
  out += '\'';
  return out;
}

}  // namespace platform
