// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/list/ChangeTexts.h"

#include "platform/text/NumberFormat.h"

namespace engine {

namespace {

constexpr std::string_view kMinus = "\u2212";
// The largest 64-bit number, 18446744073709551615, has 20 digits, so the subtraction in Padded
// cannot wrap.
constexpr std::size_t kDigits = 20;

std::string Grouped(std::uint64_t number) {
  return platform::GroupedSizeText(std::to_string(number)).value_or(std::to_string(number));
}

std::string Padded(std::uint64_t number) {
  std::string digits = std::to_string(number);
  return std::string(kDigits - digits.size(), '0') + digits;
}

// 10^20 - 1 - m for m below 10^20, as 20 digits (every 64-bit number is below 10^20).
std::string Complement(std::string_view digits) {
  std::string out(digits);
  // Subtracting from all nines never borrows, so each digit is replaced by itself: 20480, padded,
  // ends in 79519.
  for (char& c : out) c = static_cast<char>('9' - (c - '0'));
  return out;
}

bool AllDigits(std::string_view text) {
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return !text.empty();
}

}  // namespace

std::string ChangeText(std::uint64_t now, std::optional<std::uint64_t> before) {
  if (!before) return kNewEntryText;
  if (now == *before) return "0";
  // The smaller is taken from the larger, as an unsigned difference below zero would wrap.
  return now > *before ? "+" + Grouped(now - *before)
                       : std::string(kMinus) + Grouped(*before - now);
}

std::optional<std::string> PaddedChangeText(std::string_view text) {
  // Zero carries no sign, so it is matched before the sign test; its leading 1 puts it after every
  // decrease.
  if (text == "0") return "1" + Padded(0);
  const bool below = text.starts_with(kMinus);
  if (!below && !text.starts_with('+')) return std::nullopt;
  // The minus sign takes three bytes in UTF-8, the plus sign one.
  const std::optional<std::uint64_t> magnitude =
      platform::SizeTextValue(text.substr(below ? kMinus.size() : 1));
  if (!magnitude) return std::nullopt;
  // The complement makes a larger decrease sort earlier: 20,480 below zero ends in 79519, 1 below
  // zero in 99998.
  return below ? "0" + Complement(Padded(*magnitude)) : "1" + Padded(*magnitude);
}

std::optional<std::string> GroupedChangeText(std::string_view padded) {
  if (padded.size() != kDigits + 1 || !AllDigits(padded) || padded[0] > '1') return std::nullopt;
  // Complementing twice gives the first digits back, so the same function undoes the padding.
  const std::string digits =
      padded[0] == '0' ? Complement(padded.substr(1)) : std::string(padded.substr(1));
  const std::uint64_t magnitude = std::stoull(digits);
  if (magnitude == 0) return std::string("0");
  return (padded[0] == '0' ? std::string(kMinus) : std::string("+")) + Grouped(magnitude);
}

}  // namespace engine
