// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/FolderListBox.h"

#include "engine/SettingKey.h"
#include "engine/SettingValues.h"

namespace settings {

// Joins the folders into one text and splits such a text back into items, with an end mark after
// each folder, the last included.
engine::SettingValue FolderListBox::CurrentValue() const {
  std::string joined;
  for (int i = 0; i < Count(); ++i) {
    joined += Item(i);
    joined += engine::SettingKey::kFolderEnd;
  }
  return joined;
}

void FolderListBox::TakeValue(const engine::SettingValue& value) {
  Clear();
  std::string joined = engine::TextOf(value);
  std::size_t start = 0;
  while (start <= joined.size()) {
    std::size_t end = joined.find(engine::SettingKey::kFolderEnd, start);
    // A last folder without its mark still counts: "a|b" appends "b" with end 3, then start 4 ends
    // the loop.
    if (end == std::string::npos) end = joined.size();
    if (end > start) Append(joined.substr(start, end - start));
    start = end + 1;
  }
}

}  // namespace settings
