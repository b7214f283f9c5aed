// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the user left the main window: its frame's place and size, and the widths of the list's
// columns the user sized by hand; and the size map window's place and size. Kept in
// quillmo.ini as records after the option records ("window_rect","x,y,w,h" and
// "column_width","w1,w2,w3", 0 for a column the program sizes: the name's, the size's and the
// path's, the change column is always sized by the program; "sizemap_rect","x,y,w,h"), and
// whether the change column is shown ("show_changes","1"),
// written when the program ends and only when the user changed something; read at start.
// An absent or malformed record means the designed window.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/Settings.h"
#include "settings/SettingsFile.h"

namespace settings {

inline constexpr const char* kWindowRectKey = "window_rect";
inline constexpr const char* kColumnWidthKey = "column_width";
inline constexpr const char* kSizeMapRectKey = "sizemap_rect";
// Whether the list shows the change column (ツール → 前回との増減を表示): "1" or "0".
inline constexpr const char* kShowChangesKey = "show_changes";

struct WindowState {
  std::optional<std::array<int, 4>> rect;         // x, y, width, height of the frame
  std::optional<std::array<int, 3>> columns;      // 0 = as the program sizes it
  std::optional<std::array<int, 4>> sizeMapRect;  // the size map window's, as rect
  std::optional<bool> showChanges;                // absent: off
};

// What the loaded settings map holds of the window.
WindowState ReadWindowState(const engine::Settings& settings);

// The records to keep for state (none for a part it does not hold).
std::vector<SettingsRecord> WindowStateRecords(const WindowState& state);

// Replaces the records of these keys in the file's bytes, or appends them at the end, leaving
// every other byte as it is. Nothing (nullopt) when the bytes hold no record at all (a file the
// store could not read is never written behind the user's back) or would not change.
std::optional<std::string> WithRecords(const std::string& bytes,
                                       const std::vector<SettingsRecord>& records);

}  // namespace settings
