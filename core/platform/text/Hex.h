// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Hexadecimal digits as the program writes and reads them in its escapes (\xHH, \uHHHH, %HH)
// and in the attribute record ("0x6"): upper-case when written, either case when read.
#include <string>

namespace platform {

inline bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Appends value as exactly `digits` upper-case hex digits.
inline void AppendHex(std::string& out, unsigned value, int digits) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += kHex[(value >> shift) & 0xF];
}

}  // namespace platform
