// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text/Utf8Sequence.h"

#include "platform/text/TextEncoding.h"

namespace platform {

// Judges UTF-8 one sequence at a time, and the validity checks rest on a length of 0 meaning
// malformed. FirstMalformedUtf8 steps through the text by the lengths returned here, and
// MalformedUtf8Failure turns the position it stops at into a result with the offending bytes. The
// caller must pass a pos inside the text, because the lead byte is read unchecked. After a return
// of 0, c may hold a partial value.
std::size_t DecodeUtf8(std::string_view text, std::size_t pos, char32_t& c,
                       bool surrogatesAllowed) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos);
  if (lead < 0x80) {
    c = lead;
    return 1;
  }
  std::size_t length;
  // Narrowing this range rejects bad forms before decoding: E0 80 80 would spell U+0000 in three
  // bytes, but E0 needs at least A0 next.
  unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    c = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    c = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;                         // overlong
    if (lead == 0xED && !surrogatesAllowed) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    c = lead & 0x07;
    if (lead == 0xF0) low = 0x90;   // overlong
    if (lead == 0xF4) high = 0x8F;  // past U+10FFFF
  } else {
    return 0;
  }
  // Must come before the reads below, which index up to pos + length - 1.
  if (pos + length > text.size()) return 0;
  if (byte(pos + 1) < low || byte(pos + 1) > high) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if (byte(pos + i) < 0x80 || byte(pos + i) > 0xBF) return 0;
    // Each continuation byte adds six bits: E3 81 82 goes 0x3, 0xC1, 0x3042.
    c = (c << 6) | (byte(pos + i) & 0x3F);
  }
  return length;
}

std::size_t Utf8SequenceLength(std::string_view text, std::size_t pos) {
  char32_t c;
  return DecodeUtf8(text, pos, c);
}

std::string_view MalformedUtf8At(std::string_view text, std::size_t pos) {
  // Starting past the first byte makes the result at least one byte long, even for a stray
  // continuation byte.
  std::size_t end = pos + 1;
  while (end < text.size() && end - pos < 4 &&
         (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
    ++end;
  }
  return text.substr(pos, end - pos);
}

std::size_t FirstMalformedUtf8(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t length = Utf8SequenceLength(text, pos);
    if (length == 0) return pos;
    pos += length;
  }
  return std::string_view::npos;
}

EncodingResult EncodingFailure(std::string_view bad, std::size_t offset) {
  EncodingResult result;
  result.badCharacter = std::string(bad);
  result.badOffset = offset;
  return result;
}

std::optional<EncodingResult> MalformedUtf8Failure(std::string_view utf8) {
  const std::size_t bad = FirstMalformedUtf8(utf8);
  if (bad == std::string_view::npos) return std::nullopt;
  return EncodingFailure(MalformedUtf8At(utf8, bad), bad);
}

bool IsValidUtf8(std::string_view text) {
  return FirstMalformedUtf8(text) == std::string_view::npos;
}

}  // namespace platform
