// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The list's change column (増減(ﾊﾞｲﾄ)): each entry's size minus its size in the add it is
// compared with, as a signed grouped text ("+1,234,567", "−20,480" with the minus sign U+2212,
// "0"), or 新規 when no earlier add listed the path. Filled by the main window once an add has
// ended, from what the history gave when the add started (PriorAdds), and sorted by a column
// click in the padded form below, so that it sorts as numbers, 新規 after every number.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/AddHistory.h"
#include "engine/list/ListView.h"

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

// Writes the change of every entry the add listed (entries, as the add handed them over) into
// the list, compared with prior. Only texts of cells change, so no observer is told: the
// caller repaints the column when it is shown. An entry no longer listed is passed over.
void FillChanges(ListView& list, const std::vector<HistoryEntry>& entries, const PriorAdds& prior);

}  // namespace engine
