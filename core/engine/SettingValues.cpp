// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/SettingValues.h"

#include <charconv>
#include <system_error>

namespace engine {

namespace {

// Reads a setting held as either variant alternative, converting to text or to a whole number; the
// number path works on views of the stored text, without copying it.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

// The result points into the caller's characters and must not outlive them.
std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string TextOf(const SettingValue& value) {
  if (const auto* number = std::get_if<std::int64_t>(&value)) return std::to_string(*number);
  return std::get<std::string>(value);
}

std::optional<std::int64_t> WholeNumberOf(const SettingValue& value) {
  if (const auto* number = std::get_if<std::int64_t>(&value)) return *number;
  std::string_view text = TrimBlanks(std::get<std::string>(value));
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  std::int64_t number = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // from_chars stops at the first character it cannot use: "12x" yields 12 without an error, and
  // only the end check refuses it.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return number;
}

}  // namespace engine
