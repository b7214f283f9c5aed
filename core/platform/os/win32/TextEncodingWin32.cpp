// SPDX-License-Identifier: GPL-3.0-or-later
// Code page 932 through Windows' own converter, the one every Windows program writes with.
//
// WideCharToMultiByte replaces what it cannot represent with '?' and, unless told not to,
// maps some characters to a look-alike (é to e, ¥ to \) without a word. With
// WC_NO_BEST_FIT_CHARS every such character goes to the default character instead and
// lpUsedDefaultChar says so; a round trip back to UTF-16 then confirms the text is exact.
#include "platform/text/TextEncoding.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <optional>

#include "platform/os/win32/WideText.h"
#include "platform/text/Utf8Sequence.h"

namespace platform {

namespace {

constexpr UINT kCp932 = 932;

// The code page 932 bytes of the UTF-16 text, or nothing when any character is not exactly
// representable.
std::optional<std::string> EncodeExactly(std::wstring_view wide) {
  if (wide.empty()) return std::string();
  const int size = static_cast<int>(wide.size());
  BOOL usedDefault = FALSE;
  int length = WideCharToMultiByte(kCp932, WC_NO_BEST_FIT_CHARS, wide.data(), size, nullptr, 0,
                                   nullptr, &usedDefault);
  if (length <= 0 || usedDefault) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(length), '\0');
  usedDefault = FALSE;
  if (WideCharToMultiByte(kCp932, WC_NO_BEST_FIT_CHARS, wide.data(), size, bytes.data(), length,
                          nullptr, &usedDefault) != length ||
      usedDefault) {
    return std::nullopt;
  }
  return bytes;
}

// The UTF-16 text of the code page 932 bytes, or nothing when they hold a byte sequence that
// is no character.
std::optional<std::wstring> DecodeStrictly(std::string_view bytes) {
  if (bytes.empty()) return std::wstring();
  const int size = static_cast<int>(bytes.size());
  int length = MultiByteToWideChar(kCp932, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
  if (length <= 0) return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  if (MultiByteToWideChar(kCp932, MB_ERR_INVALID_CHARS, bytes.data(), size, wide.data(), length) !=
      length) {
    return std::nullopt;
  }
  return wide;
}

// The character's code page 932 bytes when it goes there and back unchanged.
std::optional<std::string> EncodeFaithfully(std::string_view utf8) {
  const std::wstring wide = win32::Widen(utf8);
  std::optional<std::string> bytes = EncodeExactly(wide);
  if (!bytes) return std::nullopt;
  std::optional<std::wstring> back = DecodeStrictly(*bytes);
  if (!back || *back != wide) return std::nullopt;
  return bytes;
}

}  // namespace

EncodingResult Utf8ToCp932(std::string_view utf8) {
  if (std::optional<EncodingResult> malformed = MalformedUtf8Failure(utf8)) return *malformed;
  if (std::optional<std::string> bytes = EncodeFaithfully(utf8)) {
    EncodingResult result;
    result.ok = true;
    result.text = std::move(*bytes);
    return result;
  }
  // Find the first character that did not make it, one at a time.
  for (std::size_t pos = 0; pos < utf8.size();) {
    std::size_t length = Utf8SequenceLength(utf8, pos);
    if (!EncodeFaithfully(utf8.substr(pos, length)))
      return EncodingFailure(utf8.substr(pos, length), pos);
    pos += length;
  }
  return EncodingFailure({}, 0);  // the system has no faithful converter for the text as a whole
}

EncodingResult Cp932ToUtf8(std::string_view cp932) {
  if (std::optional<std::wstring> wide = DecodeStrictly(cp932)) {
    EncodingResult result;
    result.ok = true;
    result.text = win32::Narrow(*wide);
    return result;
  }
  for (std::size_t pos = 0; pos < cp932.size();) {
    const bool lead = IsCp932LeadByte(static_cast<unsigned char>(cp932[pos]));
    std::size_t length = lead && pos + 1 < cp932.size() ? 2 : 1;
    std::string_view one = cp932.substr(pos, length);
    if (lead && pos + 1 >= cp932.size()) return EncodingFailure(one, pos);  // cut off at the end
    if (!DecodeStrictly(one)) return EncodingFailure(one, pos);
    pos += length;
  }
  return EncodingFailure({}, 0);
}

}  // namespace platform
