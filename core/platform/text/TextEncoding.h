// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Conversion between UTF-8 (the program's strings) and code page 932 (the ANSI code page of
// the Japanese Windows systems the settings file is written for). Neither direction ever
// replaces a character silently: a character that cannot be represented is reported.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct EncodingResult {
  bool ok = false;
  std::string text;  // the converted bytes when ok
  // When !ok: the first character (UTF-8) or byte sequence that failed; empty only when the
  // system has no code page 932 converter at all.
  std::string badCharacter;
  std::size_t badOffset = 0;  // when !ok: where badCharacter starts in the input, in bytes
};

// A character that code page 932 has no code for (𠀋, 한), or one that it would only
// approximate (¥ would come back as \), is reported, not replaced. Bytes that are not valid
// UTF-8 are reported as they are.
EncodingResult Utf8ToCp932(std::string_view utf8);
// Bytes that are no code page 932 character (a lone lead byte, an unassigned code) are
// reported as they are.
EncodingResult Cp932ToUtf8(std::string_view cp932);

// True when the bytes are valid UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
bool IsValidUtf8(std::string_view text);

}  // namespace platform
