// SPDX-License-Identifier: GPL-3.0-or-later
// A build without a history store (no SQLite for the system): the window runs as it did
// before the history, its history items disabled, and nothing is written anywhere.
#include "history/HistoryStore.h"

namespace history {

bool HistoryAvailable() { return false; }

std::string DefaultHistoryPath() { return {}; }

std::unique_ptr<engine::AddHistory> OpenHistory(const std::string& /*path*/, Report /*report*/) {
  return nullptr;
}

}  // namespace history
