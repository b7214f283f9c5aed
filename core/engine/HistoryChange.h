// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Filling the list's change column (増減(ﾊﾞｲﾄ)): each entry's size minus its size in the add it
// is compared with (texts: engine/list/ChangeTexts.h). Called by the main window once an add
// has ended, with what the history gave when the add started (PriorAdds).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/AddHistory.h"
#include "engine/list/ChangeTexts.h"
#include "engine/list/ListView.h"

namespace engine {

// Writes the change of every entry the add listed (entries, as the add handed them over) into
// the list, compared with prior. Only texts of cells change, so no observer is told: the
// caller repaints the column when it is shown. An entry no longer listed is passed over.
void FillChanges(ListView& list, const std::vector<HistoryEntry>& entries, const PriorAdds& prior);

}  // namespace engine
