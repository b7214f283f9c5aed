// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The shape of UTF-8 sequences, shared by the code page 932 converters of both platforms so
// that both report malformed input the same way.
#include <cstddef>
#include <string_view>

namespace platform {

// Length of the well-formed UTF-8 sequence that starts at text[pos]; 0 when it is not one
// (overlong forms, surrogates, anything past U+10FFFF, a sequence cut off by the end).
std::size_t Utf8SequenceLength(std::string_view text, std::size_t pos);

// The bytes to show for a malformed UTF-8 sequence at pos: the lead byte and the
// continuation bytes that follow it, at most four.
std::string_view MalformedUtf8At(std::string_view text, std::size_t pos);

// Where the first malformed sequence of the text starts; std::string_view::npos when the text
// is well-formed UTF-8 throughout. The one check both converters run before they convert,
// and IsValidUtf8's.
std::size_t FirstMalformedUtf8(std::string_view text);

// True for a byte that starts a two-byte character in code page 932.
constexpr bool IsCp932LeadByte(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

}  // namespace platform
