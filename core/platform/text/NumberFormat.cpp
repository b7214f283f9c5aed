// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace platform {

namespace {

// Whole-number digits of |value| rounded half away from zero, without sign or separators.
// printf's %.0f works for any magnitude a double holds, where a cast to an integer would not.
std::string WholeDigits(double value) {
  const double whole = std::round(std::fabs(value));
  // Below 2^64 the whole number converts to an integer exactly, and its digits come without
  // printf's multi-precision path: many times faster, and a long list formats every size.
  if (whole < 18446744073709551616.0) {
    char digits[24];
    return std::string(
        digits,
        std::to_chars(digits, digits + sizeof digits, static_cast<std::uint64_t>(whole)).ptr);
  }
  char buffer[400];  // the largest double has 309 digits
  std::snprintf(buffer, sizeof buffer, "%.0f", whole);
  return buffer;
}

}  // namespace

// GroupingSeparator and DecimalSeparator come from the user's locale, asked the way each
// system keeps it (platform/os/posix/LocaleSeparators.cpp,
// platform/os/win32/LocaleSeparatorsWin32.cpp).

namespace {

std::string GroupedDigits(std::string_view digits, char separator) {
  std::string grouped;
  grouped.reserve(digits.size() + digits.size() / 3);
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += separator;
    grouped += digits[i];
  }
  return grouped;
}

// The digits of a size text without grouping separators and leading zeros ("0" for zero);
// nothing when the text holds anything else or no digit at all. Sizes of up to 15 digits stay
// within the string's own storage: a sort of the size column does this for every entry.
std::optional<std::string> SignificantDigits(std::string_view text, char separator) {
  std::string digits;
  bool any = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      any = true;
      if (!digits.empty() || c != '0') digits += c;
    } else if (c != separator) {
      return std::nullopt;
    }
  }
  if (!any) return std::nullopt;
  if (digits.empty()) digits.push_back('0');
  return digits;
}

}  // namespace

std::string FormatSize(double bytes) {
  if (!std::isfinite(bytes)) return std::isnan(bytes) ? "nan" : (bytes < 0 ? "(inf)" : "inf");
  std::string digits = WholeDigits(bytes);
  std::string grouped = GroupedDigits(digits, GroupingSeparator());
  return bytes < 0 && digits != "0" ? "(" + grouped + ")" : grouped;
}

std::string CountText(double count) {
  if (!std::isfinite(count)) return std::isnan(count) ? "nan" : (count < 0 ? "-inf" : "inf");
  std::string digits = WholeDigits(count);
  return count < 0 && digits != "0" ? "-" + digits : digits;
}

namespace {

// The size text without its lower bound's mark, and whether it had one.
std::string_view Unmarked(std::string_view text, bool& marked) {
  marked = true;
  if (text.starts_with(kAtLeastMark)) return text.substr(kAtLeastMark.size());
  if (text.ends_with(kAtLeastMark)) return text.substr(0, text.size() - kAtLeastMark.size());
  marked = false;
  return text;
}

}  // namespace

bool IsAtLeastSize(std::string_view sizeText) {
  return sizeText.starts_with(kAtLeastMark) || sizeText.ends_with(kAtLeastMark);
}

std::optional<std::uint64_t> SizeTextValue(std::string_view marked) {
  bool mark = false;
  const std::string_view text = Unmarked(marked, mark);
  const char separator = GroupingSeparator();
  std::uint64_t value = 0;
  bool digits = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      const auto digit = static_cast<std::uint64_t>(c - '0');
      if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
      value = value * 10 + digit;
      digits = true;
    } else if (c != separator) {
      return std::nullopt;
    }
  }
  if (!digits) return std::nullopt;
  return value;
}

std::optional<std::string> PaddedSizeText(std::string_view sizeText) {
  bool marked = false;
  std::optional<std::string> digits =
      SignificantDigits(Unmarked(sizeText, marked), GroupingSeparator());
  if (!digits) return digits;
  std::string padded = std::move(*digits);
  if (padded.size() < kPaddedSizeDigits) padded.insert(0, kPaddedSizeDigits - padded.size(), '0');
  if (marked) padded += kAtLeastMark;
  return padded;
}

std::optional<std::string> GroupedSizeText(std::string_view sizeText) {
  const char separator = GroupingSeparator();
  bool marked = false;
  std::optional<std::string> digits = SignificantDigits(Unmarked(sizeText, marked), separator);
  if (!digits) return std::nullopt;
  std::string grouped = GroupedDigits(*digits, separator);
  return marked ? std::string(kAtLeastMark) + grouped : grouped;
}

}  // namespace platform
