// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The shape of UTF-8 sequences, written once for every reader of UTF-8: the code page 932
// converters of both platforms (so that both report malformed input the same way) and the
// UTF-16 conversion of Windows names (WideText).
#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/text/TextEncoding.h"

namespace platform {

// Decodes the well-formed UTF-8 sequence that starts at text[pos] into c and returns its
// length; 0 when it is not one (overlong forms, anything past U+10FFFF, a sequence cut off by
// the end, and surrogates unless allowed). With surrogatesAllowed, a surrogate's three bytes
// (the generalised form known as WTF-8, which spells a Windows name's lone code unit) decode
// to it.
std::size_t DecodeUtf8(std::string_view text, std::size_t pos, char32_t& c,
                       bool surrogatesAllowed = false);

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

// A conversion that failed at the bad character (or byte sequence), offset bytes in.
EncodingResult EncodingFailure(std::string_view bad, std::size_t offset);

// What a conversion of text that is not well-formed UTF-8 reports (the first malformed
// sequence and where it starts), or nothing when the text is well-formed: the check both
// converters run before they convert.
std::optional<EncodingResult> MalformedUtf8Failure(std::string_view utf8);

// True for a byte that starts a two-byte character in code page 932.
constexpr bool IsCp932LeadByte(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

}  // namespace platform
