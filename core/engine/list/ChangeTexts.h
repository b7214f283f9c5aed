// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts of the list's change column (増減(ﾊﾞｲﾄ)): a signed grouped number ("+1,234,567",
// "−20,480" with the minus sign U+2212, "0"), or 新規 for a path no earlier add listed; and
// the padded form a column click sorts them in, so they sort as numbers with 新規 after every
// number. Filled by engine::FillChanges (engine/HistoryChange.h) once an add has ended.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

inline constexpr const char* kNewEntryText = "新規";

// The text of the change from before to now.
std::string ChangeText(std::uint64_t now, std::optional<std::uint64_t> before);

// While the list is sorted by the change column: a change text as "0" or "1" (below zero or
// not) and 20 digits that order as the numbers do (a change below zero written as its
// distance from the largest 20-digit number). Nothing for any other text (新規, empty).
std::optional<std::string> PaddedChangeText(std::string_view text);
// The change text again from its padded form; nothing for any other text.
std::optional<std::string> GroupedChangeText(std::string_view padded);

}  // namespace engine
