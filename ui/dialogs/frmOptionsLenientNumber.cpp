// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/frmOptionsLenientNumber.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <limits>
#include <string>
#include <system_error>

namespace ui {

namespace {

bool IsDigitOfBase(char c, int base) {
  if (base == 8) return c >= '0' && c <= '7';
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}

bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

// A whole number in base 16 or 8 after its prefix. Summed in a double: there is no 16- or
// 32-bit wrap-around, and a very long run of digits grows into infinity.
double WholeNumberInBase(std::string_view digits, int base) {
  double value = 0;
  for (char c : digits) {
    if (!IsDigitOfBase(c, base)) break;
    value = value * base + DigitValue(c);
  }
  return value;
}

// The decimal place of the number's first significant digit, its exponent included: 1 for
// 1 to 9, 0 for 0.1 to 0.9, -1 for 0.01 to 0.09, 4 for 1e3; very large exponents saturate.
long long DecimalPlace(std::string_view number) {
  const std::size_t exponentAt = number.find_first_of("eE");
  const std::string_view mantissa = number.substr(0, exponentAt);
  const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
  const std::size_t firstSignificant = mantissa.find_first_of("123456789");
  if (firstSignificant == std::string_view::npos) return 0;  // zero: never out of range
  long long place = firstSignificant < point
                        ? static_cast<long long>(point - firstSignificant)
                        : -static_cast<long long>(firstSignificant - point - 1);
  if (exponentAt != std::string_view::npos) {
    std::string_view exponent = number.substr(exponentAt + 1);
    const bool negative = !exponent.empty() && exponent.front() == '-';
    if (!exponent.empty() && (exponent.front() == '-' || exponent.front() == '+'))
      exponent.remove_prefix(1);
    constexpr long long kLimit = 1'000'000'000;
    long long value = 0;
    for (char c : exponent) value = std::min(kLimit, value * 10 + (c - '0'));
    place += negative ? -value : value;
  }
  return place;
}

// The longest beginning of text in the form [sign] digits [. digits] [E [sign] digits], as a
// double. from_chars reads it independent of the process's locale.
double DecimalNumber(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  const std::size_t mantissaStart = i;
  std::size_t wholeDigits = 0;
  while (i < text.size() && IsDecimalDigit(text[i])) ++i, ++wholeDigits;
  std::size_t fractionDigits = 0;
  if (i < text.size() && text[i] == '.') {
    std::size_t j = i + 1;
    while (j < text.size() && IsDecimalDigit(text[j])) ++j, ++fractionDigits;
    i = j;
  }
  if (wholeDigits == 0 && fractionDigits == 0) return 0;
  std::size_t end = i;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    const std::size_t exponentStart = j;
    while (j < text.size() && IsDecimalDigit(text[j])) ++j;
    if (j > exponentStart) end = j;  // "1e" and "1e+" read as 1
  }

  const char* first = text.data() + mantissaStart;
  const char* last = text.data() + end;
  double magnitude = 0;
  auto [ptr, error] = std::from_chars(first, last, magnitude, std::chars_format::general);
  if (error == std::errc::result_out_of_range) {
    // from_chars leaves the value alone when it does not fit: tell an overflow from an
    // underflow by the decimal place of the first significant digit plus the exponent.
    magnitude = DecimalPlace(text.substr(mantissaStart, end - mantissaStart)) > 0
                    ? std::numeric_limits<double>::infinity()
                    : 0.0;
  } else if (error != std::errc() || ptr != last) {
    return 0;  // cannot happen for the form checked above
  }
  return negative ? -magnitude : magnitude;
}

}  // namespace

double LenientNumber(std::string_view text) {
  std::string kept;
  kept.reserve(text.size());
  for (char c : text) {
    if (c != ' ' && c != '\t' && c != '\n') kept += c;
  }
  if (kept.size() >= 2 && kept[0] == '&') {
    if (kept[1] == 'H' || kept[1] == 'h')
      return WholeNumberInBase(std::string_view(kept).substr(2), 16);
    if (kept[1] == 'O' || kept[1] == 'o')
      return WholeNumberInBase(std::string_view(kept).substr(2), 8);
  }
  return DecimalNumber(kept);
}

}  // namespace ui
