// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/HistoryChange.h"

namespace engine {

// Looks up each entry's path among the sizes of the earlier add and sets its change text; a path
// not found there is passed as nullopt, not as size zero.
void FillChanges(ListView& list, const std::vector<HistoryEntry>& entries, const PriorAdds& prior) {
  for (const HistoryEntry& entry : entries) {
    const auto found = prior.sizes.find(entry.path);
    list.SetChangeTextOf(entry.path,
                         ChangeText(entry.size, found == prior.sizes.end()
                                                    ? std::nullopt
                                                    : std::optional<std::uint64_t>(found->second)));
  }
}

}  // namespace engine
