// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the history of adds lives and how the window opens it, whatever store the build has:
// SQLite where the system has it (history/SqliteHistory.cpp), none in a build without it (the
// Windows cross build: history/HistoryUnavailable.cpp). The window asks only through these.
#include <functional>
#include <memory>
#include <string>

#include "engine/AddHistory.h"

namespace history {

using Report = std::function<void(const std::string& message)>;

// True when the build keeps a history; without one the window's history items are disabled.
bool HistoryAvailable();

// $XDG_DATA_HOME/Quillmo/history.sqlite, or ~/.local/share/Quillmo/history.sqlite when
// XDG_DATA_HOME is unset, empty or not a full path (as the freedesktop.org base directories say).
std::string DefaultHistoryPath();

// The store at path (a damaged file moved aside and told through report); nullptr in a build
// without a store. Throws engine::HistoryError when it cannot be opened.
std::unique_ptr<engine::AddHistory> OpenHistory(const std::string& path, Report report);

}  // namespace history
